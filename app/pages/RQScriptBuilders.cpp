/*
 * Builds JavaScript text that adds a table row's cells. One builder declares an input element with
 * its id, type, class, length, cppType attribute and width. Another inserts a cell into a row
 * variable and sets its class. A third appends an element to a cell. The variables are named
 * element<n> and cell<n>, so the caller numbers the three kinds of call alike. Every line ends in
 * CR LF.
 */
#include "RQScriptBuilders.h"

namespace {

constexpr const char* kLineEnd = "\r\n";

std::string ElementLine(int n, const std::string& rest) {
    return "element" + std::to_string(n) + rest + kLineEnd;
}

std::string Quoted(const char* text) {
    // A null text is written as an empty quoted string.
    return std::string("\"") + (text ? text : "") + "\"";
}

}  // namespace

std::string BuildCreateElementScript(const RQNewCellDescription& column, int n, int r) {
    // The row number is used as text. For example, Id "X" and r 7 give the id "X_7".
    return BuildCreateElementScript(column, n, std::to_string(r));
}

std::string BuildCreateElementScript(const RQNewCellDescription& column, int n,
                                     const std::string& number) {
    std::string element = "element" + std::to_string(n);
    std::string script =
        "var " + element + " = document.createElement(" + Quoted(column.Tag) + ");" + kLineEnd;
    script +=
        ElementLine(n, ".id = \"" + std::string(column.Id ? column.Id : "") + "_" + number + "\";");
    script += ElementLine(n, ".type = " + Quoted(column.Type) + ";");
    script += ElementLine(n, ".className = " + Quoted(column.ClassName) + ";");
    script += ElementLine(n, ".maxLength = " + std::to_string(column.MaxLength) + ";");
    // An explicit CppType wins; otherwise the name comes from the cell kind.
    const char* cppType = column.CppType ? column.CppType : CellTypeToStr(column.Kind);
    script += ElementLine(n, ".setAttribute(\"cppType\", " + Quoted(cppType) + ");");
    script += ElementLine(n, ".style.width = " + Quoted(column.Width));
    script += kLineEnd;
    return script;
}

std::string BuildInsertCellScript(const std::string& rowVariable, const std::string& className,
                                  int n, int position) {
    std::string cell = "cell" + std::to_string(n);
    // For example, rowVariable "row", n 2 and position 1 give "var cell2 = row.insertCell(1);"
    // followed by the class line.
    return "var " + cell + " = " + rowVariable + ".insertCell(" + std::to_string(position) + ");" +
           kLineEnd + cell + ".className = \"" + className + "\";" + kLineEnd + kLineEnd;
}

std::string BuildAppendChildScript(int cell, int element) {
    return "cell" + std::to_string(cell) + ".appendChild(element" + std::to_string(element) + ");" +
           kLineEnd;
}
