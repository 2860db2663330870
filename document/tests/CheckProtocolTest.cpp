/*
 * Tests the HTML protocol that CreateCheckProtocol builds in windows-1251. It covers the head and
 * status of a clean report, the extra warning row for a file name outside the pattern, and the
 * grouping and numbering of findings. It also covers status 1 for warnings only, the name built
 * from the title, unreadable files and a failed validation, and how amounts are formatted. Make
 * calls either the path form or the in-memory form, then copies and frees the returned text.
 * Cp1251 turns the UTF-8 literals into the page's bytes, so Has and Count search the raw page.
 * ProtocolFiles gives each test a temporary folder for saved reports.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <regex>
#include <string>

#include "CheckFixture.h"
#include "TarvikDocument.h"
#include "TempDir.h"

namespace {

// The protocol page of the document, decoded from windows-1251 for
// comparison with UTF-8 literals (only Cyrillic and ASCII occur).
struct Protocol {
    // -1 marks a value the call never set.
    int result = -1;
    int status = -1;
    std::string page;  // windows-1251 bytes
    int length = -1;
};

Protocol Make(RQTarvikDocument& doc, const char* path = nullptr) {
    Protocol p;
    char* text = nullptr;
    // With a path, the report is read from that file; without one, the document's current form is
    // checked.
    p.result = path ? doc.CreateCheckProtocol(path, text, p.length, p.status)
                    : doc.CreateCheckProtocol(text, p.length, p.status);
    // A null text leaves page empty, which the unreadable-file tests rely on. The copy is taken
    // before Form4Document_Delete frees the buffer.
    if (text) {
        p.page.assign(text);
        Form4Document_Delete(text);
    }
    return p;
}

// UTF-8 to windows-1251 for the Cyrillic literals the tests look for.
std::string Cp1251(const std::string& utf8) {
    std::string out;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        // ASCII bytes pass through unchanged.
        if (b < 0x80) {
            out += char(b);
            continue;
        }
        // Each call consumes one continuation byte and keeps its six payload bits.
        const auto next = [&] { return static_cast<unsigned char>(utf8[++i]) & 0x3Fu; };
        // Only two- and three-byte sequences are decoded: a lead byte 1110xxxx starts three bytes,
        // and any other non-ASCII lead starts two. Б is D0 91, giving 0x400 | 0x11 = 0x411; № is
        // E2 84 96, giving 0x2000 | 0x100 | 0x16 = 0x2116.
        unsigned cp = (b & 0xE0) == 0xE0 ? (b & 0x0Fu) << 12 : (b & 0x1Fu) << 6;
        if ((b & 0xE0) == 0xE0) cp |= next() << 6;
        cp |= next();
        // Ё, ё and № lie outside the contiguous block. Every other code point is treated as А..я
        // and shifted by offset, so U+0411 becomes 0xC1.
        if (cp == 0x401)
            out += char(0xA8);  // Ё
        else if (cp == 0x451)
            out += char(0xB8);  // ё
        else if (cp == 0x2116)
            out += char(0xB9);  // №
        else
            out += char(cp - 0x410 + 0xC0);
    }
    return out;
}

bool Has(const Protocol& p, const std::string& utf8) {
    return p.page.find(Cp1251(utf8)) != std::string::npos;
}

int Count(const Protocol& p, const std::string& utf8) {
    const std::string needle = Cp1251(utf8);
    int n = 0;
    // The search resumes one byte after each hit, so overlapping occurrences are counted as well.
    for (auto at = p.page.find(needle); at != std::string::npos; at = p.page.find(needle, at + 1))
        ++n;
    return n;
}

// A temporary folder removed with its files at the end of the test.
class ProtocolFiles : public ::testing::Test {
protected:
    // Saves the clean report under name and returns the path.
    std::string SaveClean(const std::string& name) {
        RQTarvikDocument doc;
        checktest::FillCleanReport(*doc.GetForm4Struct());
        // Files go into this test's own temporary folder, so every test starts without earlier
        // files.
        const std::string path = dir_ + "/" + name;
        EXPECT_EQ(doc.SaveXML(RQTarvikDocument::XML_EXCHANGE, path.c_str()), 0);
        return path;
    }
    // temp_ is declared before dir_, and members are initialised in declaration order, so dir_
    // reads the path of a folder that already exists.
    tarvik::testsupport::TempDir temp_{"tarvik-protocol"};
    const std::string dir_ = temp_.path().string();
};

}  // namespace

TEST_F(ProtocolFiles, CleanReportWithAProperName) {
    RQTarvikDocument doc;
    // The name follows registration number, year and period code, so no file-name warning is
    // added.
    const Protocol p = Make(doc, SaveClean("7701234567_2017_03.xml").c_str());
    ASSERT_EQ(p.result, 0);
    EXPECT_EQ(p.status, 0);
    // The reported length matches the bytes copied up to the terminating null.
    EXPECT_EQ(p.length, static_cast<int>(p.page.size()));
    EXPECT_TRUE(Has(p, "<title>Morvane - 7701234567_2017_03.xml</title>"));
    EXPECT_TRUE(Has(p, "charset=windows-1251"));
    EXPECT_TRUE(Has(p, "bgcolor=\"#B4FAB2\""));
    EXPECT_TRUE(Has(p, "<font color=\"#04B900\">Успешно</font>"));
    // The head gives the count of errors first, then warnings, both 0 here.
    EXPECT_TRUE(Has(p, "<td><b>0</b></td><td><b>0</b></td>"));
    EXPECT_TRUE(Has(p, "ООО &quot;Ромашка&quot;"));
    EXPECT_TRUE(Has(p, std::string("версия ") + doc.GetProductVersion() + " от "));
    EXPECT_FALSE(Has(p, "<thead"));
    EXPECT_TRUE(p.page.ends_with("</div></body></html>"));
    // The check's date and time appear as dd.mm.yyyy hh:mm:ss.
    EXPECT_TRUE(std::regex_search(
        p.page, std::regex(R"(<td colspan="2">\d\d\.\d\d\.\d{4} \d\d:\d\d:\d\d</td>)")));
}

TEST_F(ProtocolFiles, BadFileNameIsOneMoreWarningButNotTheStatus) {
    RQTarvikDocument doc;
    // report.xml breaks the name pattern. The warning is counted in the head and listed under its
    // own section, yet the status and the verdict stay successful.
    const Protocol p = Make(doc, SaveClean("report.xml").c_str());
    ASSERT_EQ(p.result, 0);
    EXPECT_EQ(p.status, 0);
    EXPECT_TRUE(Has(p, "Успешно"));
    EXPECT_TRUE(Has(p, "<td><b>0</b></td><td><b>1</b></td>"));
    EXPECT_TRUE(Has(p, "<font color=\"#FF0000\">Структура документа</font>"));
    EXPECT_TRUE(Has(p,
                    "<td align=\"right\">1.</td><td></td><td></td><td></td>"
                    "<td><b><span style=\"color: #0080FF;\">Предупреждение</span></b><br>"
                    "Имя файла не соответствует установленному формату:<br><b>[Регистрационный "
                    "номер страхователя]_[Календарный год]_[Отчетный период (код)].xml</b></td>"));
    EXPECT_TRUE(Has(p, "<th width=\"1%%\">№</th>")) << "the findings head is written verbatim";
}

TEST(Protocol, FindingsAreGroupedBySectionAndNumbered) {
    RQTarvikDocument doc;
    RQForm4& form = *doc.GetForm4Struct();
    checktest::FillCleanReport(form);
    form.TitleList.YEAR_NUM = 2017;
    // A missing mandatory field and an unbalanced table 2 give errors, and the name tests the
    // escaping of <, > and &.
    form.TitleList.CEO = "";              // a missing mandatory field
    form.Chapter2.Table7.T7R18C1 += 100;  // table 2 no longer adds up
    form.TitleList.NAME = "ООО <филиал> & Ко";
    const Protocol p = Make(doc);
    ASSERT_EQ(p.result, 0);

    const RQForm4ErrorCells& found = *doc.GetErrorCells();
    ASSERT_GT(found.Size(), 0);
    int errors = 0, warnings = 0;
    found.GetCountInfo(errors, warnings);
    // The status follows the list: 2 with any error, 1 with warnings only, 0 otherwise.
    EXPECT_EQ(p.status, errors > 0 ? 2 : warnings > 0 ? 1 : 0);
    // Reported name 7701234567_2017_03.xml passes the rule: no extra row.
    EXPECT_TRUE(Has(p, "7701234567_2017_03.xml"));
    EXPECT_FALSE(Has(p, "Структура документа"));
    EXPECT_TRUE(Has(p, "ООО &lt;филиал&gt; &amp; Ко"));
    EXPECT_FALSE(Has(p, "<филиал>"));

    int sections = 0;
    // Each run of consecutive findings with the same SectionName opens one section, and the page
    // must show one yellow head row per run. Every finding is numbered from 1 together with its
    // table name.
    for (int i = 0; i < found.Size(); ++i) {
        const RQErrorCellDescription* f = found.Get(i);
        if (i == 0 || f->SectionName != found.Get(i - 1)->SectionName) ++sections;
        EXPECT_TRUE(Has(p, "<td align=\"right\">" + std::to_string(i + 1) + ".</td><td>" +
                               f->TableName + "</td>"))
            << i;
    }
    EXPECT_EQ(Count(p, "<tr bgcolor=\"#ffed93\">"), sections);
    EXPECT_EQ(p.status, 2);
    EXPECT_TRUE(Has(p, "<font color=\"#FF0000\">Плохо</font>"));
}

TEST(Protocol, WarningsOnlyGiveTheirOwnStatus) {
    RQTarvikDocument doc;
    checktest::FillCleanReport(*doc.GetForm4Struct());
    doc.GetForm4Struct()->TitleList.Upoln = 5;  // a warning that does not fail the control
    const Protocol p = Make(doc);
    ASSERT_EQ(p.result, 0);
    EXPECT_EQ(p.status, 1);
    EXPECT_TRUE(Has(p, "<td><b>0</b></td><td><b>1</b></td>"));
    EXPECT_TRUE(Has(p,
                    "bgcolor=\"#FFED93\" style=\"font-size: 10pt;\"><b><font "
                    "color=\"#FF0000\">Предупреждения</font>"));
    EXPECT_EQ(Count(p, "<font color=\"#000000\">"), 2) << "name and number stay black";
    // The single warning is numbered 1 under the title page's table name, with empty row and
    // column cells.
    EXPECT_TRUE(Has(p,
                    "<td align=\"right\">1.</td><td>Титульный лист</td><td></td><td></td>"
                    "<td><b><span style=\"color: #0080FF;\">Предупреждение</span></b><br>"));
}

TEST(Protocol, NameBuiltFromTheTitleWhenNeverLoaded) {
    RQTarvikDocument doc;
    checktest::FillCleanReport(*doc.GetForm4Struct());
    doc.GetForm4Struct()->TitleList.REG_NUM = "770123456";  // nine digits
    const Protocol p = Make(doc);
    ASSERT_EQ(p.result, 0);
    // Without a loaded file, the name is built from the title's registration number, year and
    // period. The nine-digit number therefore appears in it and breaks the pattern.
    EXPECT_TRUE(Has(p, "<title>Morvane - 770123456_2017_03.xml</title>"));
    EXPECT_TRUE(Has(p, "Имя файла не соответствует"));

    // A correction is named as the program names its file: not the filed
    // report's name, and no warning.
    doc.GetForm4Struct()->TitleList.REG_NUM = "7701234567";
    doc.GetForm4Struct()->TitleList.NumCorr = 2;
    const Protocol correction = Make(doc);
    ASSERT_EQ(correction.result, 0);
    // A correction number adds a three-digit suffix, here 002, and the name still passes the rule.
    EXPECT_TRUE(Has(correction, "<title>Morvane - 7701234567_2017_03_уточн002.xml</title>"));
    EXPECT_FALSE(Has(correction, "Имя файла не соответствует"));
}

TEST_F(ProtocolFiles, UnreadableReports) {
    RQTarvikDocument doc;
    const std::string missing = dir_ + "/7701234567_2017_03.xml";
    // A missing file yields the system status for ENOENT and no page.
    Protocol p = Make(doc, missing.c_str());
    EXPECT_EQ(p.result, TarvikSystemStatus(ENOENT));
    EXPECT_TRUE(p.page.empty());

    // Well-formed, but without F4INFO: the loader fails with 232.
    const std::string noInfo = dir_ + "/noinfo.xml";
    std::ofstream(noInfo) << "<?xml version=\"1.0\" encoding=\"windows-1251\"?>"
                             "<F4REPORT><TITLE REG_NUM=\"1\"/></F4REPORT>";
    // A loader failure also leaves the page empty.
    p = Make(doc, noInfo.c_str());
    EXPECT_NE(p.result, 0);
    EXPECT_TRUE(p.page.empty());
}

TEST(Protocol, ValidationErrorIsReportedAsCritical) {
    RQTarvikDocument doc;
    // The text stops inside the TITLE tag, so loading fails and the validation error is kept on
    // the document.
    const char* text = "<?xml version=\"1.0\" encoding=\"windows-1251\"?><F4REPORT><TITLE";
    ASSERT_NE(doc.LoadXML(RQTarvikDocument::XML_EXCHANGE, text, 0), 0);
    ASSERT_NE(doc.GetValidateError(), nullptr);
    RQErrorCellDescription kept;
    kept.Set(RQErrorCellDescription::ID_TITLE, RQErrorCellDescription::RECORD_WARNING, 0, 0, "",
             "kept");
    // A finding appended beforehand is not listed in the page while the validation error stands.
    doc.AppendErrorCell(&kept);

    const Protocol p = Make(doc);
    ASSERT_EQ(p.result, 0);
    EXPECT_EQ(p.status, 2);
    EXPECT_EQ(doc.GetErrorCells()->Size(), 1) << "no check runs over an unreadable report";
    EXPECT_TRUE(Has(p, "<title>Morvane - \?\?\?</title>"));
    EXPECT_TRUE(Has(p, "<font color=\"#FF0000\">\?\?\?</font>"));
    EXPECT_TRUE(Has(p, "<td><b>1</b></td>"));
    EXPECT_TRUE(Has(p, "Критическая ошибка"));
    EXPECT_TRUE(Has(p, "<td align=\"right\">2.</td>")) << "the file-name row follows";
    EXPECT_FALSE(Has(p, ">kept<"));
}

// The protocol gives the amounts of a finding as the list does: the
// no-break space between thousands is the byte A0 of windows-1251, the
// signs the code page lacks are character references.
TEST(Protocol, FindingsGiveTheAmountFoundAndTheAmountExpected) {
    RQTarvikDocument doc;
    RQForm4& form = *doc.GetForm4Struct();
    checktest::FillCleanReport(form);
    form.Chapter2.Table7.T7R5C1 = 250;
    form.Chapter2.Table7.T7R18C1 = 4850;  // the right value is 4 750
    const Protocol p = Make(doc);
    // The first finding's formula works out as 90000 × 0.2 % + 10000 × 0.2 % × 60 % = 180 + 12 =
    // 192, taken from C1 less I1 and from I1 of the clean report.
    ASSERT_EQ(p.result, 0);
    // The formula the rule computes with, figures and all.
    EXPECT_NE(p.page.find(Cp1251("Начислено страховых взносов за 1-й месяц (строка 2) не "
                                 "соответствует расчету: указано 250,00; по расчету (100") +
                          "\xA0" + Cp1251("000,00 &#8722; 10") + "\xA0" +
                          Cp1251("000,00) &#215; 0,2 % + 10") + "\xA0" +
                          Cp1251("000,00 &#215; 0,2 % &#215; 60 % = 192,00")),
              std::string::npos);
    EXPECT_NE(p.page.find(Cp1251("указано 4") + "\xA0" +
                          Cp1251("850,00; по расчету (строка 18 &#8722; строка 8, если больше 0) "
                                 "4") +
                          "\xA0" + "750,00"),
              std::string::npos);
}
