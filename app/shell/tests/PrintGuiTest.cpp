// The print form written as one PDF by the real printer class, in real
// WebKit under Xvfb, checked with poppler's tools: page count, each page's
// size and orientation, and values on the pages.
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <gtk/gtkunixprint.h>
#include <unistd.h>
#include <wx/frame.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "FilledReport.h"
#include "LocalDate.h"
#include "RQGuiHarness.h"
#include "RQReportPrinter.h"
#include "TempDir.h"

namespace {

namespace fs = std::filesystem;

using tarvik::testsupport::FillPrintReport;
using tarvik::testsupport::TempDir;

// The standard output of a command.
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

std::string Quoted(const std::string& path) {
    return "'" + path + "'";
}

struct PdfPage {
    double width = 0, height = 0;
    int rotation = 0;
    bool Landscape() const {
        const bool wide = width > height;
        return rotation % 180 == 0 ? wide : !wide;
    }
    bool A4() const {
        const double shortSide = std::min(width, height), longSide = std::max(width, height);
        return std::abs(shortSide - 595.3) < 2 && std::abs(longSide - 841.9) < 2;
    }
};

int PageCount(const std::string& pdf) {
    std::smatch m;
    const std::string info = Run("pdfinfo " + Quoted(pdf) + " 2>/dev/null");
    static const std::regex pages(R"(Pages:\s+(\d+))");
    return std::regex_search(info, m, pages) ? std::stoi(m[1]) : -1;
}

std::vector<PdfPage> Pages(const std::string& pdf, int count) {
    std::vector<PdfPage> pages(static_cast<std::size_t>(count));
    const std::string info = Run("pdfinfo -f 1 -l " + std::to_string(count) + " " + Quoted(pdf));
    static const std::regex size(R"(Page\s+(\d+) size:\s+([\d.]+) x ([\d.]+))");
    static const std::regex rot(R"(Page\s+(\d+) rot:\s+(\d+))");
    for (auto it = std::sregex_iterator(info.begin(), info.end(), size);
         it != std::sregex_iterator(); ++it) {
        const int n = std::stoi((*it)[1]);
        if (n < 1 || n > count) continue;
        pages[n - 1].width = std::stod((*it)[2]);
        pages[n - 1].height = std::stod((*it)[3]);
    }
    for (auto it = std::sregex_iterator(info.begin(), info.end(), rot);
         it != std::sregex_iterator(); ++it) {
        const int n = std::stoi((*it)[1]);
        if (n >= 1 && n <= count) pages[n - 1].rotation = std::stoi((*it)[2]);
    }
    return pages;
}

// The text of one page, lines kept in their layout.
std::string PageText(const std::string& pdf, int page) {
    const std::string n = std::to_string(page);
    return Run("pdftotext -layout -f " + n + " -l " + n + " " + Quoted(pdf) + " -");
}

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

class PrintPdf : public ::testing::Test {
protected:
    void SetUp() override { frame_ = new wxFrame(nullptr, wxID_ANY, "print test"); }
    void TearDown() override { frame_->Destroy(); }
    std::string Path(const char* name) const { return (dir_ / name).string(); }

    TempDir temp_{"tarvik-print-test"};
    const fs::path dir_ = temp_.path();
    wxFrame* frame_ = nullptr;
};

}  // namespace

TEST_F(PrintPdf, PortraitFormPagesThenLandscapeSkePagesInOneFile) {
    RQTarvikDocument document;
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
    next.GetForm4Struct()->SKERows[0].FOT = 4242.42;
    next.GetForm4Struct()->Chapter2.Table7.T7R1C1 = 99.99;
    const std::string again = Path("again.pdf");
    ASSERT_TRUE(printer.SaveAsPdf(next, again, &error)) << error;
    ASSERT_EQ(PageCount(again), 6);
    EXPECT_TRUE(Contains(PageText(again, 1), "Иванов Иван Иванович"));
    EXPECT_TRUE(Contains(PageText(again, 3), "99.99"));
    EXPECT_TRUE(Contains(PageText(again, 6), "4242.42"));
}

TEST_F(PrintPdf, ReportWithoutSkeRowsHasPortraitPagesOnly) {
    RQTarvikDocument document;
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
    ASSERT_EQ(block.AllocPayOrder(), 1);
    for (int i = 0; i < count; ++i) {
        block.PayOrders[i].NUM = "N" + std::to_string(7000 + i);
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
    ASSERT_EQ(pages, 6);
    std::string text;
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
    const std::string pdf = Path("missing-folder/form.pdf");
    std::string error;
    EXPECT_FALSE(printer.SaveAsPdf(document, pdf, &error));
    EXPECT_TRUE(Contains(error, "Не удалось записать файл")) << error;
    EXPECT_FALSE(fs::exists(Path("missing-folder")));
    // The printer works on afterwards.
    EXPECT_TRUE(printer.SaveAsPdf(document, Path("after.pdf"), &error)) << error;
    EXPECT_EQ(PageCount(Path("after.pdf")), 6);
}

namespace {

// Answers the GTK print dialog when it appears: with "Print to File" into
// path and OK, or with Cancel. Polls from the event loop the dialog runs.
class PrintDialogAnswer {
public:
    PrintDialogAnswer(std::string path, bool confirm) : path_(std::move(path)), confirm_(confirm) {
        source_ = g_timeout_add(50, &PrintDialogAnswer::Poll, this);
    }
    PrintDialogAnswer(const PrintDialogAnswer&) = delete;
    PrintDialogAnswer& operator=(const PrintDialogAnswer&) = delete;
    ~PrintDialogAnswer() {
        if (source_) g_source_remove(source_);
    }
    bool Answered() const { return answered_; }

private:
    static gboolean Poll(gpointer data) {
        auto* self = static_cast<PrintDialogAnswer*>(data);
        GList* windows = gtk_window_list_toplevels();
        GtkPrintUnixDialog* dialog = nullptr;
        for (GList* w = windows; w; w = w->next) {
            if (GTK_IS_PRINT_UNIX_DIALOG(w->data) && gtk_widget_get_visible(GTK_WIDGET(w->data)))
                dialog = GTK_PRINT_UNIX_DIALOG(w->data);
        }
        g_list_free(windows);
        if (!dialog) return G_SOURCE_CONTINUE;
        if (!self->confirm_) {
            gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_CANCEL);
            return self->Done();
        }
        if (!self->settingsGiven_) {
            GtkPrintSettings* settings = gtk_print_settings_new();
            gtk_print_settings_set_printer(settings, "Print to File");
            gtk_print_settings_set(settings, GTK_PRINT_SETTINGS_OUTPUT_FILE_FORMAT, "pdf");
            gchar* uri = g_filename_to_uri(self->path_.c_str(), nullptr, nullptr);
            gtk_print_settings_set(settings, GTK_PRINT_SETTINGS_OUTPUT_URI, uri);
            g_free(uri);
            gtk_print_unix_dialog_set_settings(dialog, settings);
            g_object_unref(settings);
            self->settingsGiven_ = true;
            return G_SOURCE_CONTINUE;
        }
        // The printer list loads in the background; answer once the file
        // printer is the one selected.
        GtkPrinter* printer = gtk_print_unix_dialog_get_selected_printer(dialog);
        if (!printer || !gtk_printer_is_virtual(printer)) return G_SOURCE_CONTINUE;
        gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_OK);
        return self->Done();
    }
    gboolean Done() {
        answered_ = true;
        source_ = 0;
        return G_SOURCE_REMOVE;
    }

    std::string path_;
    bool confirm_;
    bool settingsGiven_ = false;
    bool answered_ = false;
    guint source_ = 0;
};

}  // namespace

TEST_F(PrintPdf, PrintDialogPrintsBothPartsIntoTheChosenFile) {
    RQTarvikDocument document;
    FillPrintReport(*document.GetForm4Struct(), 31);
    RQReportPrinter printer(frame_);
    const std::string pdf = Path("printed.pdf");
    PrintDialogAnswer answer(pdf, true);
    EXPECT_TRUE(printer.Print(document));
    EXPECT_TRUE(answer.Answered());
    // The portrait job and the landscape job end up in the one file.
    ASSERT_EQ(PageCount(pdf), 7);
    const std::vector<PdfPage> pages = Pages(pdf, 7);
    for (int i = 0; i < 7; ++i) EXPECT_EQ(pages[i].Landscape(), i >= 5) << "page " << i + 1;
    EXPECT_TRUE(Contains(PageText(pdf, 7), "10030.25"));
    EXPECT_FALSE(fs::exists(pdf + ".part"));
}

TEST_F(PrintPdf, CancellingThePrintDialogPrintsNothing) {
    RQTarvikDocument document;
    FillPrintReport(*document.GetForm4Struct(), 2);
    RQReportPrinter printer(frame_);
    PrintDialogAnswer answer(Path("cancelled.pdf"), false);
    EXPECT_FALSE(printer.Print(document));
    EXPECT_TRUE(answer.Answered());
    EXPECT_TRUE(fs::is_empty(dir_));
}

TEST_F(PrintPdf, ThePrinterIsTheLibrarysPrintService) {
    {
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
    if (::testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();
    return RQGuiHarness::RunInEventLoop(argc, argv, [] { return RUN_ALL_TESTS(); });
}
