// The time from the user leaving a cell (a real focusout in the page) until
// the page view has handled it: the totals it recomputes are then in the
// page. For any page view.
#pragma once

#include <benchmark/benchmark.h>
#include <wx/webview.h>

#include <chrono>
#include <string>

#include "RQGuiHarness.h"

namespace celllefttiming {

inline double WallClockMs() {
    return std::chrono::duration<double, std::milli>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// The view, noting when it has finished with a cell that was left.
template <class View>
class Timed : public View {
public:
    using View::View;
    int cellsLeft = 0;
    double doneAtMs = 0;

protected:
    void OnCellLeft(const std::string& id) override {
        View::OnCellLeft(id);
        doneAtMs = WallClockMs();
        ++cellsLeft;
    }
};

// Each iteration puts a new value into the focused cell, as typing would,
// and then moves the focus to the other cell of the pair, in the page; the
// view reads the cell left, recalculates and writes the totals. Measured
// from the focusout in the page (its wall clock) to the view having written
// the totals (wall clock here). The total must have changed at the end.
template <class View>
void LeaveCell(benchmark::State& state, Timed<View>* view, const char* first, const char* second,
               const char* total) {
    view->RunScript(
        "if (!window.leftAtInstalled) { window.leftAtInstalled = true;"
        " document.addEventListener('focusout', function () {"
        " window.leftAt = performance.timeOrigin + performance.now(); }, true); } 1",
        nullptr);
    view->FocusCell(first);
    RQGuiHarness::PumpUntil([view] { return !view->IsBusy(); });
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

}  // namespace celllefttiming
