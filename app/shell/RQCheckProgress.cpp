/*
 * Drives the progress window of a long report check. The constructor opens a wxProgressDialog only
 * when the largest page holds at least kShownFrom cells, and it hooks each given page's chunk
 * listener to Update. Begin moves the bar to the start of each stage. The destructor unhooks the
 * listeners. Once the user presses "Отмена", every later Update returns false, which the pages
 * take as the answer to stop.
 */
#include "RQCheckProgress.h"

#include <wx/progdlg.h>

#include "RQHtmlView.h"
#include "RQShellText.h"

using RQText::U8;

namespace {

// The bar's scale, split evenly among the StageCount stages.
constexpr int kRange = 1000;
// The check of fewer cells is over in a moment: no window.
constexpr std::size_t kShownFrom = 30000;

const char* StageText(RQCheckProgress::Stage stage) {
    switch (stage) {
        case RQCheckProgress::Validating:
            return "Проверка значений ячеек…";
        case RQCheckProgress::Reading:
            return "Чтение страниц и проверка контрольных соотношений…";
        default:
            return "Отметка ошибок на страницах…";
    }
}

}  // namespace

RQCheckProgress::RQCheckProgress(wxWindow* parent, std::vector<RQHtmlView*> pages,
                                 std::size_t cells)
    : pages_(std::move(pages)) {
    if (cells >= kShownFrom)
        window_ = std::make_unique<wxProgressDialog>(
            U8("Проверка отчета"), U8(StageText(Validating)), kRange, parent,
            wxPD_APP_MODAL | wxPD_CAN_ABORT | wxPD_AUTO_HIDE | wxPD_ELAPSED_TIME);
    for (RQHtmlView* page : pages_)
        if (page)
            page->SetChunkListener(
                [this](std::size_t done, std::size_t total) { return Update(done, total); });
}

// The listeners capture this, so they are cleared before the object goes.
RQCheckProgress::~RQCheckProgress() {
    for (RQHtmlView* page : pages_)
        if (page) page->SetChunkListener({});
}

void RQCheckProgress::Begin(Stage stage) {
    stage_ = stage;
    if (window_ && !cancelled_ &&
        !window_->Update(int(stage) * kRange / int(StageCount), U8(StageText(stage))))
        cancelled_ = true;
}

bool RQCheckProgress::Update(std::size_t done, std::size_t total) {
    if (cancelled_) return false;
    if (!window_) return true;
    // Each stage owns a third of the bar, for example stage Reading (1) with 250 of 1000 parts
    // done: (1 + 0.25) * 1000 / 3 = 416. A total of zero counts as the stage finished.
    const int value = int((int(stage_) + (total ? double(done) / double(total) : 1.0)) * kRange /
                          int(StageCount));
    // Kept below kRange: reaching the maximum would let wxPD_AUTO_HIDE close the window while the
    // check still runs.
    if (!window_->Update(std::min(value, kRange - 1))) cancelled_ = true;
    return !cancelled_;
}
