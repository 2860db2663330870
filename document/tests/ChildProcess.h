// Failures of the system made real for a test in a child process, so that
// the test process itself keeps its mounts, its user and its system calls:
// a tmpfs mount (read-only, or small enough to fill up) in a mount namespace
// of the child, the user "nobody" for a root test, and an error injected at
// the read system call by a seccomp filter.
#pragma once

#include <fcntl.h>
#include <grp.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstddef>
#include <cstring>
#include <functional>
#include <string>
#include <utility>

namespace childtest {

// What a child reported: a status and a text, or why the case could not be
// made on this system (skipped).
struct ChildOutcome {
    int status = -1;
    std::string text;
    std::string skipped;
};

// Runs setup and, when it returns an empty string, body in a child process.
// A non-empty string from setup tells why the case cannot be made here.
inline ChildOutcome InChild(const std::function<std::string()>& setup,
                            const std::function<std::pair<int, std::string>()>& body) {
    int channel[2];
    if (::pipe(channel) != 0) return {-1, "", "no pipe"};
    const pid_t pid = ::fork();
    if (pid < 0) return {-1, "", "no fork"};
    if (pid == 0) {
        ::close(channel[0]);
        std::string message;
        if (std::string why = setup(); !why.empty()) {
            message = "S" + why;
        } else {
            const auto [status, text] = body();
            message = "R" + std::to_string(status) + "\n" + text;
        }
        for (std::size_t done = 0; done < message.size();) {
            const ssize_t n = ::write(channel[1], message.data() + done, message.size() - done);
            if (n <= 0) break;
            done += static_cast<std::size_t>(n);
        }
        // No exit handlers: the child shares the parent's test state.
        ::_exit(0);
    }
    ::close(channel[1]);
    std::string message;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(channel[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        message.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(channel[0]);
    int wait = 0;
    ::waitpid(pid, &wait, 0);
    ChildOutcome outcome;
    if (message.empty()) {
        outcome.text = "the child died (wait status " + std::to_string(wait) + ")";
    } else if (message[0] == 'S') {
        outcome.skipped = message.substr(1);
    } else {
        const auto line = message.find('\n');
        outcome.status = std::stoi(message.substr(1, line - 1));
        outcome.text = message.substr(line + 1);
    }
    return outcome;
}

namespace detail {

inline bool WriteSmallFile(const char* path, const std::string& text) {
    const int fd = ::open(path, O_WRONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    ::close(fd);
    return ok;
}

}  // namespace detail

// In the child: a mount namespace of its own (as root, or as root of a new
// user namespace where the system lets a user make one) with a tmpfs mounted
// at dir with flags and options. Empty, or why it could not be made.
inline std::string MountTmpfs(const std::string& dir, unsigned long flags,
                              const std::string& options) {
    if (::unshare(CLONE_NEWNS) != 0) {
        const uid_t uid = ::geteuid();
        const gid_t gid = ::getegid();
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
            return std::string("no mount namespace: ") + std::strerror(errno);
        detail::WriteSmallFile("/proc/self/setgroups", "deny");
        if (!detail::WriteSmallFile("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") ||
            !detail::WriteSmallFile("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1"))
            return "no user mapping in the user namespace";
    }
    if (::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return std::string("mounts not private: ") + std::strerror(errno);
    if (::mount("tarvik-test", dir.c_str(), "tmpfs", flags, options.c_str()) != 0)
        return std::string("no tmpfs: ") + std::strerror(errno);
    return {};
}

// In the child: mounts the file system at dir read-only again.
inline std::string RemountReadOnly(const std::string& dir) {
    if (::mount(nullptr, dir.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0)
        return std::string("no read-only remount: ") + std::strerror(errno);
    return {};
}

// In the child: the user "nobody" when running as root, so that permissions
// apply (a user other than root has them applied already).
inline std::string DropRoot() {
    if (::geteuid() != 0) return {};
    constexpr unsigned kNobody = 65534;
    if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)
        return std::string("cannot become nobody: ") + std::strerror(errno);
    return {};
}

// In the child: every read() of a descriptor above 2 asking for fewer than
// below bytes fails with error (error 0: it returns 0, the end of the file).
inline std::string FailReads(int error, unsigned below = UINT_MAX) {
#if defined(__x86_64__)
    constexpr unsigned kArch = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
    constexpr unsigned kArch = AUDIT_ARCH_AARCH64;
#else
    constexpr unsigned kArch = 0;
    if (kArch == 0) return "no seccomp filter for this architecture";
#endif
    // The low halves of the arguments (little-endian).
    sock_filter filter[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, kArch, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_read, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, args[0])),
        BPF_JUMP(BPF_JMP | BPF_JGE | BPF_K, 3, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, args[2])),
        BPF_JUMP(BPF_JMP | BPF_JGE | BPF_K, below, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_RET | BPF_K,
                 SECCOMP_RET_ERRNO | (static_cast<unsigned>(error) & SECCOMP_RET_DATA)),
    };
    sock_fprog program{static_cast<unsigned short>(sizeof filter / sizeof filter[0]), filter};
    if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 ||
        ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) != 0)
        return std::string("no seccomp filter: ") + std::strerror(errno);
    return {};
}

}  // namespace childtest
