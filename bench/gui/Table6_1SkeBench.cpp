// The page views with many rows in a real frame: table 1.1 filled with 100
// rows on a fresh page (99 rows added by script, then one fill), a cell of
// table 1.1 left until its running totals are shown, and the SKE page with
// 1 000 rows built, checked and read back.
#include <benchmark/benchmark.h>
#include <wx/frame.h>
#include <wx/sizer.h>

#include <cstdio>
#include <string>

#include "CellLeftTiming.h"
#include "ManyRows.h"
#include "RQForm4Table6_1View.h"
#include "RQGuiHarness.h"
#include "RQTarvikSKEView.h"
#include "StepTiming.h"
#include "TarvikNextQuarter.h"

namespace {

wxFrame* frame = nullptr;

using steptiming::Clock;
using steptiming::Seconds;

template <class View>
View* NewView() {
    auto* view = new View(frame);
    frame->GetSizer()->Clear(true);
    frame->GetSizer()->Add(view, 1, wxEXPAND);
    frame->Layout();
    return view;
}

bool WaitReady(RQPageView* view) {
    return RQGuiHarness::PumpUntil([view] { return view->IsPageReady() && !view->IsBusy(); },
                                   RQHtmlView::PageLoadTimeoutMs + 1000);
}

// FillPage with 100 rows on a page that has just loaded with its one row.
void Table6_1Fill100(benchmark::State& state) {
    const RQTarvikDocument report = Table6_1Report(100);
    for (auto _ : state) {
        auto* view = NewView<RQForm4Table6_1View>();
        if (!view->LoadPage() || !WaitReady(view)) {
            state.SkipWithError("the page did not load");
            break;
        }
        const auto start = Clock::now();
        view->LoadFromDocument(report, false);  // copies the block and fills the page
        state.SetIterationTime(Seconds(start));
        if (view->RowCount() != 100) state.SkipWithError("wrong row count");
    }
}

// The same fill on a page that shows 100 rows already: the fill batch
// alone, without adding rows.
void Table6_1Fill100Again(benchmark::State& state) {
    const RQTarvikDocument report = Table6_1Report(100);
    auto* view = NewView<RQForm4Table6_1View>();
    if (!view->LoadPage() || !WaitReady(view) || !view->LoadFromDocument(report, false)) {
        state.SkipWithError("the page did not load");
        return;
    }
    for (auto _ : state) {
        const auto start = Clock::now();
        view->FillPage();
        state.SetIterationTime(Seconds(start));
    }
}

// Leaving a month cell of a row of table 1.1 until the row's running
// totals are in the page (the page read into the working copy and the
// row's totals written), in a report with running totals on.
void Table6_1LeaveCell(benchmark::State& state) {
    RQTarvikDocument report = Table6_1Report(3);
    RQForm4Chapter2& block = report.GetForm4Struct()->Chapter2;
    block.RunningTotals = 1;
    CalculateRunningTotals(&block);
    auto* view = NewView<celllefttiming::Timed<RQForm4Table6_1View>>();
    if (!view->LoadPage() || !WaitReady(view) || !view->LoadFromDocument(report, false)) {
        state.SkipWithError("the page did not load");
        return;
    }
    celllefttiming::LeaveCell(state, view, "C1_2", "C2_2", "FOT_P_2");
}

// The three steps of the SKE page one by one, on a view that shows the
// page already (BuildSKEPage then replaces a page of 1 000 rows).
void SkeSteps(benchmark::State& state) {
    const RQTarvikDocument report = SkeReport(1000);
    auto* view = NewView<RQTarvikSKEView>();
    const int step = static_cast<int>(state.range(0));
    if (view->BuildSKEPage(1000, report) != 1) {
        state.SkipWithError("the page was not built");
        return;
    }
    for (auto _ : state) {
        RQTarvikDocument checked;
        const auto start = Clock::now();
        if (step == 0) view->BuildSKEPage(1000, report);
        if (step == 1) view->ValidateCells(checked);
        if (step == 2) view->SaveToDocument(checked);
        state.SetIterationTime(Seconds(start));
    }
}

// BuildSKEPage in a new view, then ValidateCells and SaveToDocument of
// 1 000 rows, as a check with the SKE tab open does them. Argument 1: the
// view's page written with an empty table first, as the program writes it
// while its start dialog is read.
void Ske1000BuildValidateSave(benchmark::State& state) {
    const RQTarvikDocument report = SkeReport(1000);
    for (auto _ : state) {
        auto* view = NewView<RQTarvikSKEView>();
        view->RunScript("1", nullptr);  // its page process is up, as in a tab just made
        if (state.range(0) == 1) view->BuildSKEPage(0, RQTarvikDocument());
        RQTarvikDocument checked;
        const auto start = Clock::now();
        const int built = view->BuildSKEPage(1000, report);
        const bool valid = view->ValidateCells(checked);
        const bool saved = view->SaveToDocument(checked);
        state.SetIterationTime(Seconds(start));
        if (built != 1 || !valid || !saved || checked.GetForm4Struct()->SKECount != 1000 ||
            checked.GetForm4Struct()->SKERows[999].RECKON != 99.99)
            state.SkipWithError("the page was not built, checked and read back");
    }
}

// SaveToDocument of a page of 10 000 SKE rows (read in parts), once the
// page is built and drawn.
// A block of rows copied from a spreadsheet pasted into the first cell of
// an SKE table of one row: read, planned (every value checked) and shown,
// the rows added.
void SkePasteBlock(benchmark::State& state) {
    const int rows = int(state.range(0));
    std::string block;
    for (int i = 0; i < rows; ++i)
        block += "85." + std::to_string(10 + i % 90) + "\t" + std::to_string(1 + i % 32) +
                 "\t0,2\t0\t0\t\t1 000," + std::to_string(10 + i % 90) + "\t2 000,00\t3.000,50\n";
    const RQTarvikDocument report = SkeReport(1);
    for (auto _ : state) {
        auto* view = NewView<RQTarvikSKEView>();
        if (view->BuildSKEPage(1, report) != 1) {
            state.SkipWithError("the page was not built");
            break;
        }
        const auto start = Clock::now();
        const RQBlockPlan plan = view->PlanBlock("OKVED_1", BlockRows(block), {});
        const bool applied = plan.refused.empty() && view->ApplyBlock(plan);
        state.SetIterationTime(Seconds(start));
        if (!applied || view->RowCount() != rows) state.SkipWithError("the block was not taken");
    }
}

void Ske10000Save(benchmark::State& state) {
    const RQTarvikDocument report = SkeReport(10000);
    auto* view = NewView<RQTarvikSKEView>();
    if (view->BuildSKEPage(10000, report) != 1) {
        state.SkipWithError("the page was not built");
        return;
    }
    for (auto _ : state) {
        RQTarvikDocument saved;
        const auto start = Clock::now();
        const bool read = view->SaveToDocument(saved);
        state.SetIterationTime(Seconds(start));
        if (!read || saved.GetForm4Struct()->SKECount != 10000)
            state.SkipWithError("the rows were not read whole");
    }
}

int RunAll() {
    frame = new wxFrame(nullptr, wxID_ANY, "bench", wxPoint(0, 0), wxSize(1200, 900));
    frame->SetSizer(new wxBoxSizer(wxVERTICAL));
    frame->Show();
    benchmark::RegisterBenchmark("Table6_1/FillPage100/fresh", Table6_1Fill100)
        ->UseManualTime()
        ->Iterations(10)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Table6_1/FillPage100/shown", Table6_1Fill100Again)
        ->UseManualTime()
        ->Iterations(10)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Table6_1/LeaveCell/month", Table6_1LeaveCell)
        ->UseManualTime()
        ->Iterations(100)
        ->Unit(benchmark::kMillisecond);
    // 0 BuildSKEPage, 1 ValidateCells, 2 SaveToDocument
    benchmark::RegisterBenchmark("SKE/Step1000/shown", SkeSteps)
        ->DenseRange(0, 2)
        ->UseManualTime()
        ->Iterations(10)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("SKE/BuildValidateSave1000/new", Ske1000BuildValidateSave)
        ->Arg(0)
        ->Arg(1)
        ->UseManualTime()
        ->Iterations(10)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("SKE/PasteBlock", SkePasteBlock)
        ->Arg(1000)
        ->Arg(10000)
        ->UseManualTime()
        ->Iterations(2)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("SKE/Save10000/shown", Ske10000Save)
        ->UseManualTime()
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    frame->Destroy();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    return RQGuiHarness::RunInEventLoop(argc, argv, RunAll);
}
