// Big reports opened in the program as the user opens them: a file with
// many rows of table 1.1 or of the SKE table, from the open command to every
// tab filled. Each figure comes with the memory it took (the program and its
// web processes) and the longest time the window did not answer.
#include <benchmark/benchmark.h>
#include <unistd.h>
#include <wx/app.h>
#include <wx/fileconf.h>
#include <wx/modalhook.h>
#include <wx/timer.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "../PeakMemory.h"
#include "AnswerOk.h"
#include "CMainFrame.h"
#include "CTarvikView.h"
#include "ManyRows.h"
#include "ProcessTree.h"
#include "RQGuiHarness.h"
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
