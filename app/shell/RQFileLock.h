// RQFileLock: an exclusive lock (flock) on a small file, held by the object
// until it is released or destroyed, and by no process after this one ends,
// however it ends. The lock tells running programs apart from ones that are
// gone: a lock that cannot be taken belongs to a program that still runs.
//
// The lock file is made (0600) when missing and may be removed by its
// holder; a lock taken on a file that its previous holder has just removed
// is given up and taken again on the file now at the path, so two holders
// of one path never both think they hold it. The descriptor is closed on
// exec, so programs started from this one never keep the lock alive.
#pragma once

#include <string>

class RQFileLock {
public:
    RQFileLock() = default;
    ~RQFileLock();
    RQFileLock(RQFileLock&& other) noexcept;
    RQFileLock& operator=(RQFileLock&& other) noexcept;
    RQFileLock(const RQFileLock&) = delete;
    RQFileLock& operator=(const RQFileLock&) = delete;

    // Takes the lock of the file at path without waiting (a lock held
    // before is released first). False when another holder has it (error()
    // is then EWOULDBLOCK) or the file cannot be made or opened (its errno).
    bool TryLock(const std::string& path);
    // Lets the lock go; the file stays.
    void Release();
    // Removes the lock file, then lets the lock go.
    void RemoveAndRelease();

    bool Held() const { return fd_ >= 0; }
    const std::string& Path() const { return path_; }
    int Error() const { return error_; }

private:
    int fd_ = -1;
    int error_ = 0;
    std::string path_;
};
