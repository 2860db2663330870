// The page of printed tables 1 and 2 with a full report in the real web
// view: each page-wide pass of its view, and the time from the user leaving
// a cell (a real focusout in the page) until the recomputed totals are in
// the page.
#include <benchmark/benchmark.h>
#include <wx/frame.h>
#include <wx/webview.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "RQCellText.h"
#include "RQForm4Table6_7View.h"
#include "RQGuiHarness.h"

namespace {

double WallClockMs() {
    return std::chrono::duration<double, std::milli>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// The view, noting when it has finished with a cell that was left: the
// recomputed totals are then in the page.
class BenchView : public RQForm4Table6_7View {
public:
    using RQForm4Table6_7View::RQForm4Table6_7View;
    int cellsLeft = 0;
    double doneAtMs = 0;

protected:
    void OnCellLeft(const std::string& id) override {
        RQForm4Table6_7View::OnCellLeft(id);
        doneAtMs = WallClockMs();
        ++cellsLeft;
    }
};

BenchView* view = nullptr;
RQTarvikDocument report;

// Every cell of both tables filled, nine payment orders, the totals
// calculated.
void FillReport() {
    RQForm4Chapter2& b = report.GetForm4Struct()->Chapter2;
    b.IS_INV = 1;
    RQForm4Table6& t6 = b.Table6;
    double value = 1000.25;
    for (double* field : {&t6.NC, &t6.NC1, &t6.NC2, &t6.NC3, &t6.T1R3C2, &t6.C1, &t6.C2, &t6.C3,
                          &t6.T1R5C2, &t6.I1, &t6.I2, &t6.I3})
        *field = value += 17;
    t6.RATE_MIS = 1.7;
    t6.RATE_DEC = 10;
    t6.RATE_INC = 5;
    t6.INC_DATE = *RQCellText::LocalMidnight(1, 2, 2017);
    RQForm4Table7& t7 = b.Table7;
    for (double* field :
         {&t7.T7R1C1,  &t7.T7R3C1,  &t7.T7R5C1,  &t7.T7R6C1,   &t7.T7R7C1,  &t7.T7R9C1,
          &t7.T7R13C1, &t7.T7R11C1, &t7.T7R16C1, &t7.T7R17C61, &t7.T7R18C1, &t7.T7R39C1,
          &t7.T7R19C1, &t7.T7R40C1, &t7.T7R21C1, &t7.T7R23C1,  &t7.T7R24C1, &t7.T7R25C1,
          &t7.T7R27C1, &t7.T7R38C1, &t7.T7R34C1, &t7.T7R35C1,  &t7.T7R41C1, &t7.T7R42C1})
        *field = value += 3.5;
    b.PayOrderCount = 9;
    b.AllocPayOrder();
    for (int i = 0; i < 9; ++i) {
        b.PayOrders[i].NUM = std::to_string(100 + i);
        b.PayOrders[i].SUM = 500 + i;
        b.PayOrders[i].DT = *RQCellText::LocalMidnight(5 + i, 1 + i / 3, 2017);
    }
    report.CalculateReport();
}

// Each time a report whose every value differs from the one shown, as when
// another report is opened.
void Fill(benchmark::State& state) {
    RQTarvikDocument shifted(report);
    for (double RQForm4Table6::*field :
         {&RQForm4Table6::NC, &RQForm4Table6::NC1, &RQForm4Table6::NC2, &RQForm4Table6::NC3,
          &RQForm4Table6::T1R3C2, &RQForm4Table6::C1, &RQForm4Table6::C2, &RQForm4Table6::C3,
          &RQForm4Table6::T1R5C2, &RQForm4Table6::I1, &RQForm4Table6::I2, &RQForm4Table6::I3})
        shifted.GetForm4Struct()->Chapter2.Table6.*field += 0.5;
    RQForm4Chapter2& s = shifted.GetForm4Struct()->Chapter2;
    for (double* field :
         {&s.Table7.T7R1C1,  &s.Table7.T7R3C1,   &s.Table7.T7R5C1,  &s.Table7.T7R6C1,
          &s.Table7.T7R7C1,  &s.Table7.T7R9C1,   &s.Table7.T7R13C1, &s.Table7.T7R11C1,
          &s.Table7.T7R16C1, &s.Table7.T7R17C61, &s.Table7.T7R18C1, &s.Table7.T7R39C1,
          &s.Table7.T7R19C1, &s.Table7.T7R40C1,  &s.Table7.T7R21C1, &s.Table7.T7R23C1,
          &s.Table7.T7R24C1, &s.Table7.T7R25C1,  &s.Table7.T7R27C1, &s.Table7.T7R38C1,
          &s.Table7.T7R34C1, &s.Table7.T7R35C1,  &s.Table7.T7R41C1, &s.Table7.T7R42C1})
        *field += 0.5;
    for (int i = 0; i < s.PayOrderCount; ++i) {
        s.PayOrders[i].SUM += 1;
        s.PayOrders[i].NUM += "1";
        s.PayOrders[i].DT += 24 * 3600;
    }
    bool flip = false;
    for (auto _ : state) {
        view->LoadFromDocument((flip = !flip) ? shifted : report, false);
    }
    view->LoadFromDocument(report, false);
}

void Save(benchmark::State& state) {
    RQTarvikDocument document;
    for (auto _ : state) view->SaveToDocument(document);
    if (document.GetForm4Struct()->Chapter2.PayOrderCount != 9)
        state.SkipWithError("the payment orders were not read back");
}

void Validate(benchmark::State& state) {
    for (auto _ : state) {
        RQTarvikDocument document;
        if (!view->ValidateCells(document)) state.SkipWithError("the full report has errors");
    }
}

void Mark(benchmark::State& state) {
    RQTarvikDocument document;
    RQErrorCellDescription finding;
    for (const CellDescription& cell : Table6_7Cells) {
        finding.Set(cell.TableId, RQErrorCellDescription::RECORD_ERROR, cell.Row, cell.Column,
                    cell.Id, "ошибка");
        document.AppendErrorCell(&finding);
    }
    for (auto _ : state) view->MarkFindings(document);
}

void RefreshFromWorkingCopy(benchmark::State& state) {
    for (auto _ : state) view->RefreshTotals(nullptr);
}

void RefreshWithDocument(benchmark::State& state) {
    RQTarvikDocument document(report);
    for (auto _ : state) view->RefreshTotals(&document);
}

void ReadPayOrders(benchmark::State& state) {
    RQForm4Chapter2 block;
    for (auto _ : state) view->ReadPayOrders(block);
}

// Each iteration puts a new value into the focused cell, as typing would,
// and then moves the focus to the other cell of the pair, in the page; the view reads
// the cell left, recalculates and writes the totals. Measured from the
// focusout in the page (its wall clock) to the view having written the
// totals (wall clock here).
void LeaveCell(benchmark::State& state, const char* first, const char* second, const char* total) {
    view->RunScript(
        "if (!window.leftAtInstalled) { window.leftAtInstalled = true;"
        " document.addEventListener('focusout', function () {"
        " window.leftAt = performance.timeOrigin + performance.now(); }, true); } 1",
        nullptr);
    view->FocusCell(first);
    RQGuiHarness::PumpUntil([] { return !view->IsBusy(); });
    const char* ids[2] = {first, second};
    int i = 0;
    static int serial = 0;  // a new value each time, also across repetitions
    std::string before;
    view->GetValue(total, before);
    for (auto _ : state) {
        int left = view->cellsLeft;
        const char* from = ids[i % 2];
        const char* to = ids[(i + 1) % 2];
        // The value as typed (laid out, as after the keystrokes), then the
        // focus moves on.
        view->RunScript(std::string("document.getElementById('") + from + "').value = '" +
                            std::to_string(100 + serial++) + ",5'; document.body.offsetHeight; 1",
                        nullptr);
        view->GetWebView()->RunScriptAsync(
            wxString::Format("document.getElementById('%s').focus();", to));
        ++i;
        if (!RQGuiHarness::PumpUntil([&] { return view->cellsLeft > left && !view->IsBusy(); },
                                     5000)) {
            state.SkipWithError("the cell left was not handled");
            break;
        }
        std::string leftAt;
        view->RunScript("String(window.leftAt)", &leftAt);
        state.SetIterationTime((view->doneAtMs - std::stod(leftAt)) / 1000.0);
    }
    std::string after;
    view->GetValue(total, after);
    if (after == before) state.SkipWithError("the total did not change");
}

int RunAll() {
    auto* frame = new wxFrame(nullptr, wxID_ANY, "bench", wxPoint(0, 0), wxSize(1180, 980));
    view = new BenchView(frame);
    frame->Show();
    FillReport();
    view->LoadFromDocument(report, true);
    if (!view->LoadPage() || !RQGuiHarness::PumpUntil([] { return view->IsPageReady(); },
                                                      RQHtmlView::PageLoadTimeoutMs)) {
        std::fprintf(stderr, "the page of tables 1 and 2 did not load\n");
        return 1;
    }
    auto ms = benchmark::kMillisecond;
    benchmark::RegisterBenchmark("Table6_7/FillPage", Fill)->Unit(ms);
    benchmark::RegisterBenchmark("Table6_7/SaveToDocument", Save)->Unit(ms);
    benchmark::RegisterBenchmark("Table6_7/ValidateCells", Validate)->Unit(ms);
    benchmark::RegisterBenchmark("Table6_7/MarkFindings", Mark)->Unit(ms);
    benchmark::RegisterBenchmark("Table6_7/RefreshTotals/working-copy", RefreshFromWorkingCopy)
        ->Unit(ms);
    benchmark::RegisterBenchmark("Table6_7/RefreshTotals/document", RefreshWithDocument)->Unit(ms);
    benchmark::RegisterBenchmark("Table6_7/ReadPayOrders", ReadPayOrders)->Unit(ms);
    benchmark::RegisterBenchmark("Table6_7/LeaveCell/table1", LeaveCell, "C2", "I2", "SUM_R1C5")
        ->UseManualTime()
        ->Iterations(100)
        ->Unit(ms);
    benchmark::RegisterBenchmark("Table6_7/LeaveCell/payorder-sum", LeaveCell, "PO_SUM1", "PO_SUM2",
                                 "SUM_T7R29C1")
        ->UseManualTime()
        ->Iterations(100)
        ->Unit(ms);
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
