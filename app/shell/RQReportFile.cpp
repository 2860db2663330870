/*
 * Keeps the report's file state: its path, stamp and lock, the unchanged text and the recovery
 * copy, telling the changed hook when the path or the shown modified flag turns. Opening goes
 * ClaimFile then TakeOpened; saving goes CheckTarget then Save, which writes, moves the lock to
 * the new file, stamps it and makes the written text the unchanged one. Restore drops the file
 * before adopting a recovery copy's report as changed.
 */
#include "RQReportFile.h"

#include <cstdio>
#include <filesystem>
#include <utility>

#include "FileAccess.h"

int DocumentText(RQTarvikDocument& document, RQTarvikDocument::XML_TYPE type, std::string& text) {
    char* buffer = nullptr;
    int length = 0;
    const int code = document.GetXML(type, buffer, length);
    // On a nonzero code or no buffer, text keeps whatever it held before.
    if (code == 0 && buffer) text.assign(buffer, std::size_t(length));
    Form4Document_Delete(buffer);
    return code;
}

std::string DocumentText(RQTarvikDocument& document, RQTarvikDocument::XML_TYPE type) {
    std::string text;
    // The status is dropped: any failure yields an empty string.
    DocumentText(document, type, text);
    return text;
}

RQReportFile::RQReportFile(std::function<void()> changed, std::string recoveryFolder)
    : changed_(std::move(changed)), recovery_(std::move(recoveryFolder)) {}

void RQReportFile::Changed() const {
    if (changed_) changed_();
}

std::string RQReportFile::ProposedFileName(const RQForm4TitleList& title) {
    char quarter[16];
    // The quarter is zero-padded: registration number R, year Y and quarter 3 give "R_Y_03.xml".
    std::snprintf(quarter, sizeof quarter, "%02d", title.QUART_NUM);
    return title.REG_NUM + "_" + std::to_string(title.YEAR_NUM) + "_" + quarter + ".xml";
}

std::string RQReportFile::ProposedName(const RQForm4TitleList& title) const {
    return restoredName_.empty() ? ProposedFileName(title) : restoredName_;
}

RQReportFile::Claim RQReportFile::ClaimFile(const std::string& path) const {
    Claim claim;
    // Unavailable counts as not held elsewhere, so the file still opens, only without a lock.
    if (!lock_.Covers(path))
        claim.heldElsewhere = claim.lock.Take(path) == RQReportLock::HeldElsewhere;
    return claim;
}

void RQReportFile::TakeOpened(const std::string& path, Claim claim) {
    // A claim without a lock lets go of a lock on another file but keeps one that already covers
    // this path.
    if (claim.lock.Held())
        lock_ = std::move(claim.lock);
    else if (!lock_.Covers(path))
        lock_.Release();  // no lock to be had for this one
    TakeFile(path, RQFileStamp::Of(path));
}

void RQReportFile::DropFile() {
    lock_.Release();
    path_.clear();
    stamp_.reset();
    restoredName_.clear();
    Changed();
}

void RQReportFile::TakeFile(const std::string& path, std::optional<RQFileStamp> stamp) {
    path_ = path;
    stamp_ = stamp;
    restoredName_.clear();
    Changed();
}

RQReportFile::Target RQReportFile::CheckTarget(const std::string& path) const {
    // Real paths are compared, so a link or ".." reaching the report's file still counts as its
    // own.
    if (!path_.empty() && RQReportLock::RealPath(path) == RQReportLock::RealPath(path_)) {
        // A file gone meanwhile is written anew.
        const std::optional<RQFileStamp> now = RQFileStamp::Of(path);
        // A file that was never stamped also counts as own; any stamp difference means
        // ChangedOnDisk.
        return !now || !stamp_ || *now == *stamp_ ? Target::OwnFile : Target::ChangedOnDisk;
    }
    // Reached only for other files, so the report's own file is never HeldElsewhere.
    if (lock_.HeldByOther(path)) return Target::HeldElsewhere;
    return Target::OtherFile;
}

int RQReportFile::Save(const std::string& path, RQTarvikDocument& document) {
    std::string text;
    if (const int code = DocumentText(document, RQTarvikDocument::XML_EXCHANGE, text); code != 0)
        return code;
    if (const int error = tarvik::file::ReplaceFile(path.c_str(), text, {}); error != 0)
        return TarvikSystemStatus(error);
    // The save put a new file in the report's place: the lock goes to it.
    if (!lock_.Covers(path) && lock_.Take(path) != RQReportLock::Taken) lock_.Release();
    TakeFile(path, RQFileStamp::Of(path));
    MarkUnchanged(std::move(text));
    return 0;
}

void RQReportFile::MarkUnchanged(std::string text) {
    unchangedText_ = std::move(text);
    recovery_.Discard();
    // An empty text leaves nothing to compare with, so the report is marked modified.
    NoteModified(unchangedText_.empty());
}

void RQReportFile::NoteModified(bool modified) {
    // The hook fires only when the flag actually turns.
    if (modified == shownModified_) return;
    shownModified_ = modified;
    Changed();
}

int RQReportFile::KeepCopy(RQRecoveryInfo info, std::string_view text) {
    // The current file and stamp replace whatever the caller put in info.
    info.reportFile = path_;
    info.reportStamp = stamp_;
    return recovery_.Keep(info, text);
}

void RQReportFile::Restore(RQRecoveryCopy copy, const RQRecoveryInfo& info, std::string text) {
    // DropFile runs first, so a copy without a file leaves the report with none.
    DropFile();
    if (!info.reportFile.empty()) {
        // Its own file again, unless another running program has it open.
        if (lock_.Take(info.reportFile) != RQReportLock::HeldElsewhere)
            TakeFile(info.reportFile, info.reportStamp);
        // Set after TakeFile, which clears it; set even when another program holds the file, so
        // the save dialog still proposes the name.
        restoredName_ = std::filesystem::path(info.reportFile).filename().string();
    }
    unchangedText_.clear();
    NoteModified(true);
    recovery_.Adopt(std::move(copy), std::move(text));
}
