// The change list of a correction with 10 000 SKE rows: nothing changed, a
// month amount changed in every tenth row, and every cell of every row
// changed (the longest list), plus rows added at the end.
#include <benchmark/benchmark.h>

#include <vector>

#include "FilledReport.h"
#include "TarvikDocument.h"

namespace {

constexpr int kSkeRows = 10000;

// The original report and its correction: in every step-th SKE row the
// second month raised by 2 500 roubles (step 1 with all cells changed).
void MakePair(RQForm4& original, RQForm4& corrected, int step, bool everyCell) {
    tarvik::testsupport::FillPrintReport(original, kSkeRows);
    corrected = original;
    for (int i = 0; step > 0 && i < kSkeRows; i += step) {
        RQForm4TableSKE& row = corrected.SKERows[i];
        row.C2 += 2500;
        if (!everyCell) continue;
        row.OKVED += "1";
        row.ID_RISC += 1;
        row.RATE_MIS += 0.1;
        row.RATE_DEC += 1;
        row.RATE_INC += 1;
        for (double* amount : {&row.FOT, &row.C1, &row.C3, &row.FOTINV, &row.I1, &row.I2, &row.I3,
                               &row.NC, &row.RECKON})
            *amount += 100;
    }
}

void Compare(benchmark::State& state, int step, bool everyCell) {
    RQForm4 original, corrected;
    MakePair(original, corrected, step, everyCell);
    std::size_t changes = 0;
    for (auto _ : state) {
        const std::vector<RQReportChange> list = CompareReports(original, corrected);
        changes = list.size();
        benchmark::DoNotOptimize(list.data());
    }
    state.counters["changes"] = static_cast<double>(changes);
}

void BM_ChangesOf10000SkeRowsNoneChanged(benchmark::State& state) {
    Compare(state, 0, false);
}
void BM_ChangesOf10000SkeRowsEveryTenthMonth(benchmark::State& state) {
    Compare(state, 10, false);
}
void BM_ChangesOf10000SkeRowsEveryCell(benchmark::State& state) {
    Compare(state, 1, true);
}

// A correction that keeps the rows and adds as many again.
void BM_ChangesOf10000SkeRowsAdded(benchmark::State& state) {
    RQForm4 original, corrected;
    tarvik::testsupport::FillPrintReport(original, kSkeRows);
    tarvik::testsupport::FillPrintReport(corrected, 2 * kSkeRows);
    std::size_t changes = 0;
    for (auto _ : state) {
        const std::vector<RQReportChange> list = CompareReports(original, corrected);
        changes = list.size();
        benchmark::DoNotOptimize(list.data());
    }
    state.counters["changes"] = static_cast<double>(changes);
}

}  // namespace

BENCHMARK(BM_ChangesOf10000SkeRowsNoneChanged)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChangesOf10000SkeRowsEveryTenthMonth)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChangesOf10000SkeRowsEveryCell)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChangesOf10000SkeRowsAdded)->Unit(benchmark::kMillisecond);
