// RQReportPrinter: the print form of a report on paper or in one PDF file.
//
// The library makes the form (RQTarvikDocument::GetPrintHtml) in two parts:
// the portrait pages (title page, tables 1, 1.1, 2, 3 and 4, 5) and, when
// the report has SKE rows with an activity code, the landscape pages of the
// SKE breakdown. A WebKit print job takes one page orientation, so each part
// is a job of its own, both laid out in off-screen web views before the
// first job starts. Pages are A4 with the margins of RQPrintSettings.
//
//   Print      the GTK print dialog (printers through CUPS, page ranges,
//              copies, "Печать в файл") for the portrait part; the landscape
//              part follows as a second job with the settings the user chose
//              and a landscape page setup. A page range the user chose
//              counts the pages of the whole form, the landscape pages after
//              the portrait ones: each part prints the pages of the range it
//              holds. With "Печать в файл" to a PDF both parts end up in the
//              chosen file.
//   SaveAsPdf  no dialog: both parts are printed with GTK's file printer
//              (found by its backend: its name is in the program's language)
//              to temporary PDF files and joined into one file (written
//              beside it and renamed over it, so a failure leaves an
//              existing file untouched). The page "Перечень изменений",
//              when asked for, comes last: on the portrait part's last
//              sheets, or after the landscape pages as a third portrait part
//              in a view of its own.
//
// The printer is also the library's print service: the program creates one
// with its main window and registers it at start,
//     SetPrintService(&printer);
// so that RQTarvikDocument::PrintReport prints through it. The destructor
// unregisters it. Failures are shown as warnings under "Ошибка печати"
// (Print, PrintPages, the library's ShowPrintError) or returned as a Russian
// sentence (SaveAsPdf, the detail in LastErrorDetail); nothing is printed or
// written then, and nothing crashes.
//
// Shell wiring: "Печать" of the menu and the toolbar → the view collects and
// recalculates the report, then RQTarvikDocument::PrintReport, which makes
// the form and prints it through PrintPages of the registered printer;
// "Печать…" of the preview window → Print(document) of the report the
// preview shows. "Сохранить в PDF…" (menu and preview) → the program's file
// chooser (RQFileChooser: the name proposed after the report, ".pdf" added
// to a name typed without an extension, its own question before replacing a
// file), then SaveAsPdf(document, path, &error), showing error under "Ошибка
// печати" when it returns false, with LastErrorDetail() as the extended
// text.
#pragma once

#include <memory>
#include <string>

#include "RQChangeListPage.h"
#include "TarvikDocument.h"

class wxWindow;
class RQWebPrintJob;
typedef struct _GtkPrintSettings GtkPrintSettings;

class RQReportPrinter : public RQPrintService {
public:
    // parent: the window the print dialog and the messages belong to.
    explicit RQReportPrinter(wxWindow* parent);
    RQReportPrinter(const RQReportPrinter&) = delete;
    RQReportPrinter& operator=(const RQReportPrinter&) = delete;
    ~RQReportPrinter() override;

    // Prints the report's form through the print dialog. True when pages
    // went to the printer; false when the user cancelled or printing failed
    // (the failure was shown). The document itself is not changed.
    bool Print(const RQTarvikDocument& document);

    // Writes the report's form into the PDF file at path: the portrait pages,
    // then the landscape SKE pages, then the page of changes when one is
    // given. False with a Russian reason in error (when given) when the form
    // cannot be made or the file not written.
    bool SaveAsPdf(const RQTarvikDocument& document, const std::string& path, std::string* error,
                   const RQChangeListPage* changes = nullptr);

    // A page of the program's own in portrait (the check protocol), HTML
    // in UTF-8: printed through the print dialog as the form is, or written
    // into a PDF file as SaveAsPdf writes the form.
    bool PrintPage(const std::string& html);
    bool SavePageAsPdf(const std::string& html, const std::string& path, std::string* error);

    // Starts the two web views the parts are laid out in (each runs a web
    // process of its own), so that the first command does not wait for
    // them. Optional: the views also start on first use, and stay.
    void Prepare();

    // RQPrintService.
    void PrintPages(const RQPrintSettings& settings, const std::string& portraitHtml,
                    const std::string& landscapeHtml) override;
    void ShowPrintError(const char* text, const char* caption) override;

    // The library's or the toolkit's detail of the last failed SaveAsPdf
    // (may be empty): the extended text under its Russian sentence.
    const std::string& LastErrorDetail() const { return errorDetail_; }

private:
    // A failure under "Ошибка печати": the Russian sentence, the detail as
    // the extended text.
    void ShowFailure(const std::string& text, const std::string& detail);
    // The parts in their views; lastHtml (may be empty) a portrait part
    // after the landscape one.
    bool LoadParts(const std::string& portraitHtml, const std::string& landscapeHtml,
                   const std::string& lastHtml = {});
    bool SavePartsAsPdf(const std::string& portraitHtml, const std::string& landscapeHtml,
                        const std::string& path, std::string* error,
                        const std::string& lastHtml = {});

    wxWindow* parent_;
    std::unique_ptr<RQWebPrintJob> portraitJob_;
    std::unique_ptr<RQWebPrintJob> landscapeJob_;
    // The page of changes after the landscape pages; made on first use.
    std::unique_ptr<RQWebPrintJob> lastJob_;
    bool printed_ = false;
    std::string errorDetail_;
    // The settings the user chose last, the next dialog's start.
    GtkPrintSettings* lastSettings_ = nullptr;
};
