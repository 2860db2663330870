/*
 * Works out the per-user folder that holds the page files, writes a page there only when its
 * stored copy differs, and turns a file path into a file URL. PageFolder takes XDG_CACHE_HOME when
 * it is absolute and otherwise falls back to HomeFolder plus "/.cache". WritePageFile creates that
 * folder, uses FileHolds to skip a rewrite when the content already matches, and otherwise hands
 * the text to ReplaceFile. The path it returns can be passed to FileUrl.
 */
#include "PageCache.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "FileAccess.h"

namespace tarvik_pages {
namespace {

// HOME is taken only when it is absolute. Otherwise the password entry of the real user id is
// used. The result is empty when neither gives an absolute path.
std::string HomeFolder() {
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return home;
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf returns -1 when it sets no limit, so a fixed 16384-byte buffer is used instead.
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
        found->pw_dir && found->pw_dir[0] == '/') {
        return found->pw_dir;
    }
    return {};
}

// True when the file at path holds exactly text.
bool FileHolds(const std::string& path, std::string_view text) {
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat info {};
    // A size mismatch or a file that is not regular fails before any byte is read.
    bool same = fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
                static_cast<std::uint64_t>(info.st_size) == text.size();
    std::vector<char> chunk(64 * 1024);
    std::size_t offset = 0;
    while (same) {
        ssize_t got = read(fd, chunk.data(), chunk.size());
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) {
            // End of file counts as a match only when every byte of text has been seen. A read
            // error gives false.
            same = got == 0 && offset == text.size();
            break;
        }
        std::size_t n = static_cast<std::size_t>(got);
        // The bound check keeps compare within text if the file grew after fstat. For a 5-byte
        // text read as 3 bytes, then 2, then end of file, the result is true.
        same = offset + n <= text.size() && text.compare(offset, n, chunk.data(), n) == 0;
        offset += n;
    }
    close(fd);
    return same;
}

}  // namespace

std::string PageFolder() {
    std::string root;
    const char* cache = std::getenv("XDG_CACHE_HOME");
    if (cache && cache[0] == '/') {
        root = cache;
    } else {
        std::string home = HomeFolder();
        // No usable home gives an empty folder, and callers get "" back.
        if (home.empty()) return {};
        root = home + "/.cache";
    }
    while (root.size() > 1 && root.back() == '/') root.pop_back();
    return root + "/tarvik/pages/" + std::string(PagesVersionText());
}

std::optional<std::string> WritePageFile(const std::string& folder, const Page& page) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    // The error_code overloads do not throw. A path that exists but is not a folder also yields
    // nullopt.
    if (error || !std::filesystem::is_directory(folder, error)) return std::nullopt;

    std::string path = folder + "/" + std::string(page.FileName);
    if (FileHolds(path, page.Text)) return path;

    // A partly written page must never be shown: write aside, then rename.
    if (tarvik::file::ReplaceFile(path.c_str(), page.Text, {}) != 0) return std::nullopt;
    return path;
}

std::string FileUrl(const std::string& path) {
    static const char hex[] = "0123456789ABCDEF";
    std::string url = "file://";
    for (unsigned char c : path) {
        bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                     c == '-' || c == '.' || c == '_' || c == '~' || c == '/';
        if (plain) {
            url += static_cast<char>(c);
        } else {
            url += '%';
            url += hex[c >> 4];
            url += hex[c & 0x0F];
        }
    }
    return url;
}

}  // namespace tarvik_pages
