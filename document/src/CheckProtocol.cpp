// The check protocol: an HTML page in windows-1251 with the result of the
// format-logical control of one report, its counts, status and findings
// grouped by section.
#include <cstdio>
#include <ctime>
#include <new>
#include <string>
#include <string_view>

#include "TarvikDocument.h"
#include "XmlText.h"

namespace {

using tarvik::xml::AppendAttributeText;
using tarvik::xml::AppendWindows1251;

// Status bundles the result of the control with the colours the page shows it in. The code goes
// back to the caller through status, and the texts and colours go into the head table.
struct Status {
    // The code is 0 for a clean report, 1 for warnings only, and 2 for errors or an invalid file.
    // CreateCheckProtocol stores it in status.
    int code;
    const char* text;
    const char* background;
    const char* textColor;
    const char* nameColor;
};

// kInvalid and kErrors share the same code and texts. They differ only in nameColor.
constexpr Status kInvalid{2, "Плохо", "#FFED93", "#FF0000", "#FF0000"};
constexpr Status kErrors{2, "Плохо", "#FFED93", "#FF0000", "#000000"};
constexpr Status kWarnings{1, "Предупреждения", "#FFED93", "#FF0000", "#000000"};
constexpr Status kClean{0, "Успешно", "#B4FAB2", "#04B900", "#000000"};

// kStructureSection is the heading for findings about the file itself: the validation error and
// the wrong file name. These come before the report's own findings.
constexpr std::string_view kStructureSection = "Структура документа";
// kFileNameMessage holds markup (<br>, <b>), so WriteFinding gets it with messageIsMarkup set and
// does not escape it.
constexpr std::string_view kFileNameMessage =
    "Имя файла не соответствует установленному формату:<br><b>[Регистрационный номер "
    "страхователя]_[Календарный год]_[Отчетный период (код)].xml</b>";

// Builds the page in windows-1251: markup goes out as it is, texts that
// come from the report or the findings are escaped.
class Page {
public:
    // Markup passes through AppendWindows1251 unescaped, so only the constant strings of this file
    // go this way.
    Page& operator<<(std::string_view markup) {
        AppendWindows1251(out_, markup);
        return *this;
    }
    // A number is only digits and a possible minus sign, so it is appended with no conversion or
    // escaping.
    Page& operator<<(int number) {
        out_ += std::to_string(number);
        return *this;
    }
    // Every value taken from the report, the findings or the build strings goes through here to be
    // escaped.
    Page& Text(std::string_view text) {
        AppendAttributeText(out_, text);
        return *this;
    }
    const std::string& Str() const { return out_; }

private:
    std::string out_;
};

std::string NowText() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // localtime_r fills local, a variable of this call, rather than a buffer shared between
    // callers.
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%d.%m.%Y %H:%M:%S", &local);
    return text;
}

// The name of a report never loaded from a file: a correction as the
// program names it, beside the filed report's name.
std::string ProposedFileName(const RQForm4TitleList& title) {
    // YEAR_NUM 2021, QUART_NUM 6 and NumCorr 2 give "_2021_06_уточн002.xml", while NumCorr 0 gives
    // "_2021_06.xml". The year is padded to 4 digits, the period to 2 and the correction number to
    // 3.
    char tail[64];
    if (title.NumCorr > 0)
        std::snprintf(tail, sizeof tail, "_%04d_%02d_уточн%03d.xml", title.YEAR_NUM,
                      title.QUART_NUM, title.NumCorr);
    else
        std::snprintf(tail, sizeof tail, "_%04d_%02d.xml", title.YEAR_NUM, title.QUART_NUM);
    // The registration number comes first, then the tail, following the
    // [number]_[year]_[period].xml pattern that kFileNameMessage quotes.
    return title.REG_NUM + tail;
}

// WriteHead writes the html head and the table about the checked file: its name, the insurer, the
// counts, the status and the time of the check. It leaves the outer div open for the findings
// table and the closing tags that CreateCheckProtocol adds.
void WriteHead(Page& page, const std::string& fileName, const char* version, const char* buildDate,
               const Status& status, const std::string& name, const std::string& regNum, int errors,
               int warnings) {
    page << "<html>\r\n  <head>\r\n    <meta http-equiv=\"Content-Type\" content=\"text/html\">\r\n"
         << "    <title>Morvane - ";
    page.Text(fileName);
    page << "</title>\r\n    <meta http-equiv=\"Content-Type\" content=\"text/html; "
            "charset=windows-1251\">\r\n  </head>\r\n  <body>\r\n"
         << "    <div align=\"left\" style=\"width: 640px; font-family: "
            "Helvetica,Arial,Sans-serif,Verdana,Geneva;font-size: 9pt;\">\r\n"
         << "      <div align=\"right\">\r\n"
         << "        <table border=\"0\" cellpadding=\"4\" style=\"font-size: 7pt;\">\r\n"
         << "          <tr bgcolor=\"#6e97ff\"><td>Модуль проверки <b>Morvane</b>, версия ";
    // version and buildDate may be null, and a null one is printed as empty text.
    page.Text(version ? version : "");
    page << " от ";
    page.Text(buildDate ? buildDate : "");
    page << ".<br>ООО Halvorn.</td></tr>\r\n        </table>\r\n      </div>\r\n"
         << "      <h1 style=\"font-size: 11pt; text-align: center; text-transform: uppercase; "
            "margin-bottom: 5px;\">Журнал форматно-логической проверки файла</h1>\r\n"
         << "      <table border=\"1\" bordercolor=\"#808080\" cellpadding=\"3\" "
            "style=\"border-collapse: collapse;font-size: 8pt;\">\r\n"
         << "        <tr valign=\"middle\"><th bgcolor=\"silver\" align=\"center\" "
            "colspan=\"4\">Информация о проверяемом файле</th></tr>\r\n"
         << "        <tr valign=\"middle\"><th bgcolor=\"silver\" align=\"left\" "
            "width=\"15%\">Имя файла</th><td colspan=\"3\">";
    page.Text(fileName);
    page << "</td></tr>\r\n"
         << "        <tr valign=\"middle\" bgcolor=\"#C0C0C0\"><th align=\"left\" "
            "rowspan=\"2\">Страхователь</th><th align=\"left\" colspan=\"2\">Наименование/ФИО "
            "физ.лица</th><th align=\"left\">Регистрационный номер в ФСС</th></tr>\r\n"
         << "        <tr valign=\"middle\"><td colspan=\"2\"><font color=\"" << status.nameColor
         << "\">";
    page.Text(name);
    page << "</font></td><td><font color=\"" << status.nameColor << "\">";
    page.Text(regNum);
    page << "</font></td></tr>\r\n"
         << "        <tr valign=\"middle\" bgcolor=\"#C0C0C0\"><th align=\"left\"></th><th "
            "align=\"left\">Ошибок</th><th align=\"left\">Предупреждений</th><th "
            "align=\"left\">Статус</th></tr>\r\n"
         << "        <tr valign=\"middle\"><th bgcolor=\"#C0C0C0\" "
            "align=\"left\">Количество</th><td><b>"
         << errors << "</b></td><td><b>" << warnings
         << "</b></td><td rowspan=\"2\" align=\"center\" bgcolor=\"" << status.background
         << "\" style=\"font-size: 10pt;\"><b><font color=\"" << status.textColor << "\">"
         << status.text << "</font></b></td></tr>\r\n"
         << "        <tr valign=\"middle\"><th bgcolor=\"#C0C0C0\" align=\"left\">Дата и время "
            "проверки</th><td colspan=\"2\">"
         << NowText() << "</td></tr>\r\n      </table>\r\n";
}

// WriteTableHead opens the findings table with five columns: number, table, row, column and
// description. The tbody it opens is closed by CreateCheckProtocol with "</tbody></table>". The
// header-group display lets the header row repeat on printed pages.
void WriteTableHead(Page& page) {
    page
        << "<br><table border=\"1\" bordercolor=\"#808080\" cellpadding=\"3\" "
           "style=\"border-collapse: collapse;font-size: 8pt;\">\r\n"
        << "<thead style=\"display: table-header-group;\"><tr bgcolor=\"#C0C0C0\">"
        << "<th width=\"1%%\">№</th><th width=\"10%%\">Таблица</th><th "
           "width=\"5%%\">Строка</th><th width=\"5%%\">Графа</th><th>Описание</th></tr></thead>\r\n"
        << "<tbody style=\"display: table-row-group;\">\r\n";
}

// WriteSection writes a full-width yellow row with the section name in red. It goes before the
// first finding of each section.
void WriteSection(Page& page, std::string_view section) {
    page << "<tr bgcolor=\"#ffed93\"><td colspan=\"5\"><b><font color=\"#FF0000\">";
    page.Text(section);
    page << "</font></b></td></tr>\r\n";
}

// A finding row; messageMarkup is our own markup, message a text to escape.
void WriteFinding(Page& page, int number, std::string_view table, std::string_view row,
                  std::string_view column, std::string_view kind, std::string_view message,
                  bool messageIsMarkup = false) {
    // The running number is followed by a dot, for example "3.", in the right-aligned first cell.
    page << "<tr><td align=\"right\">" << number << ".</td><td>";
    page.Text(table);
    page << "</td><td>";
    page.Text(row);
    page << "</td><td>";
    page.Text(column);
    // kind is always a constant string from CreateCheckProtocol, so it goes out as markup.
    page << "</td><td><b><span style=\"color: #0080FF;\">" << kind << "</span></b><br>";
    // Only the file-name message is passed as markup. Validation texts and finding messages are
    // escaped.
    if (messageIsMarkup)
        page << message;
    else
        page.Text(message);
    page << "</td></tr>\r\n";
}

}  // namespace

// This overload loads the report from path as exchange XML. A missing node still lets the protocol
// be built. Any other failing status is returned as is, before text, length or status are touched.
int RQTarvikDocument::CreateCheckProtocol(const char* path, char*& text, int& length, int& status) {
    const int loaded = LoadXML(XML_EXCHANGE, path);
    if (loaded != TARVIK_STATUS_OK && loaded != TARVIK_STATUS_MISSING_NODE) return loaded;
    return CreateCheckProtocol(text, length, status);
}

// On success this returns 0, puts a new[]-allocated windows-1251 page in text and its length in
// length. The caller owns the buffer and frees it with delete[]. status receives the code of the
// chosen Status.
int RQTarvikDocument::CreateCheckProtocol(char*& text, int& length, int& status) {
    status = 0;
    // A non-null validation error means the file failed its structure check. In that case the
    // calculation and the control are skipped, and ErrorCells is left as it was.
    const bool invalid = GetValidateError() != nullptr;
    if (!invalid) {
        // Old findings are cleared first so that a repeated call does not count them twice. The
        // report is recalculated before the control runs on it.
        ErrorCells.Clear();
        CalculateReport();
        CheckReportCalculate();
    }
    int errors = 0, warnings = 0;
    ErrorCells.GetCountInfo(errors, warnings);

    // The order of precedence is: invalid file, then any error, then any warning, otherwise clean.
    // For example, 0 errors and 3 warnings select kWarnings, and status becomes 1.
    const Status& chosen = invalid        ? kInvalid
                           : errors > 0   ? kErrors
                           : warnings > 0 ? kWarnings
                                          : kClean;
    status = chosen.code;

    const RQForm4TitleList& title = Form4.TitleList;
    const std::string fileName = GetFileName() ? std::string(GetFileName())
                                 : invalid     ? std::string("???")
                                               : ProposedFileName(title);
    // A bad file name adds one to the warnings shown in the head. It adds nothing to ErrorCells
    // and does not change the status already chosen.
    const bool badFileName = !IsValidReportFileName(fileName.c_str());
    if (badFileName) ++warnings;

    Page page;
    WriteHead(page, fileName, GetProductVersion(), GetBuildDate(), chosen,
              invalid ? "???" : title.NAME, invalid ? "???" : title.REG_NUM, invalid ? 1 : errors,
              warnings);

    // The findings table is written only when there is something to list. Otherwise the page ends
    // right after the head.
    if (ErrorCells.Size() > 0 || invalid || badFileName) {
        WriteTableHead(page);
        // number runs through every section, so findings are numbered 1, 2, 3 across the whole
        // table.
        int number = 0;
        if (invalid) {
            WriteSection(page, kStructureSection);
            WriteFinding(page, ++number, "", "", "", "Критическая ошибка", GetValidateError());
        }
        if (badFileName) {
            // The structure heading is written only once: for an invalid file it was already
            // opened for the critical error.
            if (!invalid) WriteSection(page, kStructureSection);
            WriteFinding(page, ++number, "", "", "", "Предупреждение", kFileNameMessage, true);
        }
        // Findings from ErrorCells are listed only for a valid file, because for an invalid one
        // the control did not run in this call.
        if (!invalid) {
            const RQErrorCellDescription* previous = nullptr;
            for (int i = 0; i < ErrorCells.Size(); ++i) {
                const RQErrorCellDescription* f = ErrorCells.Get(i);
                // A heading is written whenever the section name differs from the previous
                // finding's. Findings are therefore grouped only as far as ErrorCells keeps each
                // section's findings next to each other.
                if (!previous || f->SectionName != previous->SectionName)
                    WriteSection(page, f->SectionName);
                WriteFinding(page, ++number, f->TableName, f->GetStrRow(), f->GetStrColumn(),
                             f->RecordType != 0 ? "Предупреждение" : "Ошибка", f->Message);
                previous = f;
            }
        }
        page << "</tbody></table>";
    }
    page << "</div></body></html>";

    const std::string& out = page.Str();
    // With nothrow new, a failed allocation returns TARVIK_STATUS_NOT_ENOUGH_MEMORY instead of
    // throwing. In that case text and length stay untouched, but status already holds the computed
    // code.
    char* buffer = new (std::nothrow) char[out.size() + 1];
    if (!buffer) return TARVIK_STATUS_NOT_ENOUGH_MEMORY;
    out.copy(buffer, out.size());
    // The terminator lets callers use text as a C string. length does not count it.
    buffer[out.size()] = '\0';
    text = buffer;
    length = static_cast<int>(out.size());
    return 0;
}
