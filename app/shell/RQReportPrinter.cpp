#include "RQReportPrinter.h"

#include <gtk/gtk.h>
#include <stdlib.h>
#include <wx/utils.h>
#include <wx/window.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

#include "RQFilePrinter.h"
#include "RQMessage.h"
#include "RQPdfJoin.h"
#include "RQWebPrintJob.h"

namespace {

namespace fs = std::filesystem;

constexpr int kLoadTimeoutMs = 30000;
constexpr int kPrintTimeoutMs = 120000;
constexpr int kPrinterListTimeoutMs = 10000;
// The start of every page element of the print form.
constexpr std::string_view kPageMark = "<div class=\"page ";
const char* const kNoTemplate = "Не удалось загрузить шаблон печати";
const char* const kNoPages = "Не удалось подготовить страницы для печати.";
const char* const kNoFilePrinter = "Не удалось найти печать в файл PDF.";
const char* const kNotPrinted = "Не удалось напечатать отчет.";

struct ObjectUnref {
    void operator()(gpointer object) const { g_object_unref(object); }
};
using PageSetupPtr = std::unique_ptr<GtkPageSetup, ObjectUnref>;
using SettingsPtr = std::unique_ptr<GtkPrintSettings, ObjectUnref>;

// An A4 page in the orientation. A portrait page has the margins of the
// print settings: the top and left margins of the content rectangle, the
// same again at the bottom and the right. A landscape page has none: WebKit
// places a landscape page's content against the sheet's right edge, past
// the right margin, so the landscape pages of the form carry their margins
// in their own markup.
PageSetupPtr MakePageSetup(const RQPrintSettings& settings, bool landscape) {
    PageSetupPtr setup(gtk_page_setup_new());
    GtkPaperSize* a4 = gtk_paper_size_new(GTK_PAPER_NAME_A4);
    gtk_page_setup_set_paper_size(setup.get(), a4);
    gtk_paper_size_free(a4);
    gtk_page_setup_set_orientation(
        setup.get(), landscape ? GTK_PAGE_ORIENTATION_LANDSCAPE : GTK_PAGE_ORIENTATION_PORTRAIT);
    const double top = landscape ? 0.0 : settings.ContentTop;
    const double left = landscape ? 0.0 : settings.ContentLeft;
    gtk_page_setup_set_top_margin(setup.get(), top, GTK_UNIT_INCH);
    gtk_page_setup_set_bottom_margin(setup.get(), top, GTK_UNIT_INCH);
    gtk_page_setup_set_left_margin(setup.get(), left, GTK_UNIT_INCH);
    gtk_page_setup_set_right_margin(setup.get(), left, GTK_UNIT_INCH);
    return setup;
}

// Print settings that write a PDF file at path with the file printer.
SettingsPtr PdfFileSettings(const std::string& printer, const std::string& path, bool landscape) {
    SettingsPtr settings(gtk_print_settings_new());
    gtk_print_settings_set_printer(settings.get(), printer.c_str());
    gtk_print_settings_set(settings.get(), GTK_PRINT_SETTINGS_OUTPUT_FILE_FORMAT, "pdf");
    gchar* uri = g_filename_to_uri(path.c_str(), nullptr, nullptr);
    gtk_print_settings_set(settings.get(), GTK_PRINT_SETTINGS_OUTPUT_URI, uri);
    g_free(uri);
    gtk_print_settings_set_orientation(
        settings.get(), landscape ? GTK_PAGE_ORIENTATION_LANDSCAPE : GTK_PAGE_ORIENTATION_PORTRAIT);
    return settings;
}

// The parts of a report's form, made from a copy of the document (making
// the form stores the page count into the record).
bool MakeParts(const RQTarvikDocument& document, std::string& portrait, std::string& landscape) {
    RQTarvikDocument copy(document);
    auto part = [&copy](RQTarvikDocument::PRINT_PART which, std::string& html) {
        char* text = nullptr;
        int length = 0;
        if (copy.GetPrintHtml(which, text, length) != 0) return false;
        html.assign(text, static_cast<std::size_t>(length));
        Form4Document_Delete(text);
        return true;
    };
    landscape.clear();
    return part(RQTarvikDocument::PRINT_PORTRAIT, portrait) &&
           (!copy.HasLandscapePages() || part(RQTarvikDocument::PRINT_LANDSCAPE, landscape));
}

// A folder of its own for the temporary files of one job, removed with them.
class TempFolder {
public:
    TempFolder() {
        const char* tmp = getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/tarvik-print-XXXXXX";
        if (mkdtemp(pattern.data())) path_ = pattern;
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    ~TempFolder() {
        std::error_code ec;
        if (!path_.empty()) fs::remove_all(path_, ec);
    }
    bool Exists() const { return !path_.empty(); }
    std::string operator/(const char* name) const { return (path_ / name).string(); }

private:
    fs::path path_;
};

// Registers a print service for the life of the object, then restores the
// previous one.
class ScopedService {
public:
    explicit ScopedService(RQPrintService* service) : previous_(GetPrintService()) {
        SetPrintService(service);
    }
    ScopedService(const ScopedService&) = delete;
    ScopedService& operator=(const ScopedService&) = delete;
    ~ScopedService() { SetPrintService(previous_); }

private:
    RQPrintService* previous_;
};

// The pages of one part of the form: each is a page element of its own.
int PartPages(const std::string& html) {
    int pages = 0;
    for (std::size_t at = html.find(kPageMark); at != std::string::npos;
         at = html.find(kPageMark, at + 1))
        ++pages;
    return pages;
}

// The pages of a part that the ranges the user chose hold, as ranges of the
// part's own pages: the part holds the form's pages first to first + count
// - 1 (counted from 0). Empty when the ranges hold none of them.
std::vector<GtkPageRange> PartRanges(const std::vector<GtkPageRange>& ranges, int first,
                                     int count) {
    std::vector<GtkPageRange> part;
    for (const GtkPageRange& range : ranges) {
        const int start = std::max(range.start, first);
        const int end = std::min(range.end, first + count - 1);
        if (start <= end) part.push_back({start - first, end - first});
    }
    return part;
}

GtkWindow* ToplevelOf(wxWindow* window) {
    if (!window) return nullptr;
    GtkWidget* toplevel = gtk_widget_get_toplevel(window->GetHandle());
    return GTK_IS_WINDOW(toplevel) ? GTK_WINDOW(toplevel) : nullptr;
}

}  // namespace

RQReportPrinter::RQReportPrinter(wxWindow* parent) : parent_(parent) {}

void RQReportPrinter::Prepare() {
    if (!portraitJob_) portraitJob_ = std::make_unique<RQWebPrintJob>();
    if (!landscapeJob_) landscapeJob_ = std::make_unique<RQWebPrintJob>();
}

RQReportPrinter::~RQReportPrinter() {
    if (GetPrintService() == this) SetPrintService(nullptr);
    if (lastSettings_) g_object_unref(lastSettings_);
}

bool RQReportPrinter::Print(const RQTarvikDocument& document) {
    printed_ = false;
    RQTarvikDocument copy(document);
    ScopedService service(this);
    copy.PrintReport(false, true);
    return printed_;
}

void RQReportPrinter::PrintPages(const RQPrintSettings& settings, const std::string& portraitHtml,
                                 const std::string& landscapeHtml) {
    printed_ = false;
    bool loaded;
    {
        wxBusyCursor busy;
        loaded = LoadParts(portraitHtml, landscapeHtml);
    }
    if (!loaded) {
        ShowFailure(kNoPages, "");
        return;
    }
    RQWebPrintJob& portrait = *portraitJob_;
    RQWebPrintJob* landscape = landscapeHtml.empty() ? nullptr : landscapeJob_.get();
    const PageSetupPtr portraitSetup = MakePageSetup(settings, false);
    const PageSetupPtr landscapeSetup = MakePageSetup(settings, true);
    SettingsPtr start(lastSettings_ ? gtk_print_settings_copy(lastSettings_)
                                    : gtk_print_settings_new());
    gtk_print_settings_set_orientation(start.get(), GTK_PAGE_ORIENTATION_PORTRAIT);
    std::string error;
    GtkPrintSettings* chosenRaw = nullptr;
    RQWebPrintJob::Result result;
    if (settings.Prompt) {
        result = portrait.PrintWithDialog(ToplevelOf(parent_), start.get(), portraitSetup.get(),
                                          kPrintTimeoutMs, &chosenRaw, &error);
    } else {
        result = portrait.Print(start.get(), portraitSetup.get(), kPrintTimeoutMs, &error)
                     ? RQWebPrintJob::Result::Printed
                     : RQWebPrintJob::Result::Failed;
        chosenRaw = GTK_PRINT_SETTINGS(g_object_ref(start.get()));
    }
    SettingsPtr chosen(chosenRaw);
    if (result == RQWebPrintJob::Result::Cancelled) return;
    // A chosen page range is a range of the whole form: the landscape pages
    // follow the portrait pages in its numbering. The portrait job fails on
    // a range that holds none of its pages.
    const bool ranged =
        chosen && gtk_print_settings_get_print_pages(chosen.get()) == GTK_PRINT_PAGES_RANGES;
    std::vector<GtkPageRange> chosenRanges;
    if (ranged) {
        gint count = 0;
        GtkPageRange* ranges = gtk_print_settings_get_page_ranges(chosen.get(), &count);
        if (ranges) chosenRanges.assign(ranges, ranges + count);
        g_free(ranges);
    }
    const int portraitPages = PartPages(portraitHtml);
    const bool portraitHeld = !ranged || !PartRanges(chosenRanges, 0, portraitPages).empty();
    if (!chosen || (result == RQWebPrintJob::Result::Failed && portraitHeld)) {
        ShowFailure(kNotPrinted, error);
        return;
    }
    if (lastSettings_) g_object_unref(lastSettings_);
    lastSettings_ = gtk_print_settings_copy(chosen.get());
    printed_ = portraitHeld;
    if (!landscape) return;

    SettingsPtr second(gtk_print_settings_copy(chosen.get()));
    if (ranged) {
        std::vector<GtkPageRange> part =
            PartRanges(chosenRanges, portraitPages, PartPages(landscapeHtml));
        if (part.empty()) return;
        gtk_print_settings_set_page_ranges(second.get(), part.data(),
                                           static_cast<gint>(part.size()));
    } else if (gtk_print_settings_get_print_pages(chosen.get()) != GTK_PRINT_PAGES_ALL) {
        // The current page is a portrait page.
        return;
    }
    gtk_print_settings_set_orientation(second.get(), GTK_PAGE_ORIENTATION_LANDSCAPE);
    const char* uri = gtk_print_settings_get(chosen.get(), GTK_PRINT_SETTINGS_OUTPUT_URI);
    const char* format =
        gtk_print_settings_get(chosen.get(), GTK_PRINT_SETTINGS_OUTPUT_FILE_FORMAT);
    gchar* firstFile = uri ? g_filename_from_uri(uri, nullptr, nullptr) : nullptr;
    const std::string firstPath = firstFile ? firstFile : "";
    g_free(firstFile);
    TempFolder folder;
    if (!firstPath.empty()) {
        // Printed to a file: the landscape pages go into a file of their own
        // and, for a PDF, are then joined to the portrait pages (when the
        // range held any).
        const bool pdf = !format || g_strcmp0(format, "pdf") == 0;
        std::string target = firstPath + "-СКЕ" + (format ? std::string(".") + format : "");
        if (pdf && folder.Exists()) target = folder / "landscape.pdf";
        gchar* targetUri = g_filename_to_uri(target.c_str(), nullptr, nullptr);
        gtk_print_settings_set(second.get(), GTK_PRINT_SETTINGS_OUTPUT_URI, targetUri);
        // Without the format named the file printer writes blank pages.
        if (pdf) gtk_print_settings_set(second.get(), GTK_PRINT_SETTINGS_OUTPUT_FILE_FORMAT, "pdf");
        g_free(targetUri);
        if (!landscape->Print(second.get(), landscapeSetup.get(), kPrintTimeoutMs, &error)) {
            ShowFailure(kNotPrinted, error);
            return;
        }
        printed_ = true;
        if (!pdf || !folder.Exists()) return;
        std::vector<std::string> inputs{target};
        if (portraitHeld) inputs.insert(inputs.begin(), firstPath);
        std::string detail;
        if (!tarvik::print::JoinPdfFiles(inputs, firstPath, &error, &detail))
            ShowFailure(error, detail);
        return;
    }
    if (landscape->Print(second.get(), landscapeSetup.get(), kPrintTimeoutMs, &error))
        printed_ = true;
    else
        ShowFailure(kNotPrinted, error);
}

bool RQReportPrinter::LoadParts(const std::string& portraitHtml, const std::string& landscapeHtml,
                                const std::string& lastHtml) {
    // Each part has a view of its own, all loaded before the first job
    // starts (a view loaded anew between two jobs may print blank); the
    // views stay for the next command.
    auto load = [](std::unique_ptr<RQWebPrintJob>& job, const std::string& html) {
        if (!job) job = std::make_unique<RQWebPrintJob>();
        return job->Load(html, kLoadTimeoutMs);
    };
    return load(portraitJob_, portraitHtml) &&
           (landscapeHtml.empty() || load(landscapeJob_, landscapeHtml)) &&
           (lastHtml.empty() || load(lastJob_, lastHtml));
}

// The library's failures are print failures: the program's caption for them.
void RQReportPrinter::ShowPrintError(const char* text, const char*) {
    ShowFailure(text, std::string());
}

void RQReportPrinter::ShowFailure(const std::string& text, const std::string& detail) {
    RQMessage::Show(parent_, RQText::U8(text), RQCaption::Print, wxOK | wxICON_WARNING,
                    RQText::U8(detail));
}

bool RQReportPrinter::PrintPage(const std::string& html) {
    printed_ = false;
    RQPrintSettings settings;
    settings.Prompt = true;
    PrintPages(settings, html, std::string());
    return printed_;
}

bool RQReportPrinter::SavePageAsPdf(const std::string& html, const std::string& path,
                                    std::string* error) {
    wxBusyCursor busy;
    errorDetail_.clear();
    return SavePartsAsPdf(html, std::string(), path, error);
}

bool RQReportPrinter::SaveAsPdf(const RQTarvikDocument& document, const std::string& path,
                                std::string* error, const RQChangeListPage* changes) {
    wxBusyCursor busy;
    errorDetail_.clear();
    std::string portraitHtml, landscapeHtml, lastHtml;
    if (!MakeParts(document, portraitHtml, landscapeHtml)) {
        if (error) *error = kNoTemplate;
        return false;
    }
    // The page of changes last: on the portrait sheets when they are the
    // last ones, otherwise a part of its own after the landscape pages.
    if (changes && landscapeHtml.empty())
        AddChangeListPage(portraitHtml, changes->changes, changes->comparedWith);
    else if (changes)
        lastHtml = ChangeListPrintHtml(portraitHtml, changes->changes, changes->comparedWith);
    return SavePartsAsPdf(portraitHtml, landscapeHtml, path, error, lastHtml);
}

bool RQReportPrinter::SavePartsAsPdf(const std::string& portraitHtml,
                                     const std::string& landscapeHtml, const std::string& path,
                                     std::string* error, const std::string& lastHtml) {
    auto fail = [this, error](const char* text, const std::string& detail) {
        if (error) *error = text;
        errorDetail_ = detail;
        return false;
    };
    std::string reason;
    const std::string printer = tarvik::print::FilePrinterName(kPrinterListTimeoutMs, &reason);
    if (printer.empty()) return fail(kNoFilePrinter, reason);
    TempFolder folder;
    if (!folder.Exists() || !LoadParts(portraitHtml, landscapeHtml, lastHtml))
        return fail(kNoPages, "");
    const RQPrintSettings settings;
    RQWebPrintJob& portrait = *portraitJob_;
    RQWebPrintJob* landscape = landscapeHtml.empty() ? nullptr : landscapeJob_.get();
    std::vector<std::string> parts{folder / "portrait.pdf"};
    bool ok = portrait.Print(PdfFileSettings(printer, parts[0], false).get(),
                             MakePageSetup(settings, false).get(), kPrintTimeoutMs, &reason);
    if (ok && landscape) {
        parts.push_back(folder / "landscape.pdf");
        ok = landscape->Print(PdfFileSettings(printer, parts[1], true).get(),
                              MakePageSetup(settings, true).get(), kPrintTimeoutMs, &reason);
    }
    if (ok && !lastHtml.empty()) {
        parts.push_back(folder / "last.pdf");
        ok = lastJob_->Print(PdfFileSettings(printer, parts.back(), false).get(),
                             MakePageSetup(settings, false).get(), kPrintTimeoutMs, &reason);
    }
    if (!ok) return fail(kNoPages, reason);
    return tarvik::print::JoinPdfFiles(parts, path, error, &errorDetail_);
}
