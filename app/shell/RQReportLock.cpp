#include "RQReportLock.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "RQRecoveryCopy.h"

std::string RQReportLock::RealPath(const std::string& path) {
    if (char* real = ::realpath(path.c_str(), nullptr)) {
        std::string result = real;
        std::free(real);
        return result;
    }
    std::string::size_type slash = path.rfind('/');
    if (slash == std::string::npos) return path;
    std::string folder = slash == 0 ? "/" : path.substr(0, slash);
    if (char* real = ::realpath(folder.c_str(), nullptr)) {
        std::string result = real;
        std::free(real);
        if (result.back() != '/') result += '/';
        return result + path.substr(slash + 1);
    }
    return path;
}

std::string RQReportLock::LockPath(const std::string& folder, const std::string& realPath) {
    // FNV-1a: the same name in every build of the program.
    std::uint64_t hash = 14695981039346656037ull;
    for (unsigned char c : realPath) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    char name[40];
    std::snprintf(name, sizeof name, "report-%016llx.lock", static_cast<unsigned long long>(hash));
    return folder + "/" + name;
}

RQReportLock& RQReportLock::operator=(RQReportLock&& other) noexcept {
    if (this != &other) {
        Release();
        lock_ = std::move(other.lock_);
        reportPath_ = std::move(other.reportPath_);
        other.reportPath_.clear();
    }
    return *this;
}

bool RQReportLock::Covers(const std::string& path) const {
    return lock_.Held() && RealPath(path) == reportPath_;
}

RQReportLock::Result RQReportLock::Take(const std::string& folder, const std::string& path) {
    std::string real = RealPath(path);
    if (lock_.Held() && real == reportPath_) return Taken;
    if (RQRecoveryCopy::MakeFolder(folder) != 0) return Unavailable;
    RQFileLock lock;
    if (!lock.TryLock(LockPath(folder, real)))
        return lock.Error() == EWOULDBLOCK ? HeldElsewhere : Unavailable;
    Release();
    lock_ = std::move(lock);
    reportPath_ = std::move(real);
    return Taken;
}

bool RQReportLock::HeldByOther(const std::string& folder, const std::string& path) const {
    std::string real = RealPath(path);
    if (lock_.Held() && real == reportPath_) return false;
    RQFileLock probe;
    if (probe.TryLock(LockPath(folder, real))) {
        probe.RemoveAndRelease();
        return false;
    }
    return probe.Error() == EWOULDBLOCK;
}

void RQReportLock::Release() {
    lock_.RemoveAndRelease();
    reportPath_.clear();
}
