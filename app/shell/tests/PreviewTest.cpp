// The print preview on the real pages and the real web view: the command,
// the sheets of both parts with the report's values, zoom and sheets from
// the keyboard, Escape, and the PDF written from the preview's own button.
#include <gtk/gtk.h>
#include <gtk/gtkunixprint.h>
#include <wx/button.h>
#include <wx/menu.h>
#include <wx/toolbar.h>
#include <wx/uiaction.h>
#include <wx/webview.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <regex>
#include <sstream>
#include <utility>

#include "RQCommandIds.h"
#include "RQGuiHarness.h"
#include "RQHtmlView.h"
#include "RQPageView.h"
#include "RQSimulatedUser.h"
#include "ShellFixture.h"

namespace Id = RQCommandId;
using RQGuiHarness::PumpUntil;

namespace {

// Returns the command's standard output, or an empty string when popen fails; the deleter closes
// the pipe with pclose on every return.
std::string Run(const std::string& command) {
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    std::string out;
    if (!pipe) return out;
    char buffer[4096];
    for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe.get())) > 0;)
        out.append(buffer, n);
    return out;
}

// The orientations of the PDF's pages, in order: 'P' portrait, 'L' landscape.
std::string PdfOrientations(const std::string& pdf) {
    // Asking for pages 1 to 1000 gets the per-page size lines without first knowing the count. A
    // missing file gives empty output, since stderr is discarded, and so an empty string.
    const std::string info = Run("pdfinfo -f 1 -l 1000 '" + pdf + "' 2>/dev/null");
    static const std::regex size(R"(Page\s+\d+ size:\s+([\d.]+) x ([\d.]+))");
    std::string pages;
    for (auto it = std::sregex_iterator(info.begin(), info.end(), size);
         it != std::sregex_iterator(); ++it)
        pages += std::stod((*it)[1]) > std::stod((*it)[2]) ? 'L' : 'P';
    return pages;
}

// Only the window's direct children are searched; it returns the first button whose UTF-8 label
// matches, else nullptr.
wxButton* ButtonLabelled(wxWindow* window, const std::string& label) {
    for (wxWindow* child : window->GetChildren())
        if (auto* button = dynamic_cast<wxButton*>(child);
            button && button->GetLabel().utf8_string() == label)
            return button;
    return nullptr;
}

// Sends the button event straight to the button's handlers, so no focus or screen position is
// needed. The call returns only after the handlers finish, including any modal dialog they run.
void Press(wxButton* button) {
    wxCommandEvent click(wxEVT_BUTTON, button->GetId());
    click.SetEventObject(button);
    button->ProcessWindowEvent(click);
}

// Answers GTK's print dialog once it shows: cancelled, or printed into a PDF
// file at path by the file printer (the virtual printer that takes PDF,
// whatever its name in the user's language).
class PrintDialogAnswer {
public:
    // The 50 ms timeout starts at once, so the object must exist before the press that opens the
    // dialog; the dialog's modal loop runs the timeout.
    PrintDialogAnswer(std::string path, bool confirm) : path_(std::move(path)), confirm_(confirm) {
        source_ = g_timeout_add(50, &PrintDialogAnswer::Poll, this);
    }
    PrintDialogAnswer(const PrintDialogAnswer&) = delete;
    PrintDialogAnswer& operator=(const PrintDialogAnswer&) = delete;
    // Removing a still-pending source keeps Poll from running with a destroyed this when no dialog
    // came.
    ~PrintDialogAnswer() {
        if (source_) g_source_remove(source_);
    }
    // Since the constructor sets source_ to a timeout id, zero here means Answer has run.
    bool Answered() const { return source_ == 0; }

private:
    static gboolean Poll(gpointer data) {
        auto* self = static_cast<PrintDialogAnswer*>(data);
        GList* windows = gtk_window_list_toplevels();
        GtkDialog* dialog = nullptr;
        // Matching is by type name; when several are visible, the last one in the list is taken.
        for (GList* w = windows; w; w = w->next)
            if (g_str_equal(G_OBJECT_TYPE_NAME(w->data), "GtkPrintUnixDialog") &&
                gtk_widget_get_visible(GTK_WIDGET(w->data)))
                dialog = GTK_DIALOG(w->data);
        // Only the list is freed; the windows in it stay alive.
        g_list_free(windows);
        if (!dialog) return G_SOURCE_CONTINUE;
        if (!self->confirm_) return self->Answer(dialog, GTK_RESPONSE_CANCEL);
        if (self->printer_.empty()) {
            // The first answering pass enumerates printers synchronously; without a file printer,
            // it polls again.
            gtk_enumerate_printers(&PrintDialogAnswer::FindFilePrinter, self, nullptr, TRUE);
            if (self->printer_.empty()) return G_SOURCE_CONTINUE;
            // Hands the dialog settings with the found printer, PDF format and the output file
            // URI. It then returns to poll, because the printer is selected only once the dialog's
            // list has loaded.
            GtkPrintSettings* settings = gtk_print_settings_new();
            gtk_print_settings_set_printer(settings, self->printer_.c_str());
            gtk_print_settings_set(settings, GTK_PRINT_SETTINGS_OUTPUT_FILE_FORMAT, "pdf");
            gchar* uri = g_filename_to_uri(self->path_.c_str(), nullptr, nullptr);
            gtk_print_settings_set(settings, GTK_PRINT_SETTINGS_OUTPUT_URI, uri);
            g_free(uri);
            g_object_set(dialog, "print-settings", settings, nullptr);
            g_object_unref(settings);
            return G_SOURCE_CONTINUE;
        }
        // The printer list loads in the background: answer once the file
        // printer is the one selected.
        GtkPrinter* selected = nullptr;
        // g_object_get returns a reference to the printer, released just below.
        g_object_get(dialog, "selected-printer", &selected, nullptr);
        const bool ready = selected && self->printer_ == gtk_printer_get_name(selected);
        if (selected) g_object_unref(selected);
        return ready ? self->Answer(dialog, GTK_RESPONSE_OK) : G_SOURCE_CONTINUE;
    }
    static gboolean FindFilePrinter(GtkPrinter* printer, gpointer data) {
        // Returning FALSE continues the enumeration; TRUE stops it at the first virtual printer
        // that accepts PDF.
        if (!gtk_printer_is_virtual(printer) || !gtk_printer_accepts_pdf(printer)) return FALSE;
        static_cast<PrintDialogAnswer*>(data)->printer_ = gtk_printer_get_name(printer);
        return TRUE;
    }
    // The response ends the dialog's run. Zeroing source_ marks the answer and stops the
    // destructor from removing the source that G_SOURCE_REMOVE already ends.
    gboolean Answer(GtkDialog* dialog, int response) {
        gtk_dialog_response(dialog, response);
        source_ = 0;
        return G_SOURCE_REMOVE;
    }

    std::string path_;
    bool confirm_;
    std::string printer_;
    // Holds the timeout's id while polling, and 0 once answered.
    guint source_ = 0;
};

}  // namespace

class PreviewTest : public ShellTest {
protected:
    // The example report (with SKE rows, or with them dropped) as a file of
    // the test, open in the main window.
    void OpenExample(bool withSke) {
        // The example is read as it ships; without SKE rows, every line that starts with
        // "<F4DECODE" is dropped (rfind at position 0 tests the prefix).
        std::string text = ReadFile(Example("7701234567_2017_03.xml"));
        if (!withSke) {
            std::string kept;
            std::istringstream lines(text);
            for (std::string line; std::getline(lines, line);)
                if (line.rfind("<F4DECODE", 0) != 0) kept += line + "\n";
            text = kept;
        }
        // The file keeps the example's name, which the preview title and the proposed PDF name
        // "7701234567_2017_03.pdf" follow.
        const std::string path = TempPath("7701234567_2017_03.xml");
        std::ofstream(path, std::ios::binary) << text;
        ASSERT_TRUE(view_->OpenReportFile(wxString::FromUTF8(path)));
        // An ASSERT in this void helper only returns from it, so callers wrap it in
        // ASSERT_NO_FATAL_FAILURE.
        ASSERT_TRUE(view_->PagesReady());
    }

    // Runs the command and waits for the preview's page.
    RQDocumentWindow* ShowPreview() {
        EXPECT_TRUE(frame_->RunCommand(Id::PreviewReport));
        // Null when the command showed no preview; the page then gets up to 20 s to load and 5 s
        // to appear on screen.
        RQDocumentWindow* preview = view_->Preview();
        if (!preview) return nullptr;
        EXPECT_TRUE(preview->IsShown());
        EXPECT_TRUE(PumpUntil([&] { return preview->IsLoaded(); }, 20000));
        EXPECT_TRUE(PumpUntil([&] { return preview->IsShownOnScreen(); }, 5000));
        return preview;
    }

    std::string Eval(RQDocumentWindow* preview, const std::string& script) {
        std::string result;
        // Wrapping the script in String(...) returns every result as text, e.g. a count 5 as "5"
        // and a boolean as "true".
        EXPECT_TRUE(preview->RunScript("String(" + script + ")", &result)) << script;
        return result;
    }
    int Sheets(RQDocumentWindow* preview, const char* orientation) {
        // Counts the sheets that carry the orientation class; std::stoi throws if the script
        // returns no number.
        return std::stoi(Eval(preview, std::string("document.querySelectorAll('.rq-sheet.") +
                                           orientation + "').length"));
    }
    // The sheet at the top of the view (0-based).
    int CurrentSheet(RQDocumentWindow* preview) {
        // Takes the last sheet whose top is within 12 px of the view's top. The result is -1 while
        // the first sheet still sits below that, as at the start.
        return std::stoi(
            Eval(preview,
                 "(function () { var s = document.querySelectorAll('.rq-sheet'),"
                 " c = -1; for (var i = 0; i < s.length; ++i)"
                 " if (s[i].getBoundingClientRect().top <= 12) c = i; return c; })()"));
    }
};

TEST_F(PreviewTest, TheCommandSitsBeforePrintAndIsOnlyOfferedWithAReport) {
    wxMenuBar* bar = frame_->GetMenuBar();
    // The "Сервис" menu is found by its label; the preview item must sit directly before print.
    wxMenu* service = bar->GetMenu(size_t(bar->FindMenu(wxString::FromUTF8("Сервис"))));
    int preview = -1, print = -1;
    for (size_t i = 0; i < service->GetMenuItemCount(); ++i) {
        const int id = Id::FromWx(service->FindItemByPosition(i)->GetId());
        if (id == Id::PreviewReport) preview = static_cast<int>(i);
        if (id == Id::PrintReport) print = static_cast<int>(i);
    }
    ASSERT_GE(preview, 0);
    EXPECT_EQ(preview + 1, print);
    EXPECT_EQ(service->FindItemByPosition(preview)->GetItemLabelText().utf8_string(),
              "Предварительный просмотр");
    wxToolBar* tools = frame_->ToolBar();
    ASSERT_NE(tools->FindById(Id::ToWx(Id::ToolPreviewReport)), nullptr);
    EXPECT_EQ(tools->GetToolPos(Id::ToWx(Id::ToolPreviewReport)) + 1,
              tools->GetToolPos(Id::ToWx(Id::ToolPrintReport)));

    // Only the third flag changes, and it is what must enable or disable the preview tool and menu
    // item; UpdateWindowUI runs the update handlers before the check.
    for (bool print : {false, true}) {
        frame_->SetCommandState(true, true, print, true);
        frame_->UpdateWindowUI(wxUPDATE_UI_RECURSE);
        EXPECT_EQ(tools->GetToolEnabled(Id::ToWx(Id::ToolPreviewReport)), print);
        EXPECT_EQ(frame_->GetMenuBar()->IsEnabled(Id::ToWx(Id::PreviewReport)), print);
    }
    // Without a report the command shows nothing.
    frame_->RunCommand(Id::PreviewReport);
    EXPECT_EQ(view_->Preview(), nullptr);
}

TEST_F(PreviewTest, ShowsThePortraitFormAndTheLandscapeSkePagesAsSheetsWithTheValues) {
    ASSERT_NO_FATAL_FAILURE(OpenExample(true));
    RQDocumentWindow* preview = ShowPreview();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->GetTitle().utf8_string(),
              "Предварительный просмотр — 7701234567_2017_03.xml");
    EXPECT_GE(Sheets(preview, "portrait"), 5);
    EXPECT_EQ(Sheets(preview, "landscape"), 1);
    // Every page of the form is on a sheet of its own, as wide as it prints.
    EXPECT_EQ(Eval(preview, "document.querySelectorAll('.page').length"),
              Eval(preview, "document.querySelectorAll('.rq-sheet > .page:only-child').length"));
    // Counts sheets whose class disagrees with their drawn shape: a landscape sheet must be wider
    // than tall, a portrait one not.
    EXPECT_EQ(Eval(preview,
                   "Array.prototype.filter.call(document.querySelectorAll('.rq-sheet'),"
                   " function (s) { var r = s.getBoundingClientRect();"
                   " return s.classList.contains('landscape') != (r.width > r.height); }).length"),
              "0");
    // The report's values: its registration number on the title page, the
    // activity codes and wage funds of its SKE rows on the landscape sheet.
    EXPECT_NE(
        Eval(preview, "document.querySelector('.rq-sheet.portrait').innerText").find("7701234567"),
        std::string::npos);
    const std::string ske =
        Eval(preview, "document.querySelector('.rq-sheet.landscape').innerText");
    for (const char* value : {"01.11", "180000.00", "01.12", "120000.00"})
        EXPECT_NE(ske.find(value), std::string::npos) << value;
    RQSimulatedUser::Screenshot("print-preview");
}

TEST_F(PreviewTest, AsksAboutWrongCellsAsPrintDoesAndStopsAtAPageThatDoesNotAnswer) {
    ASSERT_NO_FATAL_FAILURE(OpenExample(true));
    // "12x" is not a valid cell value, so the command asks first; answering No must leave no
    // preview. The value is set back to "12" afterwards.
    ASSERT_TRUE(view_->Page(SlotTable6_7)->SetText("T1R3C2", "12x"));
    const std::string question =
        "Обнаружены недопустимые значения в ячейках, которые могут внести неточности в "
        "печатную форму.\nПродолжить печать формы?";
    {
        RQDialogScript script;
        script.Message(question, wxID_NO);
        EXPECT_TRUE(frame_->RunCommand(Id::PreviewReport));
        EXPECT_TRUE(script.Done());
        EXPECT_EQ(script.Captions(), std::vector<std::string>{"Предупреждение печати"});
        EXPECT_EQ(view_->Preview(), nullptr);
    }
    ASSERT_TRUE(view_->Page(SlotTable6_7)->SetText("T1R3C2", "12"));

    RQPageView* table34 = view_->Page(SlotTable8_9);
    // With JSON.stringify throwing, reading the page's values fails, so the command reports the
    // page as not answering and reloads it. The trailing "1" gives the script a value.
    ASSERT_TRUE(table34->RunScript("JSON.stringify = function () { throw new Error('broken'); }; 1",
                                   nullptr));
    {
        RQDialogScript script;
        script.Message(
            "Страница «Таб. 3,4» не отвечает. Она загружается заново с введенными значениями; "
            "повторите команду, когда страница будет готова. Отчет не изменен.");
        EXPECT_TRUE(frame_->RunCommand(Id::PreviewReport));
        EXPECT_TRUE(script.Done());
        EXPECT_EQ(script.Captions(), std::vector<std::string>{"Ошибка печати"});
        EXPECT_EQ(view_->Preview(), nullptr);
    }
    // The command only works again once the page has reloaded and restored its values, within the
    // page load timeout.
    ASSERT_TRUE(PumpUntil([&] { return table34->IsPageReady() && !table34->IsRestoring(); },
                          RQHtmlView::PageLoadTimeoutMs));
    // Back again, the page is read and the preview shows.
    EXPECT_NE(ShowPreview(), nullptr);
}

TEST_F(PreviewTest, AReportWithoutSkeRowsHasPortraitSheetsOnly) {
    ASSERT_NO_FATAL_FAILURE(OpenExample(false));
    RQDocumentWindow* preview = ShowPreview();
    ASSERT_NE(preview, nullptr);
    EXPECT_GE(Sheets(preview, "portrait"), 5);
    EXPECT_EQ(Sheets(preview, "landscape"), 0);
}

TEST_F(PreviewTest, KeysZoomTurnTheSheetsAndEscapeCloses) {
    ASSERT_NO_FATAL_FAILURE(OpenExample(true));
    RQDocumentWindow* preview = ShowPreview();
    ASSERT_NE(preview, nullptr);
    preview->Raise();
    preview->WebView()->SetFocus();
    Settle(300);
    wxUIActionSimulator sim;
    struct ZoomKey {
        int key;
        int percent;
    };
    // From 100 %, Ctrl+= goes to 110 and then 125, Ctrl+- goes back through 110 and 100 to 90, and
    // Ctrl+0 resets to 100. The web view's factor must follow, e.g. 125 → 1.25 within 0.01.
    for (const ZoomKey& step : {ZoomKey{'=', 110}, ZoomKey{'=', 125}, ZoomKey{'-', 110},
                                ZoomKey{'-', 100}, ZoomKey{'-', 90}, ZoomKey{'0', 100}}) {
        sim.Char(step.key, wxMOD_CONTROL);
        EXPECT_TRUE(PumpUntil([&] { return preview->ZoomPercent() == step.percent; }, 3000))
            << static_cast<char>(step.key) << " → " << preview->ZoomPercent();
        EXPECT_NEAR(preview->WebView()->GetZoomFactor(), step.percent / 100.0, 0.01);
    }

    // The first sheet below the margin above it.
    ASSERT_EQ(CurrentSheet(preview), -1);
    struct PageKey {
        int key;
        int sheet;
    };
    // Two PageDowns reach sheet 2, two PageUps return to 0, and a third PageUp stays at 0.
    for (const PageKey& step :
         {PageKey{WXK_PAGEDOWN, 1}, PageKey{WXK_PAGEDOWN, 2}, PageKey{WXK_PAGEUP, 1},
          PageKey{WXK_PAGEUP, 0}, PageKey{WXK_PAGEUP, 0}}) {
        sim.Char(step.key);
        EXPECT_TRUE(PumpUntil([&] { return CurrentSheet(preview) == step.sheet; }, 3000))
            << "sheet " << CurrentSheet(preview) << ", expected " << step.sheet;
    }
    // The last sheet is the landscape SKE page: at the top of the view, or
    // the document scrolled to its end when the window is taller than the
    // sheet (the window takes the screen's work area).
    for (int i = 0; i < 12; ++i) preview->NextPage();
    EXPECT_TRUE(PumpUntil(
        [&] {
            return Eval(preview,
                        "(function () { var s = document.querySelectorAll('.rq-sheet');"
                        " var e = document.scrollingElement;"
                        " return s[s.length - 1].getBoundingClientRect().top <= 12 ||"
                        " e.scrollTop + e.clientHeight >= e.scrollHeight - 1; })()") == "true";
        },
        3000));
    RQSimulatedUser::Screenshot("print-preview-ske");
    // Two zoom-out steps come before the second screenshot, and the zoom is reset after it.
    preview->ZoomOut();
    preview->ZoomOut();
    Settle(300);
    RQSimulatedUser::Screenshot("print-preview-ske-75");
    preview->ResetZoom();

    // Escape only hides the window: the next command must return the same pointer, scrolled back
    // to the start.
    sim.Char(WXK_ESCAPE);
    EXPECT_TRUE(PumpUntil([&] { return !preview->IsShown(); }, 3000));
    // The next command shows the same window again, at the first sheet.
    EXPECT_EQ(ShowPreview(), preview);
    EXPECT_TRUE(preview->IsShown());
    EXPECT_EQ(CurrentSheet(preview), -1);
}

TEST_F(PreviewTest, TheKeyboardReachesEveryButtonInTheOrderOfTheBar) {
    ASSERT_NO_FATAL_FAILURE(OpenExample(true));
    RQDocumentWindow* preview = ShowPreview();
    ASSERT_NE(preview, nullptr);
    preview->Raise();
    // Focus starts on "Печать…"; each of the seven Tabs waits up to 2 s for focus to move.
    wxButton* first = ButtonLabelled(preview, "Печать…");
    ASSERT_NE(first, nullptr);
    first->SetFocus();
    ASSERT_TRUE(PumpUntil([&] { return wxWindow::FindFocus() == first; }, 3000));
    wxUIActionSimulator sim;
    std::vector<std::string> reached{first->GetLabel().utf8_string()};
    for (int i = 0; i < 7; ++i) {
        wxWindow* before = wxWindow::FindFocus();
        sim.Char(WXK_TAB);
        // The wait's result is not checked: if focus stays put, its label is recorded again and
        // the list comparison fails. With no focus, an empty label is recorded.
        PumpUntil([&] { return wxWindow::FindFocus() != before; }, 2000);
        wxWindow* focus = wxWindow::FindFocus();
        reached.push_back(focus ? focus->GetLabel().utf8_string() : "");
    }
    EXPECT_EQ(reached, (std::vector<std::string>{"Печать…", "Сохранить в PDF…", " − ", " + ",
                                                 "Масштаб 100 %", "Предыдущая страница",
                                                 "Следующая страница", "Закрыть"}));
}

TEST_F(PreviewTest, ThePdfButtonWritesTheSheetsShownPortraitThenLandscape) {
    for (bool withSke : {true, false}) {
        SCOPED_TRACE(withSke ? "with SKE rows" : "without SKE rows");
        ASSERT_NO_FATAL_FAILURE(OpenExample(withSke));
        RQDocumentWindow* preview = ShowPreview();
        ASSERT_NE(preview, nullptr);
        // Builds the expected page string from the sheets shown, e.g. five portrait and one
        // landscape sheets give "PPPPPL".
        const std::string shown = std::string(Sheets(preview, "portrait"), 'P') +
                                  std::string(Sheets(preview, "landscape"), 'L');
        wxButton* pdf = ButtonLabelled(preview, "Сохранить в PDF…");
        ASSERT_NE(pdf, nullptr);
        ASSERT_NE(ButtonLabelled(preview, "Печать…"), nullptr);

        const std::string target = TempPath(withSke ? "with.pdf" : "without.pdf");
        {
            // The dialog script answers the save dialog with target and records the name proposed,
            // which must be the report's name with ".pdf".
            RQDialogScript script;
            script.File(target);
            Press(pdf);
            EXPECT_TRUE(script.Done());
            EXPECT_EQ(script.ProposedNames(), std::vector<std::string>{"7701234567_2017_03.pdf"});
        }
        // The file must hold the same pages as the sheets shown, portrait ones first.
        EXPECT_EQ(PdfOrientations(target), shown);
        // The preview stays open after it has written the file.
        EXPECT_EQ(view_->Preview(), preview);
    }
}

TEST_F(PreviewTest, ThePrintButtonPrintsTheSheetsShownThroughThePrintDialog) {
    ASSERT_NO_FATAL_FAILURE(OpenExample(true));
    RQDocumentWindow* preview = ShowPreview();
    ASSERT_NE(preview, nullptr);
    const std::string shown = std::string(Sheets(preview, "portrait"), 'P') +
                              std::string(Sheets(preview, "landscape"), 'L');
    wxButton* print = ButtonLabelled(preview, "Печать…");
    ASSERT_NE(print, nullptr);
    // Cancel runs first; "cancelled.pdf" is then never written, so PdfOrientations returns "".
    for (bool confirm : {false, true}) {
        SCOPED_TRACE(confirm ? "printed to a file" : "cancelled");
        const std::string target = TempPath(confirm ? "printed.pdf" : "cancelled.pdf");
        // Created before Press, which returns only after the modal dialog is answered; Answered is
        // checked afterwards.
        PrintDialogAnswer answer(target, confirm);
        Press(print);
        EXPECT_TRUE(answer.Answered());
        EXPECT_EQ(PdfOrientations(target), confirm ? shown : "");
        EXPECT_FALSE(view_->IsBusy());
    }
}
