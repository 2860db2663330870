// The widest report the exchange format allows, printed to a PDF by the real
// printer class in real WebKit under Xvfb and read back with pdftotext:
// every value of every cell of the print form comes out whole, on the pages
// the form has.
#include <gtest/gtest.h>
#include <wx/frame.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "FilledReport.h"
#include "PdfProbe.h"
#include "RQGuiHarness.h"
#include "RQReportPrinter.h"
#include "TempDir.h"

namespace {

namespace fs = std::filesystem;

using tarvik::testsupport::FillMaximumReport;
using tarvik::testsupport::FillPrintReport;
using tarvik::testsupport::LongestText;
using tarvik::testsupport::TempDir;

std::string Run(const std::string& command) {
    std::string out;
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe) return out;
    std::array<char, 4096> buffer;
    std::size_t n;
    while ((n = fread(buffer.data(), 1, buffer.size(), pipe.get())) > 0)
        out.append(buffer.data(), n);
    return out;
}

// The text of every page, lines kept in their layout (a value that is cut
// off or wrapped is not found whole in it).
std::string LayoutText(const std::string& pdf) {
    return Run("pdftotext -layout '" + pdf + "' -");
}

// The text of every page in reading order, without any white space: a text
// that wraps in its cell is found whole in it.
std::string PlainText(const std::string& pdf) {
    std::string text = Run("pdftotext '" + pdf + "' -");
    std::erase_if(text, [](char c) { return c == ' ' || c == '\n' || c == '\f' || c == '\t'; });
    return text;
}

// The words of every page and, for each word, the word under it on the
// next line of the same cell joined to it: a number that breaks onto a
// second line of its cell is found whole among them.
std::set<std::string> WordsAndWrappedWords(const std::string& pdf) {
    struct Word {
        double x0, y0, x1, y1;
        std::string text;
    };
    const std::string boxes = Run("pdftotext -bbox '" + pdf + "' -");
    static const std::regex word(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
    std::set<std::string> found;
    std::vector<std::vector<Word>> pages;
    std::size_t at = 0;
    while (true) {
        const std::size_t next = boxes.find("<page ", at);
        if (next == std::string::npos) break;
        const std::size_t end = boxes.find("</page>", next);
        const std::string text = boxes.substr(next, end == std::string::npos ? end : end - next);
        std::vector<Word>& words = pages.emplace_back();
        for (auto it = std::sregex_iterator(text.begin(), text.end(), word);
             it != std::sregex_iterator(); ++it) {
            words.push_back({std::stod((*it)[1]), std::stod((*it)[2]), std::stod((*it)[3]),
                             std::stod((*it)[4]), (*it)[5]});
            found.insert((*it)[5]);
        }
        if (end == std::string::npos) break;
        at = end;
    }
    for (const std::vector<Word>& words : pages) {
        for (const Word& w : words) {
            const double h = w.y1 - w.y0;
            for (const Word& u : words) {
                const bool below = u.y0 > w.y0 + h / 2 && u.y0 < w.y1 + h / 2;
                const bool overlaps = u.x0 < w.x1 && u.x1 > w.x0;
                if (below && overlaps) found.insert(w.text + u.text);
            }
        }
    }
    return found;
}

std::string WithoutSpaces(std::string text) {
    std::erase_if(text, [](char c) { return c == ' '; });
    return text;
}

// The print form of the report, as the printer gets it.
std::string PrintHtml(RQTarvikDocument& document) {
    char* text = nullptr;
    int length = 0;
    EXPECT_EQ(document.GetPrintHtml(text, length), 0);
    std::string html = text ? std::string(text, static_cast<std::size_t>(length)) : std::string();
    Form4Document_Delete(text);
    return html;
}

// The texts of the value cells (class "v": numbers; class "t": codes,
// numbers and dates) of the print form, in page order.
std::vector<std::string> CellTexts(const std::string& html) {
    std::vector<std::string> texts;
    static const std::regex cell(R"(<td class="[vt](?: wraps)?"[^>]*>\s*([^<]*?)\s*</td>)");
    for (auto it = std::sregex_iterator(html.begin(), html.end(), cell);
         it != std::sregex_iterator(); ++it) {
        if ((*it)[1].length() > 0) texts.push_back((*it)[1]);
    }
    return texts;
}

// The sheets of the print form: one for each page block of its HTML.
int PageBlocks(const std::string& html) {
    static const std::regex block(R"(<div class="page )");
    return static_cast<int>(std::distance(std::sregex_iterator(html.begin(), html.end(), block),
                                          std::sregex_iterator()));
}

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

class PrintWidths : public ::testing::Test {
protected:
    void SetUp() override {
        frame_ = new wxFrame(nullptr, wxID_ANY, "print test");
        printer_ = std::make_unique<RQReportPrinter>(frame_);
    }
    void TearDown() override {
        printer_.reset();
        frame_->Destroy();
    }

    // The report's PDF, kept for a human look when TARVIK_SCREENSHOTS names
    // a folder (pdftoppm -png).
    std::string Pdf(RQTarvikDocument& document, const char* name) {
        const std::string pdf = (dir_ / name).string();
        std::string error;
        EXPECT_TRUE(printer_->SaveAsPdf(document, pdf, &error)) << error;
        if (const char* shots = std::getenv("TARVIK_SCREENSHOTS")) {
            std::error_code ec;
            fs::create_directories(shots, ec);
            fs::copy_file(pdf, fs::path(shots) / name, fs::copy_options::overwrite_existing, ec);
        }
        return pdf;
    }

    TempDir temp_{"tarvik-print-widths"};
    const fs::path dir_ = temp_.path();
    wxFrame* frame_ = nullptr;
    std::unique_ptr<RQReportPrinter> printer_;
};

}  // namespace

TEST_F(PrintWidths, EveryValueOfTheWidestReportIsPrintedWhole) {
    RQTarvikDocument document;
    // Two pages of table 1.1 (36 rows a page), two SKE pages (30 a page).
    FillMaximumReport(*document.GetForm4Struct(), 37, 31);
    const std::string pdf = Pdf(document, "widest.pdf");
    // Title, table 1, table 1.1 twice, table 2, tables 3 and 4, table 5,
    // then the SKE pages: as many sheets as for narrow values.
    ASSERT_EQ(tarvik::testsupport::PdfPageCount(pdf), 9);

    const std::string layout = LayoutText(pdf);
    const std::set<std::string> words = WordsAndWrappedWords(pdf);
    const std::vector<std::string> cells = CellTexts(PrintHtml(document));
    // Table 1.1 alone has 37 rows of 14 values.
    ASSERT_GT(cells.size(), 37u * 14u);
    int amounts = 0;
    for (const std::string& text : cells) {
        // Every digit of a number, on one line or broken onto a second
        // line of its cell.
        if (text.size() == 18 && text[0] == '-' && text[15] == '.') ++amounts;
        if (Contains(text, " ")) continue;  // a text that may wrap, below
        EXPECT_TRUE(Contains(layout, text) || words.count(text)) << "cut off: " << text;
    }
    // Every amount is a different number of 14 + 2 digits with its minus.
    EXPECT_GT(amounts, 37 * 10 + 31 * 10);

    // The longest texts, whole; they may wrap in their line or cell.
    const std::string plain = PlainText(pdf);
    EXPECT_TRUE(Contains(plain, WithoutSpaces(LongestText(255)))) << "NAME";
    EXPECT_TRUE(Contains(plain, WithoutSpaces(LongestText(64)))) << "CEO, UpolnDoc, address";
    const std::string house = WithoutSpaces(LongestText(64));
    EXPECT_TRUE(Contains(plain, house + "/" + house + "/" + house)) << "house, korpus, office";
    EXPECT_TRUE(Contains(layout, "ШЩЖЮМФД-09")) << "payment order number";
}

TEST_F(PrintWidths, EveryPageOfTheFormFillsOneSheet) {
    // A page whose rows grew past its sheet would push onto a sheet of its
    // own (or be cut off at its foot). sheets: the pages the form has, 0
    // where the report decides.
    struct Case {
        const char* name;
        std::function<void(RQTarvikDocument&)> fill;
        int sheets;
    };
    const Case cases[] = {
        {"example",
         [](RQTarvikDocument& document) {
             std::ifstream file(TARVIK_EXAMPLE_REPORT, std::ios::binary);
             std::stringstream text;
             text << file.rdbuf();
             const std::string xml = text.str();
             ASSERT_EQ(document.LoadXML(RQTarvikDocument::XML_EXCHANGE, xml.c_str(),
                                        static_cast<int>(xml.size())),
                       0);
         },
         0},
        {"table11-37",
         [](RQTarvikDocument& document) { FillPrintReport(*document.GetForm4Struct(), 0, 37); }, 7},
        {"table11-37-ske-31",
         [](RQTarvikDocument& document) { FillPrintReport(*document.GetForm4Struct(), 31, 37); },
         9},
        {"widest-table11-72-ske-60",
         [](RQTarvikDocument& document) { FillMaximumReport(*document.GetForm4Struct(), 72, 60); },
         9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RQTarvikDocument document;
        c.fill(document);
        const std::string html = PrintHtml(document);
        if (c.sheets > 0) {
            EXPECT_EQ(PageBlocks(html), c.sheets);
        }
        const std::string pdf = Pdf(document, (std::string(c.name) + ".pdf").c_str());
        EXPECT_EQ(tarvik::testsupport::PdfPageCount(pdf), PageBlocks(html));
    }
}

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (::testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();
    return RQGuiHarness::RunInEventLoop(argc, argv, [] { return RUN_ALL_TESTS(); });
}
