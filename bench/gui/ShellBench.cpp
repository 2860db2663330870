// The program as a user meets it: from starting the process to the start
// dialog on the screen, or with a report's file to the window naming it (and
// the memory it then takes); from opening a typical report to every tab filled;
// from the check command to its findings in the list; from the command
// "Создать на основе предыдущего отчета…" to the new report shown; from
// "Сохранить" to the file written; from "Создать уточненный расчет…" to the
// correction shown with its changes, and the list of changes of a report of
// 10 000 SKE rows.
// clang-format off
// Before the X headers, whose macros (Status, None) its names must not meet.
#include "RQPageView.h"
// clang-format on

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <benchmark/benchmark.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <wx/app.h>
#include <wx/fileconf.h>
#include <wx/filedlg.h>
#include <wx/modalhook.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "AnswerOk.h"
#include "CMainFrame.h"
#include "CTarvikView.h"
#include "FilledReport.h"
#include "ProcessTree.h"
#include "RQChangesPane.h"
#include "RQCorrection.h"
#include "RQCreateForm4Dlg.h"
#include "RQFindingsModel.h"
#include "RQGuiHarness.h"
#include "RQListCtrl.h"
#include "RQRecoveryKeeper.h"
#include "RQSettings.h"
#include "StepTiming.h"

extern char** environ;

namespace {

std::string programPath;
const std::string kExample = std::string(TARVIK_SOURCE_DIR) + "/examples/7701234567_2017_03.xml";

// Whether a viewable window of the X server's tree is titled title.
bool WindowShown(Display* display, Window window, Atom netName, Atom utf8, const char* title) {
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable) {
        Atom type;
        int format;
        unsigned long count, after;
        unsigned char* value = nullptr;
        if (XGetWindowProperty(display, window, netName, 0, 256, False, utf8, &type, &format,
                               &count, &after, &value) == Success &&
            value) {
            bool same = std::strcmp(reinterpret_cast<char*>(value), title) == 0;
            XFree(value);
            if (same) return true;
        }
    }
    Window root, parent, *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, window, &root, &parent, &children, &count)) return false;
    bool found = false;
    for (unsigned int i = 0; i < count && !found; ++i)
        found = WindowShown(display, children[i], netName, utf8, title);
    if (children) XFree(children);
    return found;
}

// The X server's screen as a user watches it: windows by their titles, keys
// typed through the test extension.
class Screen {
public:
    Screen() : display_(XOpenDisplay(nullptr)) {
        if (!display_) return;
        netName_ = XInternAtom(display_, "_NET_WM_NAME", False);
        utf8_ = XInternAtom(display_, "UTF8_STRING", False);
    }
    ~Screen() {
        if (display_) XCloseDisplay(display_);
    }
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;
    explicit operator bool() const { return display_ != nullptr; }

    // Waits until a viewable window is titled title; false after 20 s.
    bool WaitForWindow(const std::string& title) const {
        const auto start = std::chrono::steady_clock::now();
        while (std::chrono::steady_clock::now() - start < std::chrono::seconds(20)) {
            if (WindowShown(display_, DefaultRootWindow(display_), netName_, utf8_, title.c_str()))
                return true;
            usleep(2000);
        }
        return false;
    }
    void Press(KeySym key) const {
        const KeyCode code = XKeysymToKeycode(display_, key);
        XTestFakeKeyEvent(display_, code, True, 0);
        XTestFakeKeyEvent(display_, code, False, 0);
        XFlush(display_);
    }

private:
    Display* display_;
    Atom netName_ = 0, utf8_ = 0;
};

// The program started as a new process with its arguments, its settings in
// a folder of the benchmark's; 0 when it did not start.
pid_t StartProgram(std::vector<std::string> arguments) {
    std::string config = std::filesystem::temp_directory_path() / "tarvik-bench-config";
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    arguments.insert(arguments.begin(), programPath);
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, programPath.c_str(), nullptr, nullptr, argv.data(), environ) != 0)
        return 0;
    return pid;
}

void EndProgram(pid_t pid) {
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
}

// A new process of the program with its arguments, until a window titled
// title is on the screen. Counters: what the program and its web processes
// hold together once the report has settled (proportional set size, after
// settleMs), and how many web processes it runs.
void StartToWindow(benchmark::State& state, const std::vector<std::string>& arguments,
                   const std::string& title, int settleMs) {
    Screen screen;
    if (!screen) return state.SkipWithError("no display");
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const pid_t pid = StartProgram(arguments);
        if (!pid) return state.SkipWithError("the program did not start");
        const bool shown = screen.WaitForWindow(title);
        const auto elapsed = std::chrono::steady_clock::now() - start;
        if (shown && settleMs > 0) {
            usleep(settleMs * 1000);
            state.counters["total_MB"] = ProcessTreeMegabytes(pid);
            state.counters["web_processes"] = WebProcessCount(pid);
        }
        EndProgram(pid);
        if (!shown) return state.SkipWithError("the window did not appear");
        state.SetIterationTime(std::chrono::duration<double>(elapsed).count());
    }
}

// A new process of the program, until the start dialog is on the screen.
void StartToStartDialog(benchmark::State& state) {
    StartToWindow(state, {}, "Начало работы", 0);
}

// "tarvik ФАЙЛ.xml", as the file manager's "Открыть с помощью" runs it:
// until the main window names the file; the memory once its tabs are filled.
void CommandLineToTitle(benchmark::State& state) {
    StartToWindow(state, {kExample}, "7701234567_2017_03.xml — Tarvik", 5000);
}

// The start dialog's "Открыть отчет" chosen with the keyboard the moment the
// dialog is on the screen, while the pages are still being made: from the
// keys to the file chooser on the screen.
void StartDialogOpenAtOnce(benchmark::State& state) {
    Screen screen;
    if (!screen) return state.SkipWithError("no display");
    for (auto _ : state) {
        const pid_t pid = StartProgram({});
        if (!pid) return state.SkipWithError("the program did not start");
        bool shown = screen.WaitForWindow("Начало работы");
        // The first link has the focus; "Открыть отчет" is the third.
        const auto keys = std::chrono::steady_clock::now();
        if (shown) {
            for (KeySym key : {XK_Tab, XK_Tab, XK_Return}) screen.Press(key);
            shown = screen.WaitForWindow("Открыть");
        }
        const auto elapsed = std::chrono::steady_clock::now() - keys;
        EndProgram(pid);
        if (!shown) return state.SkipWithError("the file chooser did not appear");
        state.SetIterationTime(std::chrono::duration<double>(elapsed).count());
    }
}

// Answers the dialogs of the next period's report as a user who takes the
// example's file and the requisites as offered. GTK's chooser selects the
// file only once it has read the folder, a wait of the dialog that is no
// part of the command: it is counted in chooserWait.
class AnswerNextReport : public wxModalDialogHook {
public:
    AnswerNextReport() { Register(); }
    ~AnswerNextReport() override { Unregister(); }

    std::chrono::steady_clock::duration chooserWait{};

protected:
    int Enter(wxDialog* dialog) override {
        if (auto* file = dynamic_cast<wxFileDialog*>(dialog)) {
            const auto start = std::chrono::steady_clock::now();
            const wxString path = wxString::FromUTF8(kExample);
            file->SetPath(path);
            RQGuiHarness::PumpUntil([&] { return file->GetPath() == path; }, 3000);
            chooserWait += std::chrono::steady_clock::now() - start;
            return wxID_OK;
        }
        if (auto* requisites = dynamic_cast<RQCreateForm4Dlg*>(dialog)) {
            requisites->TransferDataToWindow();
            return requisites->TransferDataFromWindow() ? wxID_OK : wxID_CANCEL;
        }
        return wxID_NO;  // not the open report: a file
    }
    void Exit(wxDialog*) override {}
};

std::unique_ptr<wxFileConfig> config;
std::unique_ptr<RQSettings> settings;
CMainFrame* frame = nullptr;

void OpenReport(benchmark::State& state) {
    for (auto _ : state) {
        if (!frame->View()->OpenReportFile(wxString::FromUTF8(kExample)) ||
            !frame->View()->PagesReady()) {
            state.SkipWithError("the report did not open");
            break;
        }
    }
}

// The first report of a new main window: the tabs are made and every page
// loaded from the page library. Argument 1: as the program starts, with the
// pages made and loaded while the start dialog is read (two seconds here).
void OpenReportInNewWindow(benchmark::State& state) {
    const bool preloaded = state.range(0) == 1;
    for (auto _ : state) {
        auto* window = new CMainFrame(*settings);
        window->Show();
        if (preloaded) window->View()->PreloadPages();
        RQGuiHarness::PumpUntil([] { return false; }, preloaded ? 2000 : 50);
        auto start = std::chrono::steady_clock::now();
        bool opened = window->View()->OpenReportFile(wxString::FromUTF8(kExample)) &&
                      window->View()->PagesReady();
        state.SetIterationTime(steptiming::Seconds(start));
        window->Destroy();
        wxTheApp->ProcessIdle();
        if (!opened) {
            state.SkipWithError("the report did not open");
            break;
        }
    }
}

void CheckReport(benchmark::State& state) {
    AnswerOk answer;
    for (auto _ : state) {
        frame->View()->RunCheck(false);
        if (frame->View()->FindingsList()->Model().RowCount() !=
            unsigned(frame->View()->Document().GetErrorCells()->Size())) {
            state.SkipWithError("the findings were not shown");
            break;
        }
    }
}

// From the command, its dialogs answered at once, to the new report's tabs
// filled (the previous report read from its file and carried over, the
// pages filled, the report remembered as unchanged).
void CreateNextReport(benchmark::State& state) {
    CTarvikView* view = frame->View();
    if (!view->OpenReportFile(wxString::FromUTF8(kExample)) || !view->PagesReady()) {
        state.SkipWithError("the report did not open");
        return;
    }
    AnswerNextReport answer;
    for (auto _ : state) {
        answer.chooserWait = {};
        const auto start = std::chrono::steady_clock::now();
        view->OnCreateNextReport();
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() -
                                                             start - answer.chooserWait)
                                   .count());
        if (!view->PagesReady() || view->Document().GetForm4Struct()->TitleList.QUART_NUM != 6) {
            state.SkipWithError("the next report was not shown");
            break;
        }
    }
}

// The recovery copy of a changed report as the timer keeps it: every page
// collected, the text compared, and written aside and renamed when it
// changed (argument 1: a cell changes before each pass, so each one
// writes; 0: the report differs from its file but not from the last pass,
// nothing is written).
void KeepRecoveryCopy(benchmark::State& state) {
    CTarvikView* view = frame->View();
    if (!view->OpenReportFile(wxString::FromUTF8(kExample)) || !view->PagesReady()) {
        state.SkipWithError("the report did not open");
        return;
    }
    RQForm4TitleList& title = view->Document().GetForm4Struct()->TitleList;
    view->KeepRecoveryCopy();  // the first pass after the pages were filled
    unsigned before = view->Recovery().Writes();
    int pass = 0;
    for (auto _ : state) {
        if (state.range(0) == 1) {
            state.PauseTiming();
            // A field that no page shows: the pages keep it as it is.
            title.EMAIL = "buh" + std::to_string(++pass) + "@romashka.ru";
            state.ResumeTiming();
        }
        view->KeepRecoveryCopy();
    }
    state.counters["writes"] = double(view->Recovery().Writes() - before);
    view->Recovery().Discard();
}

// The batches the pages of the view have sent to their web process.
unsigned PageBatches(CTarvikView& view) {
    unsigned batches = 0;
    for (int slot = 0; slot < SlotCount; ++slot)
        if (RQPageView* page = view.Page(RQPageSlot(slot))) batches += page->BatchesSent();
    return batches;
}

// "Сохранить" on the example report opened from a file of its own, its
// pages filled: from the command to the file written and the report
// remembered as unchanged (the check, the pages read, the file replaced).
// Argument 1: the save's quiet check alone, the part that reads the pages.
void SaveToFileWritten(benchmark::State& state) {
    CTarvikView* view = frame->View();
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / "tarvik-bench-save";
    std::filesystem::create_directories(folder);
    const std::filesystem::path report = folder / "7701234567_2017_03.xml";
    std::filesystem::copy_file(kExample, report, std::filesystem::copy_options::overwrite_existing);
    if (!view->OpenReportFile(wxString::FromUTF8(report.string())) || !view->PagesReady()) {
        state.SkipWithError("the report did not open");
        return;
    }
    AnswerOk answer(wxID_YES);  // "Да" to the question about control findings
    const unsigned before = PageBatches(*view);
    if (state.range(0) == 1) {
        for (auto _ : state) view->RunCheck(true);
    } else {
        for (auto _ : state) {
            if (!view->OnSaveReport()) {
                state.SkipWithError("the report was not saved");
                break;
            }
        }
        if (view->ShownModified()) state.SkipWithError("the report saved still counts as changed");
    }
    // The round trips to the pages a save (or its check) takes.
    state.counters["page_batches"] =
        double(PageBatches(*view) - before) / double(std::max<std::int64_t>(state.iterations(), 1));
    std::filesystem::remove_all(folder);
}

// The preview command on the open example report: from the command to the
// preview window on the screen with its sheets loaded (the pages checked
// and collected as for printing, the form made and loaded). Argument 0: the
// first preview, a new window with a new web view; 1: the window of the
// last preview, closed, shown again.
void PreviewToSheetsShown(benchmark::State& state) {
    const bool again = state.range(0) == 1;
    CTarvikView* view = frame->View();
    if (!view->OpenReportFile(wxString::FromUTF8(kExample)) || !view->PagesReady()) {
        state.SkipWithError("the report did not open");
        return;
    }
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        view->OnPreviewReport();
        RQDocumentWindow* preview = view->Preview();
        const bool shown =
            preview &&
            RQGuiHarness::PumpUntil(
                [&] { return preview->IsLoaded() && preview->IsShownOnScreen(); }, 20000);
        state.SetIterationTime(steptiming::Seconds(start));
        if (preview && again) preview->Close();
        if (preview && !again) preview->Destroy();
        wxTheApp->ProcessIdle();
        if (!shown) {
            state.SkipWithError("the preview was not shown");
            break;
        }
    }
}

// Whether "Изменения" lists the changes: its last row shows the last
// change's new value.
bool Listed(const RQCorrection& correction) {
    const auto& changes = correction.Changes();
    return !changes.empty() &&
           correction.Pane()
                   ->CellText(unsigned(changes.size() - 1), RQChangesPane::ColNew)
                   .utf8_string() == changes.back().NewValue;
}

// "Создать уточненный расчет…" on the open example report, the number
// taken as offered: from the command to the correction on every tab with
// its changes listed and marked on their pages.
void CreateCorrectionToChangesShown(benchmark::State& state) {
    CTarvikView* view = frame->View();
    for (auto _ : state) {
        state.PauseTiming();
        bool opened;
        {
            AnswerOk notSaved(wxID_NO);  // the last correction is not kept
            opened = view->OpenReportFile(wxString::FromUTF8(kExample)) && view->PagesReady();
        }
        state.ResumeTiming();
        if (!opened) return state.SkipWithError("the report did not open");
        AnswerOk answer;
        view->Correction().OnCreateCorrection();
        if (!view->Correction().IsCorrection() || !Listed(view->Correction()))
            return state.SkipWithError("the correction was not shown with its changes");
    }
}

// The list of changes of a correction of a report of 10 000 SKE rows, as
// the pages collected after a cell was left give it: the comparison with
// the filed report, "Изменения" filled, the marks put on the pages. Each
// pass another thousand rows changed (every tenth row's first month), so
// that the list and the marks change each time.
void ChangeListOf10000SkeRows(benchmark::State& state) {
    constexpr int kRows = 10000;
    CTarvikView* view = frame->View();
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / "tarvik-bench-changes";
    std::filesystem::create_directories(folder);
    const std::filesystem::path report = folder / "7712345678_2017_03.xml";
    {
        RQTarvikDocument filed;
        tarvik::testsupport::FillPrintReport(*filed.GetForm4Struct(), kRows);
        filed.CalculateReport();
        if (filed.SaveXML(RQTarvikDocument::XML_EXCHANGE, report.c_str()) != 0)
            return state.SkipWithError("the report could not be written");
    }
    {
        AnswerOk answer(wxID_NO);
        if (!view->OpenReportFile(wxString::FromUTF8(report.string())) || !view->PagesReady())
            return state.SkipWithError("the report did not open");
    }
    {
        AnswerOk answer;
        view->Correction().OnCreateCorrection();
    }
    if (!view->Correction().IsCorrection()) return state.SkipWithError("no correction");
    RQForm4 shown[2] = {*view->Document().GetForm4Struct(), *view->Document().GetForm4Struct()};
    for (int i = 0; i < kRows; i += 10) {
        shown[0].SKERows[i].C1 += 1000;
        shown[1].SKERows[i].C1 += 2000;
    }
    int pass = 0;
    for (auto _ : state) {
        view->Correction().Compare(shown[pass++ % 2]);
        if (view->Correction().Changes().size() < size_t(kRows / 10) || !Listed(view->Correction()))
            return state.SkipWithError("the changes were not listed");
    }
    state.counters["changes"] = double(view->Correction().Changes().size());
    {
        AnswerOk answer(wxID_NO);
        view->OpenReportFile(wxString::FromUTF8(kExample));
    }
    std::filesystem::remove_all(folder);
}

int RunAll() {
    // The recovery copies and report locks of the benchmark stay apart from
    // the user's.
    std::string state = std::filesystem::temp_directory_path() / "tarvik-bench-state";
    setenv("XDG_STATE_HOME", state.c_str(), 1);
    std::string folder = std::filesystem::temp_directory_path() / "tarvik-bench-settings.ini";
    config = std::make_unique<wxFileConfig>("tarvik", "Tarvik", wxString::FromUTF8(folder));
    settings = std::make_unique<RQSettings>(config.get());
    frame = new CMainFrame(*settings);
    frame->Show();
    benchmark::RegisterBenchmark("Program/StartToStartDialog", StartToStartDialog)
        ->UseManualTime()
        ->Iterations(5)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Program/StartDialogOpenAtOnce", StartDialogOpenAtOnce)
        ->UseManualTime()
        ->Iterations(3)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Program/CommandLineToTitle", CommandLineToTitle)
        ->UseManualTime()
        ->Iterations(3)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Program/OpenReportInNewWindow", OpenReportInNewWindow)
        ->Arg(0)
        ->Arg(1)
        ->UseManualTime()
        ->Iterations(5)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Program/OpenReportToTabsFilled", OpenReport)
        ->Iterations(10)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Program/CheckToFindingsShown", CheckReport)
        ->Iterations(20)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Program/PreviewToSheetsShown", PreviewToSheetsShown)
        ->Arg(0)
        ->Arg(1)
        ->UseManualTime()
        ->Iterations(10)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Program/SaveToFileWritten", SaveToFileWritten)
        ->Arg(0)
        ->Arg(1)
        ->Iterations(20)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Program/CreateNextReportToTabsFilled", CreateNextReport)
        ->UseManualTime()
        ->Iterations(10)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Program/KeepRecoveryCopy", KeepRecoveryCopy)
        ->Arg(0)
        ->Arg(1)
        ->Iterations(20)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Program/CreateCorrectionToChangesShown",
                                 CreateCorrectionToChangesShown)
        ->Iterations(10)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Program/ChangeListOf10000SkeRows", ChangeListOf10000SkeRows)
        ->Iterations(6)
        ->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    frame->Destroy();
    wxTheApp->ProcessIdle();
    settings.reset();
    config.reset();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // The program lies beside this one.
    programPath = (std::filesystem::path(argv[0]).parent_path() / "tarvik").string();
    return RQGuiHarness::RunInEventLoop(argc, argv, RunAll);
}
