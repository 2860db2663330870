// Corrections: a typical filed report opened, its correction made and its
// change list built; the later quarter corrected from it and checked
// against it with 10 000 SKE rows.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "FilledReport.h"
#include "LocalDate.h"
#include "TarvikCorrection.h"
#include "TarvikNextQuarter.h"

namespace {

constexpr int kSkeRows = 10000;

const time_t kToday = tarvik::testsupport::Date(2026, 12, 14);

// The example report read from its file, its correction made, one amount
// changed and the change list built: the library's part of what the program
// does before it shows a correction.
void BM_CorrectionOfATypicalReportFromItsFile(benchmark::State& state) {
    std::size_t changes = 0;
    for (auto _ : state) {
        RQTarvikDocument doc;
        if (doc.LoadXML(RQTarvikDocument::XML_EXCHANGE, TARVIK_EXAMPLE_REPORT) != 0) {
            state.SkipWithError("the example report could not be read");
            return;
        }
        doc.CalculateReport();
        RQForm4 correction;
        std::string reason;
        MakeCorrection(*doc.GetForm4Struct(), kToday, 0, correction, reason);
        correction.Chapter2.Table6.C2 += 2500;
        const std::vector<RQReportChange> list = CompareReports(*doc.GetForm4Struct(), correction);
        changes = list.size();
        benchmark::DoNotOptimize(list.data());
    }
    state.counters["changes"] = static_cast<double>(changes);
}

// A first quarter with 10 000 SKE rows, its correction (every tenth row's
// first month raised) and the half year made from the filed one.
struct LargeYear {
    RQForm4 first, corrected, half;

    LargeYear() {
        tarvik::testsupport::FillPrintReport(first, kSkeRows);
        first.TitleList.QUART_NUM = 3;
        RQTarvikDocument doc;
        *doc.GetForm4Struct() = first;
        doc.CalculateReport();
        first = *doc.GetForm4Struct();
        MakeNextQuarterReport(first, half, nullptr);
        std::string reason;
        MakeCorrection(first, kToday, 0, corrected, reason);
        for (int i = 0; i < kSkeRows; i += 10) {
            corrected.SKERows[i].C1 += 1000;
            corrected.SKERows[i].FOT += 1000;
        }
    }
};

void BM_FollowingCorrectionOf10000SkeRows(benchmark::State& state) {
    const LargeYear year;
    std::size_t changes = 0;
    for (auto _ : state) {
        RQFollowingCorrection made;
        std::string reason;
        MakeFollowingCorrection(year.first, year.corrected, year.half, kToday, made, reason);
        changes = made.Changes.size();
        benchmark::DoNotOptimize(made.Report.SKERows.get());
    }
    state.counters["changes"] = static_cast<double>(changes);
}

void BM_CheckAgainstPreviousOf10000SkeRows(benchmark::State& state) {
    const LargeYear year;
    std::size_t warnings = 0;
    for (auto _ : state) {
        const std::vector<RQErrorCellDescription> found =
            CheckAgainstPrevious(year.half, year.corrected, "7712345678_2017_03_уточн001.xml");
        warnings = found.size();
        benchmark::DoNotOptimize(found.data());
    }
    state.counters["warnings"] = static_cast<double>(warnings);
}

}  // namespace

BENCHMARK(BM_CorrectionOfATypicalReportFromItsFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FollowingCorrectionOf10000SkeRows)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CheckAgainstPreviousOf10000SkeRows)->Unit(benchmark::kMillisecond);
