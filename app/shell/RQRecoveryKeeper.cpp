/*
 * Holds at most one RQRecoveryCopy for the running report. It creates the copy on the first Keep
 * that must write and remembers the text and report file last written. Discard deletes the copy's
 * files, Leave only lets the lock go, and the destructor discards.
 */
#include "RQRecoveryKeeper.h"

#include <utility>

RQRecoveryKeeper::RQRecoveryKeeper(std::string folder) : folder_(std::move(folder)) {}

RQRecoveryKeeper::~RQRecoveryKeeper() {
    Discard();
}

int RQRecoveryKeeper::Keep(const RQRecoveryInfo& info, std::string_view text) {
    // A change to info alone, such as a new changed time, writes nothing.
    if (copy_ && text == written_ && info.reportFile == writtenFile_) return 0;
    if (!copy_) {
        int error = 0;
        copy_ = RQRecoveryCopy::Create(folder_, &error);
        if (!copy_) return error;
    }
    int error = copy_->Write(info, text);
    if (error != 0) return error;
    written_.assign(text);
    writtenFile_ = info.reportFile;
    ++writes_;
    return 0;
}

void RQRecoveryKeeper::Discard() {
    if (copy_) copy_->Delete();
    copy_.reset();
    written_.clear();
    writtenFile_.clear();
}

void RQRecoveryKeeper::Leave() {
    if (copy_) copy_->Release();
    copy_.reset();
    written_.clear();
    writtenFile_.clear();
}

void RQRecoveryKeeper::Adopt(RQRecoveryCopy copy, std::string text) {
    // The adopted text counts as already written, so a Keep with the same text and file writes
    // nothing.
    Discard();
    writtenFile_ = copy.Info().reportFile;
    copy_ = std::move(copy);
    written_ = std::move(text);
}
