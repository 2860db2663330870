// The reports of a folder: 5 000 report files of 200 organisations, 20
// periods each with a correction of every fourth period, one file in a
// hundred broken. The first listing with the states of the control (goal:
// at most twice the time tarvik-check's control takes for the same files),
// a second listing from the cache (goal: 0.5 s) and the memory the listing
// takes above what the process holds (goal: 100 MB).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "PeakMemory.h"
#include "ReportFolder.h"
#include "TarvikDocument.h"
#include "TempDir.h"

namespace {

namespace fs = std::filesystem;

constexpr int kOrganisations = 200;
constexpr int kPeriods = 20;
constexpr int kCorrectedEvery = 4;  // 20 periods + 5 corrections = 25 files

// The generated folder, made once for all the benchmarks.
struct Archive {
    tarvik::testsupport::TempDir temp{"tarvik-bench-folder"};
    fs::path folder = temp.path() / "Отчеты";
    fs::path cache = temp.path() / "cache";
    std::vector<std::string> files;
    int broken = 0;

    Archive() {
        std::ifstream in(TARVIK_EXAMPLE_REPORT, std::ios::binary);
        std::stringstream buffer;
        buffer << in.rdbuf();
        const std::string example = buffer.str();
        for (int o = 0; o < kOrganisations; ++o) {
            const std::string regNum = std::to_string(7700000000LL + o);
            for (int p = 0; p < kPeriods; ++p) {
                const int year = 2017 + p / 4;
                const int quarter = 3 * (p % 4 + 1);
                for (int correction = 0; correction <= (p % kCorrectedEvery == 0 ? 1 : 0);
                     ++correction) {
                    char name[64];
                    std::snprintf(name, sizeof name, "%s_%d_%02d.xml", regNum.c_str(), year,
                                  quarter);
                    const fs::path dir = folder / regNum / (correction ? "уточненные" : "");
                    fs::create_directories(dir);
                    std::string text = Edit(example, regNum, year, quarter, correction);
                    // One file in a hundred cut off in the middle.
                    if (files.size() % 100 == 99) {
                        text.resize(text.size() / 2);
                        ++broken;
                    }
                    files.push_back((dir / name).string());
                    std::ofstream(files.back(), std::ios::binary) << text;
                }
            }
        }
    }

    static std::string Edit(std::string text, const std::string& regNum, int year, int quarter,
                            int correction) {
        const auto swap = [&](const std::string& from, const std::string& to) {
            const auto at = text.find(from);
            if (at != std::string::npos) text.replace(at, from.size(), to);
        };
        char code[8];
        std::snprintf(code, sizeof code, "%02d", quarter);
        swap("REG_NUM=\"7701234567\"", "REG_NUM=\"" + regNum + "\"");
        swap("YEAR_NUM=\"2017\"", "YEAR_NUM=\"" + std::to_string(year) + "\"");
        swap("QUART_NUM=\"03\"", "QUART_NUM=\"" + std::string(code) + "\"");
        swap("<TITLE ", "<TITLE NumCorr=\"" + std::to_string(correction) + "\" ");
        return text;
    }

    tarvik::folder::FolderScan::Options Options() const {
        tarvik::folder::FolderScan::Options options;
        options.folder = folder.string();
        options.cacheFolder = cache.string();
        return options;
    }
};

Archive& TheArchive() {
    static Archive archive;
    return archive;
}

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
