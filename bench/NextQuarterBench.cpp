// The next quarter's report made from a large previous one, with the list of
// what it carried over: the library's share of the command that makes it.
#include <benchmark/benchmark.h>

#include <vector>

#include "FilledReport.h"
#include "TarvikNextQuarter.h"

namespace {

void BM_MakeNextQuarterReport(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    RQForm4 previous;
    tarvik::testsupport::FillMaximumReport(previous, rows, rows);
    previous.TitleList.QUART_NUM = 6;
    previous.TitleList.YEAR_NUM = 2017;
    for (auto _ : state) {
        RQForm4 next;
        std::vector<RQCarriedGroup> carried;
        if (!MakeNextQuarterReport(previous, next, &carried)) state.SkipWithError("not made");
        benchmark::DoNotOptimize(carried.data());
    }
    state.SetItemsProcessed(state.iterations() * rows);
}
BENCHMARK(BM_MakeNextQuarterReport)->Arg(100)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
