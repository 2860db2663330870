// The reports of a folder: 5 000 report files of 200 organisations, 20
// periods each with a correction of every fourth period, one file in a
// hundred broken. The first listing with the states of the control (goal:
// at most twice the time tarvik-check's control takes for the same files),
// a second listing from the cache (goal: 0.5 s) and the memory the listing
// takes above what the process holds (goal: 100 MB).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "PeakMemory.h"
#include "ReportArchive.h"
#include "ReportFolder.h"
#include "TarvikDocument.h"

namespace {

// tarvik-check's control of every file, one after another as it runs them:
// load, control, protocol.
void BM_CheckEveryFile(benchmark::State& state) {
    const Archive& archive = TheArchive();
    int unreadable = 0;
    for (auto _ : state) {
        unreadable = 0;
        for (const std::string& file : archive.files) {
            RQTarvikDocument doc;
            char* text = nullptr;
            int length = 0, status = 0;
            if (doc.CreateCheckProtocol(file.c_str(), text, length, status) != 0) ++unreadable;
            Form4Document_Delete(text);
        }
    }
    state.counters["files"] = static_cast<double>(archive.files.size());
    state.counters["unreadable"] = unreadable;
}
BENCHMARK(BM_CheckEveryFile)->Unit(benchmark::kMillisecond)->Iterations(2);

// Listing with states with an empty cache: every file read and checked,
// the cache written.
void BM_FirstListing(benchmark::State& state) {
    const Archive& archive = TheArchive();
    std::size_t entries = 0, unreadable = 0;
    double peak = 0;
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove_all(archive.cache);
        ResetPeak();
        const double before = PeakMegabytes("VmRSS:");
        state.ResumeTiming();
        const tarvik::folder::FolderContents contents =
            tarvik::folder::ScanFolder(archive.Options());
        state.PauseTiming();
        peak = std::max(peak, PeakMegabytes() - before);
        entries = contents.entries.size();
        unreadable = 0;
        for (const auto& e : contents.entries) unreadable += e.readable ? 0 : 1;
        state.ResumeTiming();
    }
    state.counters["entries"] = static_cast<double>(entries);
    state.counters["unreadable"] = static_cast<double>(unreadable);
    state.counters["peak_MB"] = peak;
}
BENCHMARK(BM_FirstListing)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

// The same folder again, nothing changed: everything from the cache, and
// the table grouped.
void BM_SecondListing(benchmark::State& state) {
    const Archive& archive = TheArchive();
    tarvik::folder::ScanFolder(archive.Options());  // the cache made
    std::size_t organisations = 0;
    double peak = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ResetPeak();
        const double before = PeakMegabytes("VmRSS:");
        state.ResumeTiming();
        tarvik::folder::FolderScan scan(archive.Options());
        scan.Start();
        scan.Wait();
        const std::vector<tarvik::folder::ReportEntry> entries = scan.Take();
        organisations = tarvik::folder::GroupReports(entries).organisations.size();
        state.PauseTiming();
        peak = std::max(peak, PeakMegabytes() - before);
        if (scan.GetProgress().read != 0) state.SkipWithError("files read again");
        state.ResumeTiming();
    }
    state.counters["organisations"] = static_cast<double>(organisations);
    state.counters["peak_MB"] = peak;
}
BENCHMARK(BM_SecondListing)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

}  // namespace
