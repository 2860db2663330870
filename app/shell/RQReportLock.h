// RQReportLock: the mark that a report file is open in a running program,
// so that a second program opening the same report learns of it instead of
// undoing the first one's work. A lock file beside the recovery copies,
// named by the report file's real path, locked (flock) while the report is
// open; gone with the program, however it ends.
#pragma once

#include <string>

#include "RQFileLock.h"

class RQReportLock {
public:
    enum Result {
        Taken,
        // Another running program has the report open.
        HeldElsewhere,
        // The lock cannot be made (no folder, no permission): the report
        // opens without one.
        Unavailable,
    };

    RQReportLock() = default;
    // Lets the report go.
    ~RQReportLock() { Release(); }
    RQReportLock(RQReportLock&& other) noexcept = default;
    // Lets this object's report go and takes over the other's.
    RQReportLock& operator=(RQReportLock&& other) noexcept;
    RQReportLock(const RQReportLock&) = delete;
    RQReportLock& operator=(const RQReportLock&) = delete;

    // The real path of a report file: links and "." / ".." resolved; for a
    // file not there yet, its folder's real path and its name.
    static std::string RealPath(const std::string& path);
    // The lock file of the report of that real path in the folder.
    static std::string LockPath(const std::string& folder, const std::string& realPath);

    // Takes the lock of the report at path, letting go a lock held before
    // only when it is taken. Holding the same report already is Taken.
    Result Take(const std::string& folder, const std::string& path);
    // Whether another running program holds the lock of the report at path
    // (never this object's own report).
    bool HeldByOther(const std::string& folder, const std::string& path) const;
    // Lets the report go (the lock file is removed).
    void Release();

    bool Held() const { return lock_.Held(); }
    // The real path of the report held; empty when none is held.
    const std::string& ReportPath() const { return reportPath_; }
    // Whether the lock held is that of the report at path.
    bool Covers(const std::string& path) const;

private:
    RQFileLock lock_;
    std::string reportPath_;
};
