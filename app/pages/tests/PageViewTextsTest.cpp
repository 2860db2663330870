// The script and markup texts that the page views put into their pages,
// byte for byte: the rows added to and removed from table 1.1 and the
// generated rows of the SKE table.
#include <gtest/gtest.h>

#include <string>

#include "RQForm4Table6_1View.h"
#include "RQTarvikSKEView.h"

namespace {

// Puts "\r\n" after every line, the last included: {"a", "b"} gives "a\r\nb\r\n". The delete
// script below, compared as a literal, has no CRLF after its last line.
std::string JoinLines(const char* const* lines, std::size_t count) {
    std::string text;
    for (std::size_t i = 0; i < count; ++i) text += std::string(lines[i]) + "\r\n";
    return text;
}

}  // namespace

// The whole script for row 2 must match byte for byte, including the tab indents, the empty lines
// and the lines that end without a semicolon.
TEST(Table6_1Scripts, AddRowScriptOfRowTwo) {
    // The expected script appends a row at the end of table61 with 15 cells of one class. It then
    // creates 14 inputs, whose ids end in the row number and carry a maxLength and a cppType. The
    // first cell gets the row number as text, and cells 2 to 15 each receive one input in the
    // order they were created.
    const char* const lines[] = {
        "var table = document.getElementById(\"table61\");",
        "\t\t\t\t\tvar rowCount = table.rows.length;",
        "\t\t\t\t\tvar Row = table.insertRow(rowCount);",
        "",
        "var cell1 = Row.insertCell(0);",
        "cell1.className = \"xl11615473\";",
        "",
        "var cell2 = Row.insertCell(1);",
        "cell2.className = \"xl11615473\";",
        "",
        "var cell3 = Row.insertCell(2);",
        "cell3.className = \"xl11615473\";",
        "",
        "var cell4 = Row.insertCell(3);",
        "cell4.className = \"xl11615473\";",
        "",
        "var cell5 = Row.insertCell(4);",
        "cell5.className = \"xl11615473\";",
        "",
        "var cell6 = Row.insertCell(5);",
        "cell6.className = \"xl11615473\";",
        "",
        "var cell7 = Row.insertCell(6);",
        "cell7.className = \"xl11615473\";",
        "",
        "var cell8 = Row.insertCell(7);",
        "cell8.className = \"xl11615473\";",
        "",
        "var cell9 = Row.insertCell(8);",
        "cell9.className = \"xl11615473\";",
        "",
        "var cell10 = Row.insertCell(9);",
        "cell10.className = \"xl11615473\";",
        "",
        "var cell11 = Row.insertCell(10);",
        "cell11.className = \"xl11615473\";",
        "",
        "var cell12 = Row.insertCell(11);",
        "cell12.className = \"xl11615473\";",
        "",
        "var cell13 = Row.insertCell(12);",
        "cell13.className = \"xl11615473\";",
        "",
        "var cell14 = Row.insertCell(13);",
        "cell14.className = \"xl11615473\";",
        "",
        "var cell15 = Row.insertCell(14);",
        "cell15.className = \"xl11615473\";",
        "",
        "var element1 = document.createElement(\"INPUT\");",
        "element1.id = \"REG_NUM_P_2\";",
        "element1.type = \"text\";",
        "element1.className = \"userInputCells\";",
        "element1.maxLength = 10;",
        "element1.setAttribute(\"cppType\", \"DWORD\");",
        "element1.style.width = \"100%\"",
        "",
        "var element2 = document.createElement(\"INPUT\");",
        "element2.id = \"INN_P_2\";",
        "element2.type = \"text\";",
        "element2.className = \"userInputCells\";",
        "element2.maxLength = 12;",
        "element2.setAttribute(\"cppType\", \"DWORD\");",
        "element2.style.width = \"100%\"",
        "",
        "var element3 = document.createElement(\"INPUT\");",
        "element3.id = \"OKVED_P_2\";",
        "element3.type = \"text\";",
        "element3.className = \"userInputCells\";",
        "element3.maxLength = 8;",
        "element3.setAttribute(\"cppType\", \"string\");",
        "element3.style.width = \"100%\"",
        "",
        "var element4 = document.createElement(\"INPUT\");",
        "element4.id = \"WRK_P_2\";",
        "element4.type = \"text\";",
        "element4.className = \"userInputCells\";",
        "element4.maxLength = 10;",
        "element4.setAttribute(\"cppType\", \"DWORD\");",
        "element4.style.width = \"100%\"",
        "",
        "var element5 = document.createElement(\"INPUT\");",
        "element5.id = \"FOT_P_2\";",
        "element5.type = \"text\";",
        "element5.className = \"userInputCells\";",
        "element5.maxLength = 22;",
        "element5.setAttribute(\"cppType\", \"float\");",
        "element5.style.width = \"100%\"",
        "",
        "var element6 = document.createElement(\"INPUT\");",
        "element6.id = \"FOTINV_P_2\";",
        "element6.type = \"text\";",
        "element6.className = \"userInputCells\";",
        "element6.maxLength = 22;",
        "element6.setAttribute(\"cppType\", \"float\");",
        "element6.style.width = \"100%\"",
        "",
        "var element7 = document.createElement(\"INPUT\");",
        "element7.id = \"C1_2\";",
        "element7.type = \"text\";",
        "element7.className = \"userInputCells\";",
        "element7.maxLength = 22;",
        "element7.setAttribute(\"cppType\", \"float\");",
        "element7.style.width = \"100%\"",
        "",
        "var element8 = document.createElement(\"INPUT\");",
        "element8.id = \"I1_2\";",
        "element8.type = \"text\";",
        "element8.className = \"userInputCells\";",
        "element8.maxLength = 22;",
        "element8.setAttribute(\"cppType\", \"float\");",
        "element8.style.width = \"100%\"",
        "",
        "var element9 = document.createElement(\"INPUT\");",
        "element9.id = \"C2_2\";",
        "element9.type = \"text\";",
        "element9.className = \"userInputCells\";",
        "element9.maxLength = 22;",
        "element9.setAttribute(\"cppType\", \"float\");",
        "element9.style.width = \"100%\"",
        "",
        "var element10 = document.createElement(\"INPUT\");",
        "element10.id = \"I2_2\";",
        "element10.type = \"text\";",
        "element10.className = \"userInputCells\";",
        "element10.maxLength = 22;",
        "element10.setAttribute(\"cppType\", \"float\");",
        "element10.style.width = \"100%\"",
        "",
        "var element11 = document.createElement(\"INPUT\");",
        "element11.id = \"C3_2\";",
        "element11.type = \"text\";",
        "element11.className = \"userInputCells\";",
        "element11.maxLength = 22;",
        "element11.setAttribute(\"cppType\", \"float\");",
        "element11.style.width = \"100%\"",
        "",
        "var element12 = document.createElement(\"INPUT\");",
        "element12.id = \"I3_2\";",
        "element12.type = \"text\";",
        "element12.className = \"userInputCells\";",
        "element12.maxLength = 22;",
        "element12.setAttribute(\"cppType\", \"float\");",
        "element12.style.width = \"100%\"",
        "",
        "var element13 = document.createElement(\"INPUT\");",
        "element13.id = \"RATE_MIS_P_2\";",
        "element13.type = \"text\";",
        "element13.className = \"userInputCells\";",
        "element13.maxLength = 22;",
        "element13.setAttribute(\"cppType\", \"float\");",
        "element13.style.width = \"100%\"",
        "",
        "var element14 = document.createElement(\"INPUT\");",
        "element14.id = \"MIS_ALL_P_2\";",
        "element14.type = \"text\";",
        "element14.className = \"userInputCells\";",
        "element14.maxLength = 22;",
        "element14.setAttribute(\"cppType\", \"float\");",
        "element14.style.width = \"100%\"",
        "",
        "cell1.innerHTML = \"2\"",
        "cell2.appendChild(element1);",
        "cell3.appendChild(element2);",
        "cell4.appendChild(element3);",
        "cell5.appendChild(element4);",
        "cell6.appendChild(element5);",
        "cell7.appendChild(element6);",
        "cell8.appendChild(element7);",
        "cell9.appendChild(element8);",
        "cell10.appendChild(element9);",
        "cell11.appendChild(element10);",
        "cell12.appendChild(element11);",
        "cell13.appendChild(element12);",
        "cell14.appendChild(element13);",
        "cell15.appendChild(element14);",
    };
    // sizeof lines / sizeof *lines counts the array's elements; the trailing comma adds none.
    EXPECT_EQ(RQForm4Table6_1View::BuildAddRowScript(2),
              JoinLines(lines, sizeof lines / sizeof *lines));
}

// Row 117 must appear both as the suffix of every id and as the text of the first cell.
TEST(Table6_1Scripts, AddRowScriptNumbersItsCellsByTheRow) {
    const std::string script = RQForm4Table6_1View::BuildAddRowScript(117);
    EXPECT_NE(script.find("element14.id = \"MIS_ALL_P_117\";\r\n"), std::string::npos);
    EXPECT_NE(script.find("cell1.innerHTML = \"117\"\r\n"), std::string::npos);
    // No `_2"` may remain, so no id or number is left over from row 2; every id of row 117 ends in
    // `_117"`, which does not contain it.
    EXPECT_EQ(script.find("_2\""), std::string::npos);
}

// Removes the table's last row (index rowCount - 1). The three lines are joined by CRLF, with none
// after the last.
TEST(Table6_1Scripts, DeleteRowScript) {
    EXPECT_EQ(RQForm4Table6_1View::BuildDeleteRowScript(),
              "var table = document.getElementById(\"table61\");\r\n"
              "var rowCount = table.rows.length;\r\n"
              "table.deleteRow(rowCount - 1);");
}

namespace {

// The cells of an SKE row before their value: cell start, id, maxlength,
// cppType.
const char* const kSkeCells[] = {
    "\t<td height=20 class=xl12324372 style='height:15.0pt;border-top:none'><input "
    "type=\"text\" id=\"OKVED_2\" class='userInputCells' maxlength='8' cppType='string'",
    "\t<td class=xl12324372 style='border-top:none;border-left:none'><input type=\"text\" "
    "id=\"ID_RISC_2\" class='userInputCells' maxlength='2' cppType='int'",
    "\t<td class=xl12324372 style='border-top:none;border-left:none'><input type=\"text\" "
    "id=\"RATE_MIS_2\" class='userInputCells' maxlength='4' cppType='float'",
    "\t<td class=xl12324372 style='border-top:none;border-left:none'><input type=\"text\" "
    "id=\"RATE_DEC_2\" class='userInputCells' maxlength='2' cppType='int'",
    "\t<td class=xl12324372 style='border-top:none;border-left:none'><input type=\"text\" "
    "id=\"RATE_INC_2\" class='userInputCells' maxlength='2' cppType='int'",
    "\t<td class=xl12324372 style='border-top:none;border-left:none'><input type=\"text\" "
    "id=\"FOT_2\" class='userInputCells' maxlength='22' cppType='float'",
    "\t<td class=xl12324372 style='border-top:none;border-left:none'><input type=\"text\" "
    "id=\"C1_2\" class='userInputCells' maxlength='22' cppType='float'",
    "\t<td class=xl12324372 style='border-top:none;border-left:none'><input type=\"text\" "
    "id=\"C2_2\" class='userInputCells' maxlength='22' cppType='float'",
    "\t<td class=xl12324372 style='border-top:none;border-left:none'><input type=\"text\" "
    "id=\"C3_2\" class='userInputCells' maxlength='22' cppType='float'",
    "\t<td class=xl12324372 style='border-top:none;border-left:none'><input type=\"text\" "
    "id=\"FOTINV_2\" class='userInputCells' maxlength='22' cppType='float'",
    "\t<td colspan=10 class=xl12324372 style='border-top:none;border-left:none'><input "
    "type=\"text\" id=\"I1_2\" class='userInputCells' maxlength='22' cppType='float'",
    "\t<td colspan=10 class=xl12324372 style='border-top:none;border-left:none'><input "
    "type=\"text\" id=\"I2_2\" class='userInputCells' maxlength='22' cppType='float'",
    "\t<td colspan=10 class=xl12324372 style='border-top:none;border-left:none'><input "
    "type=\"text\" id=\"I3_2\" class='userInputCells' maxlength='22' cppType='float'",
    "\t<td colspan=11 class=xl12324372 style='border-top:none;border-left:none'><input "
    "type=\"text\" id=\"NC_2\" class='userInputCells' maxlength='22' cppType='float'",
    "\t<td colspan=10 class=xl12324372 style='border-top:none;border-left:none'><input "
    "type=\"text\" id=\"RECKON_2\" class='userInputCells' maxlength='22' cppType='float'",
};

// Builds the expected SKE row from kSkeCells, whose ids all end in _2, so it fits only
// BuildSKERowHtml with row 2. values must hold 15 entries in the order of kSkeCells; null leaves
// out every value attribute.
std::string SkeRow(const char* const values[15]) {
    std::string html = "\n<tr height=20 style='mso-height-source:userset;height:15.0pt'>\n";
    for (int i = 0; i < 15; ++i) {
        html += kSkeCells[i];
        // The value follows the cppType attribute after one space, in single quotes.
        if (values) html += std::string(" value='") + values[i] + "'";
        html += "/></td>\n";
    }
    return html + "</tr>\n";
}

}  // namespace

// Fields not set are expected at zero, as "0" for whole numbers and "0,00" for amounts. Traced in
// the order of kSkeCells: RATE_MIS 1.5 gives "1,50" (four characters, its maxlength), RATE_INC 40
// gives "40" and C2 100.5 gives "100,50". I3 -0.125 gives "-0,12", and RECKON 1234567.891 gives "1
// 234 567,89" with narrow spaces between the thousands.
TEST(SkeRowHtml, RowWithValuesShowsIntegersAndAmountsAsTheyAre) {
    RQForm4TableSKE row;
    row.OKVED = "01.11";
    row.RATE_MIS = 1.5;
    row.RATE_INC = 40;
    row.C2 = 100.5;
    row.I3 = -0.125;
    row.RECKON = 1234567.891;
    // Amounts as accountants write them (U+202F between thousands).
    const char* const values[15] = {"01.11", "0",    "1,50",   "0",    "40",
                                    "0,00",  "0,00", "100,50", "0,00", "0,00",
                                    "0,00",  "0,00", "-0,12",  "0,00", "1\u202f234\u202f567,89"};
    // Row 2 matches the _2 ids of kSkeCells.
    EXPECT_EQ(RQTarvikSKEView::BuildSKERowHtml(2, &row), SkeRow(values));
}

TEST(SkeRowHtml, RowWithoutValuesLeavesTheValueOut) {
    // A null row must leave out the value attribute entirely, not write value=''.
    EXPECT_EQ(RQTarvikSKEView::BuildSKERowHtml(2, nullptr), SkeRow(nullptr));
}

// In an attribute quoted with ', the characters ' " < > & become &#39; &quot; &lt; &gt; &amp;. The
// & in those entities is not escaped again, and the non-ASCII Ж passes through unchanged.
TEST(SkeRowHtml, TextIsEscapedForItsAttribute) {
    RQForm4TableSKE row;
    row.OKVED = "a'b\"<c>&Ж";
    const std::string html = RQTarvikSKEView::BuildSKERowHtml(1, &row);
    // Only the value part is searched, so row 1's ids do not matter; the whole HTML is shown on
    // failure.
    EXPECT_NE(html.find(" value='a&#39;b&quot;&lt;c&gt;&amp;Ж'/></td>\n"), std::string::npos)
        << html;
}
