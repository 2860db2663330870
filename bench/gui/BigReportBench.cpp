// Big reports opened in the program as the user opens them: a file with
// many rows of table 1.1 or of the SKE table, from the open command to every
// tab filled. Each figure comes with the memory it took (the program and its
// web processes) and the longest time the window did not answer.
#include <benchmark/benchmark.h>
#include <unistd.h>
#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/fileconf.h>
#include <wx/modalhook.h>
#include <wx/timer.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>

#include "../PeakMemory.h"
#include "AnswerOk.h"
#include "CMainFrame.h"
#include "CTarvikView.h"
#include "ManyRows.h"
#include "ProcessTree.h"
#include "RQCommandIds.h"
#include "RQGuiHarness.h"
#include "RQPageView.h"
#include "RQRecoveryKeeper.h"
#include "RQSettings.h"

namespace {

using Clock = std::chrono::steady_clock;

// The longest time between two ticks of a timer of the event loop: how long
// the window did not answer the user.
class StallMeter : public wxTimer {
public:
    StallMeter() {
        last_ = Clock::now();
        Start(20);
    }
    ~StallMeter() override { Stop(); }
    void Notify() override { Tick(); }
    double LongestMs() {
        Tick();
        return longest_;
    }

private:
    void Tick() {
        const auto now = Clock::now();
        longest_ =
            std::max(longest_, std::chrono::duration<double, std::milli>(now - last_).count());
        last_ = now;
    }
    Clock::time_point last_;
    double longest_ = 0;
};

std::unique_ptr<wxFileConfig> config;
std::unique_ptr<RQSettings> settings;

// The report written into a file of the temporary folder; its path.
std::string ReportFile(RQTarvikDocument document, const std::string& name) {
    const std::string path = std::filesystem::temp_directory_path() / ("tarvik-bench-" + name);
    document.SaveXML(RQTarvikDocument::XML_EXTENDED, path.c_str());
    return path;
}

// Opens the file in a new main window whose pages were preloaded, as the
// program does after its start dialog. Counters: peak memory of the program
// during the open, its web processes, the program and the processes it
// started together (proportional set size) before and after, the longest
// stall.
void OpenBigReport(benchmark::State& state, const std::string& path) {
    AnswerOk answer;
    for (auto _ : state) {
        auto* window = new CMainFrame(*settings);
        window->Show();
        window->View()->PreloadPages();
        RQGuiHarness::PumpUntil([] { return false; }, 2000);
        const int self = ::getpid();
        const double before = ProcessTreeMegabytes(self);
        ResetPeak();
        StallMeter stalls;
        const auto start = Clock::now();
        const bool opened = window->View()->OpenReportFile(wxString::FromUTF8(path)) &&
                            window->View()->WaitForPages(600000);
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        state.counters["stall_ms"] = stalls.LongestMs();
        state.counters["main_peak_MB"] = PeakMegabytes();
        state.counters["web_processes"] = WebProcessCount(self);
        // What the program and the processes it started hold together,
        // each page of a shared library counted once.
        state.counters["total_MB"] = ProcessTreeMegabytes(self);
        state.counters["total_before_MB"] = before;
        window->Destroy();
        wxTheApp->ProcessIdle();
        if (!opened) {
            state.SkipWithError("the report did not open");
            break;
        }
    }
}

// Closes each dialog that is shown for real once it has answered a timer's
// tick from inside its own loop; notes when that was.
class DialogCloser : public wxModalDialogHook, public wxTimer {
public:
    DialogCloser() {
        Register();
        Start(5);
    }
    ~DialogCloser() override {
        Stop();
        Unregister();
    }
    std::function<void()> onTick;  // at every tick outside a dialog
    std::optional<Clock::time_point> answered;

protected:
    int Enter(wxDialog* dialog) override {
        open_ = dialog;
        return wxID_NONE;
    }
    void Exit(wxDialog*) override {}
    void Notify() override {
        if (!open_) {
            if (onTick) onTick();
            return;
        }
        if (!open_->IsShown()) return;
        answered = Clock::now();
        std::exchange(open_, nullptr)->EndModal(wxID_CANCEL);
    }

private:
    wxDialog* open_ = nullptr;
};

// A report of 10 000 SKE rows open and changed, its recovery copy kept in
// the background: the longest time the window did not answer over the
// passes of 8 s, then "О программе" chosen in the middle of a pass (as a
// click arrives there) until its dialog answers. A window that never answers
// again ends the benchmark after kGiveUpMs with that figure.
void RecoveryPassOfBigReport(benchmark::State& state, const std::string& path) {
    constexpr int kGiveUpMs = 30000;
    for (auto _ : state) {
        auto* window = new CMainFrame(*settings);
        window->Show();
        window->View()->PreloadPages();
        RQGuiHarness::PumpUntil([] { return false; }, 2000);
        CTarvikView* view = window->View();
        {
            AnswerOk answer;
            if (!view->OpenReportFile(wxString::FromUTF8(path)) || !view->WaitForPages(600000) ||
                !view->Page(SlotTitle)->EnterCellText("NAME", "ООО Ромашка")) {
                state.SkipWithError("the report did not open");
                window->Destroy();
                break;
            }
        }
        double stall = 0;
        {
            StallMeter stalls;
            RQGuiHarness::PumpUntil([] { return false; }, 8000);
            stall = stalls.LongestMs();
            state.counters["stall_ms"] = stall;
        }
        DialogCloser closer;
        std::optional<Clock::time_point> sent;
        // Tried while the view is busy until taken: a command that comes
        // while a page is read for another reason is refused (a beep).
        closer.onTick = [&] {
            const auto now = Clock::now();
            if (!sent && view->IsBusy() && window->RunCommand(RQCommandId::About)) sent = now;
        };
        std::atomic<bool> done{false};
        std::thread watchdog([&] {
            const auto start = Clock::now();
            while (!done && Clock::now() - start < std::chrono::milliseconds(kGiveUpMs))
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            if (done) return;
            std::printf(
                "BigReport/RecoveryPassSkeRows10000: stall_ms=%.1f; \"О программе\" did "
                "not answer within %d ms\n",
                stall, kGiveUpMs);
            std::fflush(stdout);
            std::_Exit(2);
        });
        RQGuiHarness::PumpUntil([&] { return closer.answered.has_value(); }, kGiveUpMs);
        done = true;
        watchdog.join();
        state.SetIterationTime(
            std::chrono::duration<double>(closer.answered.value_or(Clock::now()) -
                                          sent.value_or(Clock::now()))
                .count());
        state.counters["about_ms"] =
            sent && closer.answered
                ? std::chrono::duration<double, std::milli>(*closer.answered - *sent).count()
                : double(kGiveUpMs);
        view->Recovery().Discard();
        window->Destroy();
        wxTheApp->ProcessIdle();
    }
}

int RunAll() {
    std::string state = std::filesystem::temp_directory_path() / "tarvik-bench-state";
    setenv("XDG_STATE_HOME", state.c_str(), 1);
    std::string folder = std::filesystem::temp_directory_path() / "tarvik-bench-settings.ini";
    config = std::make_unique<wxFileConfig>("tarvik", "Tarvik", wxString::FromUTF8(folder));
    settings = std::make_unique<RQSettings>(config.get());
    const std::string table6_1 = ReportFile(Table6_1Report(2000), "t61-2000.xml");
    const std::string ske10k = ReportFile(SkeReport(10000), "ske-10000.xml");
    const std::string ske100k = ReportFile(SkeReport(100000), "ske-100000.xml");
    benchmark::RegisterBenchmark("BigReport/Table6_1Rows2000", OpenBigReport, table6_1)
        ->UseManualTime()
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BigReport/SkeRows10000", OpenBigReport, ske10k)
        ->UseManualTime()
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BigReport/RecoveryPassSkeRows10000", RecoveryPassOfBigReport,
                                 ske10k)
        ->UseManualTime()
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BigReport/SkeRows100000", OpenBigReport, ske100k)
        ->UseManualTime()
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    settings.reset();
    config.reset();
    for (const std::string& path : {table6_1, ske10k, ske100k}) std::filesystem::remove(path);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    return RQGuiHarness::RunInEventLoop(argc, argv, RunAll);
}
