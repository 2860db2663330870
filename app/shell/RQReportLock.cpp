/*
 * Holds an exclusive, non-blocking flock on a report file through a read-only descriptor,
 * remembering the file's device and inode so files are compared by identity, not by name. Take
 * swaps to a new lock only after winning it; HeldByOther probes with a descriptor it closes at
 * once; a move hands the descriptor over and leaves the source empty.
 */
#include "RQReportLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <utility>

namespace {

// The report file at path open for reading (a regular file only), or -1.
int OpenReport(const std::string& path, struct stat& st) {
    // O_NONBLOCK keeps the open from waiting on a FIFO or device; anything but a regular file is
    // refused after fstat.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return -1;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

}  // namespace

std::string RQReportLock::RealPath(const std::string& path) {
    if (char* real = ::realpath(path.c_str(), nullptr)) {
        std::string result = real;
        std::free(real);
        return result;
    }
    // realpath fails for a file not yet there: the folder is resolved and the name appended, so
    // "dir/new.xml" becomes dir's real path plus "/new.xml".
    std::string::size_type slash = path.rfind('/');
    if (slash == std::string::npos) return path;
    std::string folder = slash == 0 ? "/" : path.substr(0, slash);
    if (char* real = ::realpath(folder.c_str(), nullptr)) {
        std::string result = real;
        std::free(real);
        // Only the root already ends in a slash.
        if (result.back() != '/') result += '/';
        return result + path.substr(slash + 1);
    }
    return path;
}

RQReportLock::RQReportLock(RQReportLock&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), device_(other.device_), inode_(other.inode_) {}

RQReportLock& RQReportLock::operator=(RQReportLock&& other) noexcept {
    if (this != &other) {
        Release();
        fd_ = std::exchange(other.fd_, -1);
        device_ = other.device_;
        inode_ = other.inode_;
    }
    return *this;
}

bool RQReportLock::Covers(const std::string& path) const {
    struct stat st {};
    return fd_ >= 0 && ::stat(path.c_str(), &st) == 0 && st.st_dev == device_ &&
           st.st_ino == inode_;
}

RQReportLock::Result RQReportLock::Take(const std::string& path) {
    struct stat st {};
    const int fd = OpenReport(path, st);
    if (fd < 0) return Unavailable;
    // This very file is held already: the extra descriptor closes and the existing lock stays.
    if (fd_ >= 0 && st.st_dev == device_ && st.st_ino == inode_) {
        ::close(fd);
        return Taken;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        // EWOULDBLOCK means another descriptor holds the lock; other errors leave no lock to be
        // had.
        return error == EWOULDBLOCK || error == EINTR ? HeldElsewhere : Unavailable;
    }
    // The old lock goes only now, once the new one is won.
    Release();
    fd_ = fd;
    device_ = st.st_dev;
    inode_ = st.st_ino;
    return Taken;
}

bool RQReportLock::HeldByOther(const std::string& path) const {
    if (Covers(path)) return false;
    struct stat st {};
    const int fd = OpenReport(path, st);
    if (fd < 0) return false;
    const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);  // a lock taken to look goes with the descriptor
    return held;
}

void RQReportLock::Release() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    device_ = 0;
    inode_ = 0;
}
