// The list of changes as a page: "Перечень изменений" at the end of the
// check protocol and after the last page of the print form, one text for
// both (TarvikReportChanges.h).
#include <string>
#include <string_view>
#include <vector>

#include "TarvikReference.h"
#include "TarvikReportChanges.h"

namespace {

// The heading, the sentence that names the report compared with and the
// table of the changes.
std::string ChangeListBody(const std::vector<RQReportChange>& changes,
                           const std::string& comparedWith) {
    std::string out =
        "<h1 style=\"font-size: 11pt; text-align: center; text-transform: uppercase; "
        "margin-bottom: 5px;\">Перечень изменений</h1>\r\n<p>";
    if (comparedWith.empty()) {
        out += "В сравнении с поданным отчетом.";
    } else {
        out += "В сравнении с отчетом " + HtmlText(comparedWith) + ".";
    }
    out += " Изменений: " + std::to_string(changes.size()) + ".</p>\r\n";
    if (changes.empty()) return out + "<p>Изменений нет.</p>\r\n";
    out +=
        "<table border=\"1\" bordercolor=\"#808080\" cellpadding=\"3\" "
        "style=\"border-collapse: collapse;font-size: 8pt;\">\r\n"
        "<thead style=\"display: table-header-group;\"><tr bgcolor=\"#C0C0C0\"><th>№</th>"
        "<th>Таблица</th><th>Строка</th><th>Графа</th><th>Ячейка</th><th>Было</th>"
        "<th>Стало</th></tr></thead>\r\n<tbody>\r\n";
    int number = 0;
    for (const RQReportChange& change : changes) {
        const std::string caption = change.Kind == CHANGE_ROW_ADDED ? "строка добавлена"
                                    : change.Kind == CHANGE_ROW_REMOVED ? "строка удалена"
                                                                        : change.Caption;
        out += "<tr style=\"break-inside: avoid;\"><td align=\"right\">" +
               std::to_string(++number) + ".</td>";
        const std::string column = change.Column > 0 ? std::to_string(change.Column) : "";
        for (const std::string* cell : {&change.TableName, &change.Row, &column, &caption,
                                        &change.OldValue, &change.NewValue}) {
            out += "<td>" + HtmlText(*cell) + "</td>";
        }
        out += "</tr>\r\n";
    }
    return out + "</tbody></table>\r\n";
}

// The page of the print form: portrait, growing onto further sheets with
// a long list.
std::string PrintPage(const std::vector<RQReportChange>& changes, const std::string& comparedWith) {
    return "<div class=\"page portrait grows changes\" id=\"page-changes\">\r\n" +
           ChangeListBody(changes, comparedWith) + "</div>\r\n";
}

constexpr std::string_view kBodyEnd = "</body>";

}  // namespace

std::string ChangeListHtml(const std::vector<RQReportChange>& changes,
                           const std::string& comparedWith) {
    return "<section style=\"break-before: page; page-break-before: always;\">\r\n" +
           ChangeListBody(changes, comparedWith) + "</section>\r\n";
}

void AddChangeListPage(std::string& printHtml, const std::vector<RQReportChange>& changes,
                       const std::string& comparedWith) {
    const std::size_t end = printHtml.rfind(kBodyEnd);
    printHtml.insert(end == std::string::npos ? printHtml.size() : end,
                     PrintPage(changes, comparedWith));
}

std::string ChangeListPrintHtml(const std::string& printHtml,
                                const std::vector<RQReportChange>& changes,
                                const std::string& comparedWith) {
    // The form's head and the body's start tag, its pages left out.
    std::size_t body = printHtml.find("<body");
    if (body != std::string::npos) body = printHtml.find('>', body);
    std::string page = body == std::string::npos ? "<html><body>" : printHtml.substr(0, body + 1);
    page += "\r\n" + PrintPage(changes, comparedWith);
    return page + "</body></html>\r\n";
}
