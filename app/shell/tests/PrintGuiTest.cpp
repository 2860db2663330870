// The print form written as one PDF by the real printer class, in real
// WebKit under Xvfb, checked with poppler's tools: page count, each page's
// size and orientation, and values on the pages.
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <unistd.h>
#include <wx/frame.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "FilledReport.h"
#include "LocalDate.h"
#include "PdfProbe.h"
#include "PrintDialogAnswer.h"
#include "RQGuiHarness.h"
#include "RQReportPrinter.h"
#include "TempDir.h"

namespace {

namespace fs = std::filesystem;

using tarvik::testsupport::FillPrintReport;
using tarvik::testsupport::TempDir;

using PdfPage = tarvik::testsupport::PdfPage;

// These forward to the PDF probe helpers; page numbers given to PageText count from 1, so page 1
// is the title sheet checked below.
int PageCount(const std::string& pdf) {
    return tarvik::testsupport::PdfPageCount(pdf);
}

std::vector<PdfPage> Pages(const std::string& pdf, int count) {
    return tarvik::testsupport::PdfPages(pdf, count);
}

std::string PageText(const std::string& pdf, int page) {
    return tarvik::testsupport::PdfPageText(pdf, page);
}

// This is a byte-wise substring search, so the Cyrillic UTF-8 phrases match only when pdftotext
// gives back the same byte sequence.
bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// Each test gets a fresh top-level frame as the printer's parent and its own temporary folder. The
// frame is released with Destroy rather than delete, so wx removes it once pending events are
// done.
class PrintPdf : public ::testing::Test {
protected:
    void SetUp() override { frame_ = new wxFrame(nullptr, wxID_ANY, "print test"); }
    void TearDown() override { frame_->Destroy(); }
    std::string Path(const char* name) const { return (dir_ / name).string(); }

    // temp_ must be declared before dir_ because members are initialised in declaration order and
    // dir_ reads temp_.path().
    TempDir temp_{"tarvik-print-test"};
    const fs::path dir_ = temp_.path();
    wxFrame* frame_ = nullptr;
};

}  // namespace

TEST_F(PrintPdf, PortraitFormPagesThenLandscapeSkePagesInOneFile) {
    RQTarvikDocument document;
    // The fill has 31 SKE rows and 40 rows of table 1.1. That is enough to need a second table 1.1
    // sheet and a second SKE sheet, giving the nine pages asserted below.
    FillPrintReport(*document.GetForm4Struct(), 31, 40);
    document.CalculateReport();
    RQReportPrinter printer(frame_);
    const std::string pdf = Path("form.pdf");
    std::string error;
    ASSERT_TRUE(printer.SaveAsPdf(document, pdf, &error)) << error;
    // For a human look at the pages (pdftoppm -png).
    if (const char* shots = std::getenv("TARVIK_SCREENSHOTS")) {
        std::error_code ec;
        fs::create_directories(shots, ec);
        fs::copy_file(pdf, fs::path(shots) / "print-form.pdf", fs::copy_options::overwrite_existing,
                      ec);
    }
    // The document given is not changed by printing.
    EXPECT_EQ(document.GetForm4Struct()->TitleList.PageCount, 0);

    // Title, table 1, two pages of table 1.1, table 2, tables 3 and 4,
    // table 5; two SKE pages.
    ASSERT_EQ(PageCount(pdf), 9);
    const std::vector<PdfPage> pages = Pages(pdf, 9);
    // i counts from 0, so i >= 7 makes pages 8 and 9 (the SKE part) landscape and pages 1 to 7
    // portrait.
    for (int i = 0; i < 9; ++i) {
        EXPECT_TRUE(pages[i].A4())
            << "page " << i + 1 << ": " << pages[i].width << " x " << pages[i].height;
        EXPECT_EQ(pages[i].Landscape(), i >= 7) << "page " << i + 1;
    }

    const std::string title = PageText(pdf, 1);
    EXPECT_TRUE(Contains(title, "РАСЧЕТ")) << title;
    EXPECT_TRUE(Contains(title, "ООО «Ромашка»")) << title;
    EXPECT_TRUE(Contains(title, "Иванов Иван Иванович")) << title;
    EXPECT_TRUE(Contains(title, "16.10.2017")) << title;
    const std::string table1 = PageText(pdf, 2);
    EXPECT_TRUE(Contains(table1, "Таблица 1")) << table1;
    EXPECT_TRUE(Contains(table1, "1234.50")) << table1;
    EXPECT_TRUE(Contains(table1, "655.55")) << table1;
    const std::string table11 = PageText(pdf, 3);
    EXPECT_TRUE(Contains(table11, "Таблица 1.1")) << table11;
    EXPECT_TRUE(Contains(table11, "7700000035")) << table11;
    // This pins the table 1.1 page break: the row with 7700000035 is on the first table 1.1 sheet
    // and the row with 7700000036 is not.
    EXPECT_FALSE(Contains(table11, "7700000036")) << table11;
    EXPECT_TRUE(Contains(PageText(pdf, 4), "2039.50"));
    const std::string table2 = PageText(pdf, 5);
    EXPECT_TRUE(Contains(table2, "Таблица 2")) << table2;
    EXPECT_TRUE(Contains(table2, "1433.32")) << table2;
    EXPECT_TRUE(Contains(table2, "14.07.2017")) << table2;
    EXPECT_TRUE(Contains(table2, "777.77")) << table2;
    EXPECT_TRUE(Contains(table2, "15.09.2017")) << table2;
    EXPECT_TRUE(Contains(PageText(pdf, 6), "1794.31"));
    EXPECT_TRUE(Contains(PageText(pdf, 7), "Таблица 5"));
    // SKE amounts go up by one per row from 10000.25. Rows 1 to 30 (10000.25 to 10029.25) fill
    // page 8, and row 31 (10030.25) is alone on page 9.
    const std::string ske1 = PageText(pdf, 8);
    EXPECT_TRUE(Contains(ske1, "самостоятельным классификационным единицам")) << ske1;
    EXPECT_TRUE(Contains(ske1, "10000.25")) << ske1;
    EXPECT_TRUE(Contains(ske1, "10029.25")) << ske1;
    EXPECT_FALSE(Contains(ske1, "10030.25")) << ske1;
    EXPECT_TRUE(Contains(PageText(pdf, 9), "10030.25"));

    // The printer keeps its views for the next command; a report printed
    // next shows its own values on every page.
    RQTarvikDocument next;
    FillPrintReport(*next.GetForm4Struct(), 1);
    // The SKE amount and the table 2 cell are set after the fill, so stale views from the first
    // report would show other numbers on those pages.
    next.GetForm4Struct()->SKERows[0].FOT = 4242.42;
    next.GetForm4Struct()->Chapter2.Table7.T7R1C1 = 99.99;
    const std::string again = Path("again.pdf");
    ASSERT_TRUE(printer.SaveAsPdf(next, again, &error)) << error;
    // With one SKE row and no table 1.1 rows, the form is five portrait sheets plus one SKE sheet.
    // That puts table 2 on page 3 and the SKE row on page 6.
    ASSERT_EQ(PageCount(again), 6);
    EXPECT_TRUE(Contains(PageText(again, 1), "Иванов Иван Иванович"));
    EXPECT_TRUE(Contains(PageText(again, 3), "99.99"));
    EXPECT_TRUE(Contains(PageText(again, 6), "4242.42"));
}

TEST_F(PrintPdf, ReportWithoutSkeRowsHasPortraitPagesOnly) {
    RQTarvikDocument document;
    // With no SKE rows there is no landscape part, so only the five portrait sheets are expected.
    FillPrintReport(*document.GetForm4Struct(), 0);
    RQReportPrinter printer(frame_);
    const std::string pdf = Path("plain.pdf");
    // An existing file is replaced whole.
    FILE* old = fopen(pdf.c_str(), "w");
    ASSERT_NE(old, nullptr);
    fputs(std::string(100000, 'x').c_str(), old);
    fclose(old);
    std::string error;
    ASSERT_TRUE(printer.SaveAsPdf(document, pdf, &error)) << error;
    ASSERT_EQ(PageCount(pdf), 5);
    for (const PdfPage& page : Pages(pdf, 5)) EXPECT_FALSE(page.Landscape());
}

TEST_F(PrintPdf, EveryPaymentOrderIsPrintedAlsoBeyondWhatTheTable2PageHolds) {
    RQTarvikDocument document;
    FillPrintReport(*document.GetForm4Struct(), 0);
    // Forty orders of July: three on the lines, the rest below them, more
    // than the sheet of table 2 holds.
    RQForm4Chapter2& block = document.GetForm4Struct()->Chapter2;
    const int count = 40;
    block.PayOrderCount = count;
    // PayOrderCount is set first; AllocPayOrder is then called and must return 1 before the loop
    // fills PayOrders[0] to PayOrders[39].
    ASSERT_EQ(block.AllocPayOrder(), 1);
    for (int i = 0; i < count; ++i) {
        block.PayOrders[i].NUM = "N" + std::to_string(7000 + i);
        // i % 28 keeps the day within 1 to 28, so each order has a valid July date. For example, i
        // = 30 gives July 3.
        block.PayOrders[i].DT = tarvik::testsupport::Date(2017, 7, 1 + i % 28);
        block.PayOrders[i].SUM = 100 + i;
    }
    document.CalculateReport();
    RQReportPrinter printer(frame_);
    const std::string pdf = Path("orders.pdf");
    std::string error;
    ASSERT_TRUE(printer.SaveAsPdf(document, pdf, &error)) << error;
    // Table 2 goes on over a second sheet; the pages after it follow.
    const int pages = PageCount(pdf);
    // The usual five sheets plus one more for the overflow of table 2. That puts the last order
    // N7039 on page 4 and table 5 on page 6.
    ASSERT_EQ(pages, 6);
    std::string text;
    // The pages are joined so each order is found whatever sheet it landed on.
    for (int page = 1; page <= pages; ++page) text += PageText(pdf, page);
    for (int i = 0; i < count; ++i)
        EXPECT_TRUE(Contains(text, "N" + std::to_string(7000 + i))) << "order " << i;
    EXPECT_TRUE(Contains(PageText(pdf, 4), "N7039"));
    EXPECT_TRUE(Contains(PageText(pdf, 4), "Списана сумма задолженности страхователя"));
    EXPECT_TRUE(Contains(PageText(pdf, 6), "Таблица 5"));
}

TEST_F(PrintPdf, AFileThatCannotBeWrittenIsReportedAndNothingIsLeft) {
    RQTarvikDocument document;
    FillPrintReport(*document.GetForm4Struct(), 1);
    RQReportPrinter printer(frame_);
    // The subfolder does not exist, so the write must fail; the check after it requires that the
    // printer does not create the folder.
    const std::string pdf = Path("missing-folder/form.pdf");
    std::string error;
    EXPECT_FALSE(printer.SaveAsPdf(document, pdf, &error));
    // A Russian sentence with the reason in the program's own words.
    EXPECT_EQ(error, "Не удалось записать файл «" + pdf + "»: нет такого файла или папки.");
    EXPECT_FALSE(fs::exists(Path("missing-folder")));
    // The printer works on afterwards.
    EXPECT_TRUE(printer.SaveAsPdf(document, Path("after.pdf"), &error)) << error;
    EXPECT_EQ(PageCount(Path("after.pdf")), 6);
}

TEST_F(PrintPdf, PrintDialogPrintsBothPartsIntoTheChosenFile) {
    RQTarvikDocument document;
    FillPrintReport(*document.GetForm4Struct(), 31);
    RQReportPrinter printer(frame_);
    const std::string pdf = Path("printed.pdf");
    // The answer object accepts the GTK print dialog with pdf as the output file; Answered() then
    // confirms that the dialog actually appeared.
    PrintDialogAnswer answer(pdf, true);
    EXPECT_TRUE(printer.Print(document));
    EXPECT_TRUE(answer.Answered());
    // The portrait job and the landscape job end up in the one file.
    ASSERT_EQ(PageCount(pdf), 7);
    const std::vector<PdfPage> pages = Pages(pdf, 7);
    for (int i = 0; i < 7; ++i) EXPECT_EQ(pages[i].Landscape(), i >= 5) << "page " << i + 1;
    EXPECT_TRUE(Contains(PageText(pdf, 7), "10030.25"));
    // No file named pdf + ".part" may remain beside the output.
    EXPECT_FALSE(fs::exists(pdf + ".part"));
}

TEST_F(PrintPdf, APageRangeCountsThePagesOfTheWholeFormSkePagesIncluded) {
    // Five portrait pages, then SKE pages 6 (rows 1 to 30) and 7 (row 31).
    struct Case {
        std::vector<GtkPageRange> ranges;  // from 0, as GTK keeps them
        std::vector<bool> landscape;       // the pages printed
        const char* lastPageHas;
    };
    // Ranges are inclusive and count from 0. For example, {4, 5} prints page 5 (table 5, portrait)
    // and page 6 (first SKE sheet, ending 10029.25). {3, 20} runs past the seven pages, so only
    // pages 4 to 7 come out: two portrait, then two landscape.
    const Case cases[] = {
        {{{0, 1}}, {false, false}, "Таблица 1"},
        {{{4, 5}}, {false, true}, "10029.25"},
        {{{5, 6}}, {true, true}, "10030.25"},
        {{{0, 0}, {6, 6}}, {false, true}, "10030.25"},
        {{{3, 20}}, {false, false, true, true}, "10030.25"},
    };
    RQTarvikDocument document;
    FillPrintReport(*document.GetForm4Struct(), 31);
    int n = 0;
    for (const Case& c : cases) {
        // A printer of its own: the next dialog starts from the file the
        // last one chose.
        RQReportPrinter printer(frame_);
        const std::string pdf = Path(("range" + std::to_string(++n) + ".pdf").c_str());
        PrintDialogAnswer answer(pdf, true, c.ranges);
        EXPECT_TRUE(printer.Print(document)) << n;
        EXPECT_TRUE(answer.Answered()) << n;
        const int count = static_cast<int>(c.landscape.size());
        // The expected page count is the length of the landscape list, one flag per printed page.
        ASSERT_EQ(PageCount(pdf), count) << "case " << n;
        const std::vector<PdfPage> pages = Pages(pdf, count);
        for (int i = 0; i < count; ++i)
            EXPECT_EQ(pages[i].Landscape(), c.landscape[i]) << "case " << n << " page " << i + 1;
        EXPECT_TRUE(Contains(PageText(pdf, count), c.lastPageHas)) << "case " << n;
    }
}

TEST_F(PrintPdf, CancellingThePrintDialogPrintsNothing) {
    RQTarvikDocument document;
    FillPrintReport(*document.GetForm4Struct(), 2);
    RQReportPrinter printer(frame_);
    // false means the dialog is cancelled. Print must then return false and leave the temporary
    // folder empty, without even creating cancelled.pdf.
    PrintDialogAnswer answer(Path("cancelled.pdf"), false);
    EXPECT_FALSE(printer.Print(document));
    EXPECT_TRUE(answer.Answered());
    EXPECT_TRUE(fs::is_empty(dir_));
}

TEST_F(PrintPdf, ThePrinterIsTheLibrarysPrintService) {
    {
        // The inner block ends the printer's life before the checks after it.
        RQReportPrinter printer(frame_);
        SetPrintService(&printer);
        EXPECT_EQ(GetPrintService(), &printer);
    }
    // Gone with the printer: PrintReport then prints nothing, and says so.
    EXPECT_EQ(GetPrintService(), nullptr);
    RQTarvikDocument document;
    EXPECT_EQ(document.PrintReport(false, true), 0);
}

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Listing tests runs outside the GUI harness; real runs go through
    // RQGuiHarness::RunInEventLoop.
    if (::testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();
    return RQGuiHarness::RunInEventLoop(argc, argv, [] { return RUN_ALL_TESTS(); });
}
