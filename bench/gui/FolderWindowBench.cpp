// The window of "Отчеты в папке…" on a folder of 5 000 reports (200
// organisations × 25 files, 1 % broken): the first listing with the states
// of the control (empty cache), a second opening (from the cache), the
// filter applied, the longest time the event loop did not turn while the
// window read, and the memory above what the process held before.
#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/srchctrl.h>
#include <wx/timer.h>

#include <chrono>
#include <filesystem>

#include "PeakMemory.h"
#include "RQGuiHarness.h"
#include "RQReportsFolder.h"
#include "ReportArchive.h"

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// The longest pause between turns of the event loop while it is watched.
class StallWatch : public wxTimer {
public:
    StallWatch() { Start(5); }
    void Notify() override {
        const auto now = Clock::now();
        longest_ = std::max(longest_, now - last_);
        last_ = now;
    }
    double LongestMs() const { return Ms(longest_); }

private:
    Clock::time_point last_ = Clock::now();
    Clock::duration longest_{};
};

// Opens the window on the folder and waits until it has read it all.
double OpenAndRead(const Archive& archive, double& stallMs, std::size_t& lines) {
    StallWatch watch;
    const auto start = Clock::now();
    auto* window = new RQReportsFolder(nullptr, wxString::FromUTF8(archive.folder.string()), {}, {},
                                       archive.cache.string());
    window->Show();
    RQGuiHarness::PumpUntil([&] { return !window->IsReading(); }, 120000);
    const double ms = Ms(Clock::now() - start);
    stallMs = watch.LongestMs();
    lines = window->ReportLinesShown();
    window->Destroy();
    wxTheApp->ProcessIdle();
    return ms;
}

void FirstListing(benchmark::State& state) {
    const Archive& archive = TheArchive();
    double stall = 0, peak = 0;
    std::size_t lines = 0;
    for (auto _ : state) {
        std::filesystem::remove_all(archive.cache);
        ResetPeak();
        const double before = PeakMegabytes("VmRSS:");
        state.SetIterationTime(OpenAndRead(archive, stall, lines) / 1000);
        peak = std::max(peak, PeakMegabytes() - before);
    }
    state.counters["lines"] = double(lines);
    state.counters["stall_ms"] = stall;
    state.counters["peak_MB"] = peak;
}

void SecondOpening(benchmark::State& state) {
    const Archive& archive = TheArchive();
    double stall = 0;
    std::size_t lines = 0;
    OpenAndRead(archive, stall, lines);  // the cache made
    for (auto _ : state) state.SetIterationTime(OpenAndRead(archive, stall, lines) / 1000);
    state.counters["lines"] = double(lines);
    state.counters["stall_ms"] = stall;
}

// The list made for a filter: an organisation's registration number (25
// lines), then nothing (every line).
void Filter(benchmark::State& state) {
    const Archive& archive = TheArchive();
    auto* window = new RQReportsFolder(nullptr, wxString::FromUTF8(archive.folder.string()), {}, {},
                                       archive.cache.string());
    window->Show();
    RQGuiHarness::PumpUntil([&] { return !window->IsReading(); }, 120000);
    const wxString text = state.range(0) ? "7700000013" : "";
    for (auto _ : state) {
        window->Filter()->ChangeValue(text);
        const auto start = Clock::now();
        window->ShowEntries();
        state.SetIterationTime(Ms(Clock::now() - start) / 1000);
    }
    state.counters["lines"] = double(window->ReportLinesShown());
    window->Destroy();
    wxTheApp->ProcessIdle();
}

int RunAll() {
    benchmark::RegisterBenchmark("Folder/FirstListing", FirstListing)
        ->UseManualTime()
        ->Iterations(2)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Folder/SecondOpening", SecondOpening)
        ->UseManualTime()
        ->Iterations(3)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Folder/Filter", Filter)
        ->Arg(1)
        ->Arg(0)
        ->UseManualTime()
        ->Iterations(5)
        ->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    return RQGuiHarness::RunInEventLoop(argc, argv, RunAll);
}
