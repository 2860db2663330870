// RQCheckProgress: the progress of a check of a large report, and its
// "Отмена". A check reads, checks and marks every cell of every page; a
// table of thousands of rows takes seconds, read a part at a time. While
// the object lives, each part that is done moves the bar of a progress
// window, and "Отмена" stops the check at the end of the part under way.
// The window is shown only for a report of tens of thousands of cells.
//
// The check goes through stages (cells checked, pages read, findings
// marked); the caller names each one as it starts.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

class RQHtmlView;
class wxProgressDialog;
class wxWindow;

class RQCheckProgress {
public:
    enum Stage { Validating, Reading, Marking, StageCount };

    // cells: how many cells the largest page holds (the progress window
    // comes only for many).
    RQCheckProgress(wxWindow* parent, std::vector<RQHtmlView*> pages, std::size_t cells);
    ~RQCheckProgress();
    RQCheckProgress(const RQCheckProgress&) = delete;
    RQCheckProgress& operator=(const RQCheckProgress&) = delete;

    void Begin(Stage stage);
    // True once the user pressed "Отмена".
    bool Cancelled() const { return cancelled_; }
    // The progress window, null for a small report.
    wxProgressDialog* Window() const { return window_.get(); }

private:
    bool Update(std::size_t done, std::size_t total);

    std::vector<RQHtmlView*> pages_;
    std::unique_ptr<wxProgressDialog> window_;
    Stage stage_ = Validating;
    bool cancelled_ = false;
};
