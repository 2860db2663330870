// One step of "Правка → Отменить" and "Повторить" in the program's main
// window, from the command to the page showing what came back with its
// totals: an amount of table 1 (its totals recalculated) in a typical
// report, and a block of 100 SKE rows added to a table of 1 000 (the rows
// go, the table shown anew).
#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/fileconf.h>

#include <filesystem>
#include <memory>
#include <string>

#include "CMainFrame.h"
#include "CTarvikView.h"
#include "FilledReport.h"
#include "RQEditHistory.h"
#include "RQGuiHarness.h"
#include "RQPageView.h"
#include "RQSettings.h"
#include "RQTarvikSKEView.h"
#include "StepTiming.h"
#include "TempDir.h"

namespace {

using steptiming::Clock;
using steptiming::Seconds;

CMainFrame* frame = nullptr;
std::string folder;

// The report of the file opened and every page filled.
bool Open(const std::string& path) {
    CTarvikView* view = frame->View();
    return view->OpenReportFile(wxString::FromUTF8(path)) && view->WaitForPages() &&
           RQGuiHarness::PumpUntil([view] { return !view->IsBusy(); });
}

// Times the step taken back (arg 0) or made again (arg 1).
void TimeStep(benchmark::State& state, RQEditHistory& history) {
    const bool redo = state.range(0) == 1;
    if (redo) history.Undo();
    const auto start = Clock::now();
    const bool done = redo ? history.Redo() : history.Undo();
    state.SetIterationTime(Seconds(start));
    if (!done) state.SkipWithError("the step was not taken");
}

// An amount of table 1 typed in (as EnterCellText puts it, a step like
// a typed one), then taken back: the month and the totals that depend on
// it.
void TypedAmount(benchmark::State& state) {
    tarvik::testsupport::TempDir dir("tarvik-undo-bench");
    RQTarvikDocument report;
    tarvik::testsupport::FillPrintReport(*report.GetForm4Struct(), 5, 10);
    const std::string path = (dir.path() / "report.xml").string();
    if (report.SaveXML(RQTarvikDocument::XML_EXCHANGE, path.c_str()) != 0 || !Open(path))
        return state.SkipWithError("the report did not open");
    CTarvikView* view = frame->View();
    RQPageView* page = view->Page(SlotTable6_7);
    int n = 0;
    for (auto _ : state) {
        if (!page->EnterCellText("C2", std::to_string(777 + n++ % 2) + ",13"))
            return state.SkipWithError("the cell did not take the amount");
        TimeStep(state, view->History());
    }
}

// 100 rows pasted after the 1 000 of the SKE table, then taken back.
void SkeBlock(benchmark::State& state) {
    tarvik::testsupport::TempDir dir("tarvik-undo-bench");
    RQTarvikDocument report;
    tarvik::testsupport::FillPrintReport(*report.GetForm4Struct(), 1000, 1);
    const std::string path = (dir.path() / "report.xml").string();
    if (report.SaveXML(RQTarvikDocument::XML_EXCHANGE, path.c_str()) != 0 || !Open(path))
        return state.SkipWithError("the report did not open");
    CTarvikView* view = frame->View();
    auto* ske = dynamic_cast<RQTarvikSKEView*>(view->Page(SlotSKE));
    if (!ske || ske->RowCount() != 1000) return state.SkipWithError("no SKE table of 1 000 rows");
    std::string block;
    for (int r = 0; r < 100; ++r)
        block +=
            "85.11\t" + std::to_string(1 + r % 32) + "\t0,2\t0\t0\t\t1 000,10\t2 000,00\t3,50\n";
    const RQBlockPlan plan = ske->PlanBlock("OKVED_1001", BlockRows(block), {});
    for (auto _ : state) {
        if (!plan.refused.empty() || !ske->ApplyBlock(plan) || ske->RowCount() != 1100)
            return state.SkipWithError("the block was not taken");
        TimeStep(state, view->History());
        if (ske->RowCount() != (state.range(0) == 1 ? 1100 : 1000))
            return state.SkipWithError("the rows did not follow the step");
        // The next block goes onto the 1 000 rows again.
        if (state.range(0) == 1) view->History().Undo();
    }
    state.counters["rows"] = 1100;
}

int RunAll() {
    // The settings and recovery copies in a folder of the benchmark's.
    folder = (std::filesystem::temp_directory_path() / "tarvik-undo-bench-home").string();
    std::filesystem::create_directories(folder);
    setenv("XDG_STATE_HOME", folder.c_str(), 1);
    auto config = std::make_unique<wxFileConfig>("tarvik", "Tarvik",
                                                 wxString::FromUTF8(folder + "/settings.ini"));
    auto settings = std::make_unique<RQSettings>(config.get());
    frame = new CMainFrame(*settings);
    frame->Show();
    benchmark::RegisterBenchmark("Undo/TypedAmountOfTable1", TypedAmount)
        ->Arg(0)
        ->Arg(1)
        ->UseManualTime()
        ->Iterations(30)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Undo/SkeBlockOf100RowsAfter1000", SkeBlock)
        ->Arg(0)
        ->Arg(1)
        ->UseManualTime()
        ->Iterations(10)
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
    return RQGuiHarness::RunInEventLoop(argc, argv, RunAll);
}
