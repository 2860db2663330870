// RQRecoveryCopy: a recovery copy of a report with unsaved changes, kept in
// a private folder ($XDG_STATE_HOME/tarvik/recovery) so that a program that
// crashed or was killed loses nothing the next start cannot bring back.
//
// A copy is two files named by the copy's id: "<id>.recovery" (a short
// header with what the copy is, then the report's text) and "<id>.lock",
// locked by the program that keeps the copy for as long as it runs. A copy
// whose lock nobody holds was left by a program that is gone; the next
// start claims it (takes its lock) and offers it. Two running programs
// never take each other's copy.
//
// The copy is written aside and renamed over the old one, so it is always
// a whole copy (the new one or the one before); a file without its header's
// full length of text is not a copy and is never offered. Files 0600, the
// folder 0700.
#pragma once

#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "RQFileLock.h"
#include "RQFileStamp.h"

// What the header of a copy says.
struct RQRecoveryInfo {
    // The report's own file (UTF-8), empty for a report without one.
    std::string reportFile;
    // The stamp of that file when the report was opened from it or saved
    // to it.
    std::optional<RQFileStamp> reportStamp;
    std::string regNum;
    int year = 0;
    int quarter = 0;  // QUART_NUM: 3, 6, 9, 12
    // When the report last changed.
    std::time_t changed = 0;

    bool operator==(const RQRecoveryInfo&) const = default;
};

class RQRecoveryCopy {
public:
    // $XDG_STATE_HOME/tarvik/recovery (an absolute XDG_STATE_HOME), else
    // ~/.local/state/tarvik/recovery.
    static std::string DefaultFolder();
    // Makes the folder and the missing folders above it; the folders made
    // and the folder itself are private to the user (0700). 0 or errno.
    static int MakeFolder(const std::string& folder);

    // A new copy of this program in the folder (made when missing), its
    // lock held; nothing is written yet. None when the folder or the lock
    // cannot be made (*error: the errno value).
    static std::optional<RQRecoveryCopy> Create(const std::string& folder, int* error = nullptr);
    // The whole copies in the folder that no running program holds, each
    // now held by the object returned, the latest change first. An empty
    // copy (a program ended before its first write) and a lock without a
    // copy are removed; a damaged copy is left alone.
    static std::vector<RQRecoveryCopy> ClaimOrphans(const std::string& folder);

    RQRecoveryCopy(RQRecoveryCopy&&) = default;
    RQRecoveryCopy& operator=(RQRecoveryCopy&&) = default;

    // Writes the report's text with its info as the copy, replacing the
    // one before as a whole. 0 or errno.
    int Write(const RQRecoveryInfo& info, std::string_view text);
    // Reads the copy back. False when it is missing or not whole.
    bool Read(RQRecoveryInfo& info, std::string& text) const;
    // The info of the copy as it was claimed or last written.
    const RQRecoveryInfo& Info() const { return info_; }
    // Removes the copy and its lock, then lets the lock go.
    void Delete();
    // Lets the lock go and leaves the copy for a later start.
    void Release() { lock_.Release(); }
    bool Held() const { return lock_.Held(); }
    const std::string& Id() const { return id_; }
    // The "<id>.recovery" file.
    std::string Path() const;

    // The header of a copy of length bytes of text, and the parts of a
    // copy's content (false when it is not a whole copy).
    static std::string Header(const RQRecoveryInfo& info, std::size_t length);
    static bool Parse(std::string_view content, RQRecoveryInfo& info, std::string_view& text);

private:
    RQRecoveryCopy(std::string folder, std::string id, RQFileLock lock);
    std::string LockPath() const;

    std::string folder_;
    std::string id_;
    RQFileLock lock_;
    RQRecoveryInfo info_;
};
