/*
 * Starts a test program in a forked child and collects its standard output and how it ended.
 * RunChild builds argv and the merged environment before forking, sets the core-file limit,
 * working directory and user in the child, and execs the program. The parent reads the pipe until
 * end of file or a 60-second deadline, then reaps the child into a ChildResult. ChildResult's
 * methods read the waitpid status and parse the captured output, and TempFolder makes a unique
 * folder and removes it with everything in it.
 */
#include "ChildProcess.h"

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <sstream>
#include <stdexcept>

extern char** environ;

namespace kestrel::test {
namespace {

// One deadline for the whole run, not for each read; once it passes, the child is killed with
// SIGKILL.
constexpr auto kTimeout = std::chrono::seconds(60);

// An inherited entry is dropped when its name (the text before the first '=') equals the name of
// any extra entry, and the extras go at the end. Example: inherited HOME=/root and PATH=/bin with
// extra HOME=/tmp/k give PATH=/bin, HOME=/tmp/k. An entry without '=' has the whole entry as its
// name.
std::vector<std::string> MergedEnvironment(const std::vector<std::string>& extra) {
    std::vector<std::string> result;
    auto key = [](const std::string& entry) { return entry.substr(0, entry.find('=')); };
    for (char** e = environ; *e != nullptr; ++e) {
        std::string entry = *e;
        bool replaced = false;
        for (const std::string& x : extra) replaced = replaced || key(x) == key(entry);
        if (!replaced) result.push_back(entry);
    }
    result.insert(result.end(), extra.begin(), extra.end());
    return result;
}

}  // namespace

// A child that timed out was killed with SIGKILL, so timedOut is tested first; otherwise it would
// read as KilledBy(SIGKILL).
bool ChildResult::KilledBy(int sig) const {
    return !timedOut && WIFSIGNALED(status) && WTERMSIG(status) == sig;
}

bool ChildResult::ExitedWith(int code) const {
    return !timedOut && WIFEXITED(status) && WEXITSTATUS(status) == code;
}

bool ChildResult::CoreDumped() const {
    return WIFSIGNALED(status) && WCOREDUMP(status);
}

// Each line is read as a word and a number. Lines with another first word, or whose second field
// is not a number, are skipped, and anything after the number is ignored. Example: label "tid" and
// output "tid 4711\nthread 9\n" give {4711}.
std::vector<long> ChildResult::Numbers(const std::string& label) const {
    std::vector<long> numbers;
    std::istringstream lines(output);
    std::string word;
    long number = 0;
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        if (fields >> word >> number && word == label) numbers.push_back(number);
    }
    return numbers;
}

std::string ChildResult::Describe() const {
    std::ostringstream text;
    if (timedOut) {
        text << "timed out";
    } else if (WIFSIGNALED(status)) {
        text << "killed by signal " << WTERMSIG(status) << (CoreDumped() ? " (core dumped)" : "");
    } else {
        text << "exited with " << WEXITSTATUS(status);
    }
    text << "; output:\n" << output;
    return text.str();
}

// argv and envp are built before fork so that the child allocates nothing before exec. They point
// into the strings of arguments and environment, which live until RunChild returns.
ChildResult RunChild(const std::filesystem::path& program, const ChildOptions& options) {
    std::vector<std::string> arguments{program.string()};
    arguments.insert(arguments.end(), options.arguments.begin(), options.arguments.end());
    std::vector<std::string> environment = MergedEnvironment(options.environment);
    std::vector<char*> argv, envp;
    for (std::string& a : arguments) argv.push_back(a.data());
    for (std::string& e : environment) envp.push_back(e.data());
    argv.push_back(nullptr);
    envp.push_back(nullptr);
    // Only a process running as root can change its user and group, so otherwise `unprivileged`
    // has no effect.
    const bool dropPrivileges = options.unprivileged && geteuid() == 0;

    int pipeFds[2];
    // Both ends are close-on-exec. The exec'd program keeps only its stdout copy, because dup2
    // clears the flag on the new descriptor.
    if (pipe2(pipeFds, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
        // Only async-signal-safe calls between fork and exec.
        dup2(pipeFds[1], STDOUT_FILENO);
        // The limit is 0 unless core files are allowed; then the soft limit is raised to the hard
        // one.
        rlimit core{0, 0};
        if (options.allowCoreFile) {
            getrlimit(RLIMIT_CORE, &core);
            core.rlim_cur = core.rlim_max;
        }
        setrlimit(RLIMIT_CORE, &core);
        if (!options.workingDirectory.empty() && chdir(options.workingDirectory.c_str()) != 0) {
            _exit(126);
        }
        // The order matters: once setuid gives up root, setgroups and setgid would fail.
        if (dropPrivileges && (setgroups(0, nullptr) != 0 || setgid(kUnprivilegedId) != 0 ||
                               setuid(kUnprivilegedId) != 0)) {
            _exit(126);
        }
        // argv[0] is the path itself, so there is no PATH search, and a relative path is taken
        // from the working directory set above.
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    // Without closing the parent's write end, read would never see end of file.
    close(pipeFds[1]);

    ChildResult result;
    result.pid = pid;
    auto deadline = std::chrono::steady_clock::now() + kTimeout;
    char buffer[4096];
    for (;;) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd fd{pipeFds[0], POLLIN, 0};
        // Both an expired deadline and a poll that waited the whole rest without data count as a
        // timeout.
        if (left.count() <= 0 || poll(&fd, 1, static_cast<int>(left.count())) == 0) {
            result.timedOut = true;
            kill(pid, SIGKILL);
            break;
        }
        ssize_t n = read(pipeFds[0], buffer, sizeof buffer);
        // 0 means every writer has closed stdout; an error also ends the loop.
        if (n <= 0) break;
        result.output.append(buffer, static_cast<std::size_t>(n));
    }
    close(pipeFds[0]);
    waitpid(pid, &result.status, 0);
    return result;
}

TempFolder::TempFolder() {
    // mkdtemp replaces the XXXXXX in the buffer itself, so it needs the string's writable data.
    std::string pattern = (std::filesystem::temp_directory_path() / "kestrel-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    // Owner permissions are added first, because entries cannot be removed from a folder that a
    // test left without write permission. Errors are ignored so that the destructor never throws.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(path_, ignored);
}

}  // namespace kestrel::test
