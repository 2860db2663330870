/*
 * Keeps a recovery copy as two files in a private folder: "<id>.recovery", a text header followed
 * by the report's text, and "<id>.lock", held through RQFileLock by the program that owns the
 * copy. Create makes the folder, picks a fresh random id and takes its lock before anything is
 * written. Write then replaces the copy as a whole with Header plus text. ClaimOrphans takes every
 * lock nobody holds and reads each copy through ReadWhole and Parse. Header and Parse mirror each
 * other: escaped key=value lines, an empty line, then exactly length bytes of text.
 */
#include "RQRecoveryCopy.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <map>

#include "FileAccess.h"

namespace {

constexpr std::string_view kMagic = "Tarvik recovery copy 1";
constexpr std::string_view kCopyPrefix = "copy-";
constexpr std::string_view kCopyEnd = ".recovery";
constexpr std::string_view kLockEnd = ".lock";

bool EndsWith(std::string_view text, std::string_view end) {
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// A header value on one line: '%', CR and LF as %25, %0D, %0A.
std::string Escape(std::string_view value) {
    std::string out;
    for (char c : value) {
        if (c == '%')
            out += "%25";
        else if (c == '\n')
            out += "%0A";
        else if (c == '\r')
            out += "%0D";
        else
            out += c;
    }
    return out;
}

std::optional<std::string> Unescape(std::string_view value) {
    std::string out;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] != '%') {
            out += value[i];
            continue;
        }
        // A '%' needs two characters after it: for "x%2", i is 1 and i + 2 equals the size, so the
        // value is refused.
        if (i + 2 >= value.size()) return std::nullopt;
        unsigned code = 0;
        auto [end, error] = std::from_chars(value.data() + i + 1, value.data() + i + 3, code, 16);
        // end must reach i + 3, so both characters have to be hex digits; a refused escape makes
        // Parse reject the whole copy.
        if (error != std::errc() || end != value.data() + i + 3) return std::nullopt;
        out += char(code);
        i += 2;
    }
    return out;
}

template <class T>
bool ToNumber(const std::string& text, T& value) {
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be the number: a sign, a space, trailing text or an out-of-range value
    // all fail.
    return error == std::errc() && end == text.data() + text.size() && !text.empty();
}

// The id is "copy-", the process id, "-", then 12 hex digits from 6 random bytes, such as
// "copy-4242-3fa09c1be2d7". getrandom is retried on EINTR, and any bytes it does not supply come
// from std::rand.
std::string NewId() {
    unsigned char bytes[6] = {};
    std::size_t got = 0;
    while (got < sizeof bytes) {
        ssize_t n = ::getrandom(bytes + got, sizeof bytes - got, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += std::size_t(n);
    }
    static const char kHex[] = "0123456789abcdef";
    std::string id = std::string(kCopyPrefix) + std::to_string(::getpid()) + "-";
    for (std::size_t i = 0; i < sizeof bytes; ++i) {
        unsigned v = i < got ? bytes[i] : unsigned(std::rand());
        id += kHex[(v >> 4) & 15];
        id += kHex[v & 15];
    }
    return id;
}

bool ReadWhole(const std::string& path, std::string& content) {
    tarvik::file::InputFile file;
    if (file.Open(path.c_str()).code != 0) return false;
    content.clear();
    return file.Read(file.Size(), content).code == 0;
}

}  // namespace

RQRecoveryCopy::RQRecoveryCopy(std::string folder, std::string id, RQFileLock lock)
    : folder_(std::move(folder)), id_(std::move(id)), lock_(std::move(lock)) {}

std::string RQRecoveryCopy::DefaultFolder() {
    std::string base;
    // XDG_STATE_HOME counts only when it is absolute. Otherwise HOME is used, then the home folder
    // from the password database, then /tmp.
    if (const char* state = std::getenv("XDG_STATE_HOME"); state && state[0] == '/') {
        base = state;
    } else {
        const char* home = std::getenv("HOME");
        if (!home || !*home) {
            const passwd* user = ::getpwuid(::getuid());
            home = user ? user->pw_dir : "/tmp";
        }
        base = std::string(home) + "/.local/state";
    }
    return base + "/tarvik/recovery";
}

int RQRecoveryCopy::MakeFolder(const std::string& folder) {
    // Starts the search at index 1 so the leading '/' of an absolute path does not make an empty
    // first part: "/a/b" makes "/a", then "/a/b". A part that already exists is fine.
    for (std::size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
        std::string part = folder.substr(0, slash);
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return errno;
        if (slash == std::string::npos) break;
    }
    struct stat st {};
    // lstat does not follow links, so a link in place of the folder fails as ENOTDIR. The folder
    // must also belong to the effective user, and a wider mode is narrowed to 0700.
    if (::lstat(folder.c_str(), &st) != 0) return errno;
    if (!S_ISDIR(st.st_mode)) return ENOTDIR;
    if (st.st_uid != ::geteuid()) return EACCES;
    if ((st.st_mode & 0777) != 0700 && ::chmod(folder.c_str(), 0700) != 0) return errno;
    return 0;
}

std::optional<RQRecoveryCopy> RQRecoveryCopy::Create(const std::string& folder, int* error) {
    int made = MakeFolder(folder);
    if (made != 0) {
        if (error) *error = made;
        return std::nullopt;
    }
    // Up to 10 ids are tried. An id whose lock file exists, or whose lock another holder has
    // (EWOULDBLOCK), moves on to a new id; any other lock error ends at once. Ten misses give
    // EEXIST.
    for (int attempt = 0; attempt < 10; ++attempt) {
        std::string id = NewId();
        std::string lockPath = folder + "/" + id + std::string(kLockEnd);
        struct stat st {};
        if (::lstat(lockPath.c_str(), &st) == 0) continue;  // taken by another copy
        RQFileLock lock;
        if (lock.TryLock(lockPath)) return RQRecoveryCopy(folder, id, std::move(lock));
        if (lock.Error() != EWOULDBLOCK) {
            if (error) *error = lock.Error();
            return std::nullopt;
        }
    }
    if (error) *error = EEXIST;
    return std::nullopt;
}

std::vector<RQRecoveryCopy> RQRecoveryCopy::ClaimOrphans(const std::string& folder) {
    std::vector<RQRecoveryCopy> orphans;
    DIR* listing = ::opendir(folder.c_str());
    if (!listing) return orphans;
    // The ids of the folder, and whether each has its copy.
    std::map<std::string, bool> ids;
    while (const dirent* entry = ::readdir(listing)) {
        std::string_view name = entry->d_name;
        if (name.substr(0, kCopyPrefix.size()) != kCopyPrefix) continue;
        // The map keeps one entry per id whatever the listing order: a copy file sets true, and a
        // lock file adds false only when the id is new.
        if (EndsWith(name, kCopyEnd))
            ids[std::string(name.substr(0, name.size() - kCopyEnd.size()))] = true;
        else if (EndsWith(name, kLockEnd))
            ids.try_emplace(std::string(name.substr(0, name.size() - kLockEnd.size())), false);
    }
    ::closedir(listing);

    for (const auto& [id, hasCopy] : ids) {
        RQFileLock lock;
        // A lock that cannot be taken is skipped, because its program is still running.
        if (!lock.TryLock(folder + "/" + id + std::string(kLockEnd))) continue;  // running
        RQRecoveryCopy copy(folder, id, std::move(lock));
        struct stat st {};
        // No copy file, or an empty one, means there is nothing to recover, so both files go while
        // the lock is held.
        if (::lstat(copy.Path().c_str(), &st) != 0 || (S_ISREG(st.st_mode) && st.st_size == 0)) {
            // Removed by its program as we looked, or never written.
            copy.Delete();
            continue;
        }
        std::string text;
        // Read fills info_, which the sort below relies on; the text itself is not kept. A copy
        // that is not a regular file, or not whole, is left on disk.
        if (!S_ISREG(st.st_mode) || !copy.Read(copy.info_, text)) continue;
        orphans.push_back(std::move(copy));
    }
    // Newest change first. The stable sort keeps the map's id order for equal times.
    std::stable_sort(orphans.begin(), orphans.end(), [](const auto& a, const auto& b) {
        return a.info_.changed > b.info_.changed;
    });
    return orphans;
}

std::string RQRecoveryCopy::Path() const {
    return folder_ + "/" + id_ + std::string(kCopyEnd);
}

std::string RQRecoveryCopy::LockPath() const {
    return folder_ + "/" + id_ + std::string(kLockEnd);
}

int RQRecoveryCopy::Write(const RQRecoveryInfo& info, std::string_view text) {
    const std::string path = Path();
    // The replacement keeps the mode of the file it replaces: the first
    // copy is made private before anything is in it.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0)
        ::close(fd);
    else if (errno != EEXIST)
        return errno;
    // info_ changes only when the replace succeeds, so Info() always describes what is on disk.
    int error = tarvik::file::ReplaceFile(path.c_str(), Header(info, text.size()), text);
    if (error == 0) info_ = info;
    return error;
}

bool RQRecoveryCopy::Read(RQRecoveryInfo& info, std::string& text) const {
    std::string content;
    if (!ReadWhole(Path(), content)) return false;
    std::string_view body;
    // Parse sets info only on success, so info and text stay unchanged when the copy is not whole.
    if (!Parse(content, info, body)) return false;
    text.assign(body);
    return true;
}

void RQRecoveryCopy::Delete() {
    // The copy file is unlinked only while this object holds the lock, so a copy another program
    // owns is never removed.
    if (lock_.Held()) ::unlink(Path().c_str());
    lock_.RemoveAndRelease();
}

std::string RQRecoveryCopy::Header(const RQRecoveryInfo& info, std::size_t length) {
    // Example header: the magic line, then file=, stamp=, reg=, year=, quarter=, changed= and
    // length=5, a blank line, then 5 bytes of text. An absent stamp is written as an empty value.
    std::string header(kMagic);
    header += "\nfile=" + Escape(info.reportFile);
    header += "\nstamp=" + (info.reportStamp ? info.reportStamp->ToText() : std::string());
    header += "\nreg=" + Escape(info.regNum);
    header += "\nyear=" + std::to_string(info.year);
    header += "\nquarter=" + std::to_string(info.quarter);
    header += "\nchanged=" + std::to_string(static_cast<long long>(info.changed));
    header += "\nlength=" + std::to_string(length);
    header += "\n\n";
    return header;
}

bool RQRecoveryCopy::Parse(std::string_view content, RQRecoveryInfo& info, std::string_view& text) {
    std::map<std::string, std::string, std::less<>> values;
    std::size_t at = 0;
    bool first = true;
    for (;;) {
        std::size_t end = content.find('\n', at);
        if (end == std::string_view::npos) return false;
        std::string_view line = content.substr(at, end - at);
        at = end + 1;
        // The first line must be kMagic exactly. After it, header lines run up to the first empty
        // line; content without that empty line is refused.
        if (first) {
            if (line != kMagic) return false;
            first = false;
            continue;
        }
        if (line.empty()) break;
        std::size_t equals = line.find('=');
        if (equals == std::string_view::npos) return false;
        // Keys may come in any order; a repeated key keeps its last value, and unknown keys are
        // ignored.
        values[std::string(line.substr(0, equals))] = std::string(line.substr(equals + 1));
    }
    for (const char* key : {"file", "stamp", "reg", "year", "quarter", "changed", "length"})
        if (!values.count(key)) return false;
    // The result goes into a local first, so info is touched only when every field parses.
    RQRecoveryInfo read;
    auto file = Unescape(values["file"]);
    auto reg = Unescape(values["reg"]);
    long long changed = 0;
    std::size_t length = 0;
    if (!file || !reg || !ToNumber(values["year"], read.year) ||
        !ToNumber(values["quarter"], read.quarter) || !ToNumber(values["changed"], changed) ||
        !ToNumber(values["length"], length))
        return false;
    // An empty stamp means none; a non-empty one must parse.
    if (!values["stamp"].empty()) {
        read.reportStamp = RQFileStamp::FromText(values["stamp"]);
        if (!read.reportStamp) return false;
    }
    // The text after the blank line must be exactly length bytes, so both a cut-off file and one
    // with bytes added are refused.
    if (content.size() - at != length) return false;
    read.reportFile = std::move(*file);
    read.regNum = std::move(*reg);
    read.changed = std::time_t(changed);
    info = std::move(read);
    text = content.substr(at);
    return true;
}
