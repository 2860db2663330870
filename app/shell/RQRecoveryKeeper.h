// RQRecoveryKeeper: the one recovery copy of a running program's report.
// The tab view hands it the report's text while the report has unsaved
// changes; the keeper writes it (only when it differs from what it wrote
// last) and removes it when the report is saved, given up or closed.
//
// The copy's files exist only while there is something to recover: the
// first Keep makes them, Discard removes them. Destroying the keeper
// discards the copy; Leave keeps it for the next start instead (a close
// that cannot ask the user).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "RQRecoveryCopy.h"

class RQRecoveryKeeper {
public:
    explicit RQRecoveryKeeper(std::string folder = RQRecoveryCopy::DefaultFolder());
    ~RQRecoveryKeeper();
    RQRecoveryKeeper(const RQRecoveryKeeper&) = delete;
    RQRecoveryKeeper& operator=(const RQRecoveryKeeper&) = delete;

    // Keeps the report's text and info as the copy. Nothing is written when
    // the text and the report's file are those written last; otherwise the
    // copy says it changed at info.changed. 0 or errno.
    int Keep(const RQRecoveryInfo& info, std::string_view text);
    // The report has no unsaved changes: the copy goes.
    void Discard();
    // Leaves the copy for the next start and lets its lock go.
    void Leave();
    // Goes on with a copy claimed from a program that is gone (its text is
    // the report now shown), instead of a copy of its own.
    void Adopt(RQRecoveryCopy copy, std::string text);

    bool HasCopy() const { return copy_.has_value(); }
    // The copy's file, empty without a copy.
    std::string CopyPath() const { return copy_ ? copy_->Path() : std::string(); }
    const std::string& Folder() const { return folder_; }
    // How many writes Keep has made.
    unsigned Writes() const { return writes_; }

private:
    std::string folder_;
    std::optional<RQRecoveryCopy> copy_;
    std::string written_;
    std::string writtenFile_;
    unsigned writes_ = 0;
};
