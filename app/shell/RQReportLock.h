// RQReportLock: the mark that a report file is open in a running program,
// so that a second program opening the same report learns of it instead of
// undoing the first one's work.
//
// The lock is the report file's own: an flock on the file itself, held
// through a descriptor open for reading while the report is open. So it is
// keyed by the file (its device and inode): the same report reached by
// another path, through a symbolic or a hard link, is locked too; it needs
// no folder of its own and holds whatever becomes of the recovery folder;
// it is gone with the program, however it ends. A save puts a new file in
// the report's place, and the lock is then taken on that file.
#pragma once

#include <sys/types.h>

#include <string>

class RQReportLock {
public:
    enum Result {
        Taken,
        // Another running program has the report open.
        HeldElsewhere,
        // The lock cannot be had (no such file, not a regular file, no
        // permission to read it, a file system without locks): the report
        // opens without one.
        Unavailable,
    };

    RQReportLock() = default;
    // Lets the report go.
    ~RQReportLock() { Release(); }
    RQReportLock(RQReportLock&& other) noexcept;
    // Lets this object's report go and takes over the other's.
    RQReportLock& operator=(RQReportLock&& other) noexcept;
    RQReportLock(const RQReportLock&) = delete;
    RQReportLock& operator=(const RQReportLock&) = delete;

    // The real path of a report file: links and "." / ".." resolved; for a
    // file not there yet, its folder's real path and its name.
    static std::string RealPath(const std::string& path);

    // Takes the lock of the report file at path, letting go a lock held
    // before only when it is taken. Holding that file already is Taken.
    Result Take(const std::string& path);
    // Whether another running program holds the lock of the report file at
    // path (never this object's own file).
    bool HeldByOther(const std::string& path) const;
    // Lets the report go.
    void Release();

    bool Held() const { return fd_ >= 0; }
    // Whether the lock held is that of the file now at path.
    bool Covers(const std::string& path) const;

private:
    int fd_ = -1;
    dev_t device_ = 0;
    ino_t inode_ = 0;
};
