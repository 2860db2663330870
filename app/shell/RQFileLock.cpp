/*
 * Holds an exclusive flock on a descriptor; fd_ of -1 means no lock is held. TryLock opens or
 * creates the file and takes the lock without waiting, then checks by device and inode that the
 * path still names the file it locked, trying again up to 20 times. A move hands the descriptor
 * over and leaves -1 in the source, so exactly one object closes it.
 */
#include "RQFileLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

RQFileLock::~RQFileLock() {
    Release();
}

RQFileLock::RQFileLock(RQFileLock&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), error_(other.error_), path_(std::move(other.path_)) {}

RQFileLock& RQFileLock::operator=(RQFileLock&& other) noexcept {
    if (this != &other) {
        Release();
        fd_ = std::exchange(other.fd_, -1);
        error_ = other.error_;
        path_ = std::move(other.path_);
    }
    return *this;
}

bool RQFileLock::TryLock(const std::string& path) {
    Release();
    path_ = path;
    // A holder that removes the file between our open and our lock leaves
    // us a lock on a file nobody else will open: try the new one.
    for (int attempt = 0; attempt < 20; ++attempt) {
        // O_NOFOLLOW makes open fail when the last part of the path is a symbolic link; that errno
        // is kept in error_.
        int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0) {
            error_ = errno;
            return false;
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            // An interrupted flock is reported as EWOULDBLOCK, the same as a lock held by another.
            error_ = errno == EINTR ? EWOULDBLOCK : errno;
            ::close(fd);
            return false;
        }
        struct stat held {};
        struct stat named {};
        // lstat looks at the path itself; if the file is gone or another file now stands there,
        // this descriptor is closed and the loop opens the path again.
        if (::fstat(fd, &held) == 0 && ::lstat(path.c_str(), &named) == 0 &&
            held.st_dev == named.st_dev && held.st_ino == named.st_ino) {
            fd_ = fd;
            error_ = 0;
            return true;
        }
        ::close(fd);
    }
    // All 20 attempts lost the race to a removal, so the lock is reported as held by another.
    error_ = EWOULDBLOCK;
    return false;
}

void RQFileLock::Release() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

void RQFileLock::RemoveAndRelease() {
    // The file is unlinked while still locked, so a waiter that opened it sees the mismatch in
    // TryLock and retries.
    if (fd_ >= 0) ::unlink(path_.c_str());
    Release();
}
