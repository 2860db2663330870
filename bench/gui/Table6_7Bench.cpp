// The page of printed tables 1 and 2 with a full report in the real web
// view: each page-wide pass of its view, the time from the user leaving a
// cell (a real focusout in the page) until the recomputed totals are in the
// page, and the time a key typed into an amount cell takes to reach it.
#include <benchmark/benchmark.h>
#include <wx/frame.h>
#include <wx/webview.h>

#include <cstdio>
#include <string>
#include <utility>

#include "CellLeftTiming.h"
#include "RQCellText.h"
#include "RQForm4Table6_7View.h"
#include "RQGuiHarness.h"
#include "RQSimulatedUser.h"
#include "XKeyboard.h"

namespace {

// The view, noting when it has finished with a cell that was left: the
// recomputed totals are then in the page.
using BenchView = celllefttiming::Timed<RQForm4Table6_7View>;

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
    for (const CellDescription& cell : RQForm4Table6_7View::Table6_7Cells) {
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

void LeaveCell(benchmark::State& state, const char* first, const char* second, const char* total) {
    celllefttiming::LeaveCell(state, view, first, second, total);
}

// A key typed into an amount cell until the page has its character: the
// key from the X server through the web view into the page, past the
// page's key filter. Each iteration types an amount of 20 keys one by one,
// each once the one before is in the cell, after a pause (a person's pace)
// or at once; its time is the mean per key, from the key sent (wall clock
// here) to its input in the page (wall clock there). The page's own part,
// from the key's keydown to its input, the filter included, is a counter.
void TypeAmount(benchmark::State& state, const char* id, int pauseMs) {
    static const std::string typed = "1 234 567 890 123,45";  // 20 keys, each accepted
    view->RunScript(
        "if (!window.keyLog) { window.keyLog = {down: [], input: []};"
        " window.addEventListener('keydown', function () {"
        "  keyLog.down.push(performance.timeOrigin + performance.now()); }, true);"
        " document.addEventListener('input', function () {"
        "  keyLog.input.push(performance.timeOrigin + performance.now()); }); } 1",
        nullptr);
    RQSimulatedUser user(view);
    if (!user.Click(id)) {
        state.SkipWithError("the cell did not take the focus");
        return;
    }
    XKeyboard keyboard;
    const std::string clear = std::string("document.getElementById('") + id +
                              "').value = ''; keyLog.down = []; keyLog.input = []; 1";
    const auto inputs = [] {
        std::string count;
        view->RunScript("String(keyLog.input.length)", &count);
        return count.empty() ? -1 : std::stoi(count);
    };
    // When the page had the key down and its input.
    const auto times = [](std::size_t key) {
        std::string text;
        view->RunScript("keyLog.down[" + std::to_string(key) + "] + ' ' + keyLog.input[" +
                            std::to_string(key) + "]",
                        &text);
        double down = 0, input = 0;
        std::sscanf(text.c_str(), "%lf %lf", &down, &input);
        return std::pair(down, input);
    };
    double pageMsPerKey = 0;
    for (auto _ : state) {
        view->RunScript(clear, nullptr);
        double total = 0, page = 0;
        for (std::size_t key = 0; key < typed.size(); ++key) {
            if (pauseMs > 0) RQGuiHarness::PumpUntil([] { return false; }, pauseMs);
            const double sent = celllefttiming::WallClockMs();
            if (!keyboard.Type(typed[key]) ||
                !RQGuiHarness::PumpUntil([&] { return inputs() > static_cast<int>(key); }))
                break;
            const auto [down, input] = times(key);
            total += input - sent;
            page += input - down;
        }
        if (user.Value(id) != typed || inputs() != static_cast<int>(typed.size())) {
            state.SkipWithError("the keys did not all reach the cell, once each");
            break;
        }
        state.SetIterationTime(total / typed.size() / 1000.0);
        pageMsPerKey += page / typed.size();
    }
    state.counters["page_ms_per_key"] =
        benchmark::Counter(pageMsPerKey, benchmark::Counter::kAvgIterations);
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
    benchmark::RegisterBenchmark("Table6_7/TypeAmount/per-key", TypeAmount, "C3", 0)
        ->UseManualTime()
        ->Iterations(10)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("Table6_7/TypeAmount/per-key-paced", TypeAmount, "C3", 150)
        ->UseManualTime()
        ->Iterations(10)
        ->Unit(benchmark::kMicrosecond);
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
