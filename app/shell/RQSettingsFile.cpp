/*
 * Decides whether a settings file looks like one the program writes, and moves a file that does
 * not out of the way. Problem checks the cheapest facts first, so a bad file is rejected before it
 * is read: the file's type and size from stat, then whether the bytes are UTF-8 text without NULs,
 * then each line through IsSettingsLine. SetAside renames the file to a time-stamped name beside
 * it.
 */
#include "RQSettingsFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <wx/string.h>

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <string_view>

#include "FileAccess.h"

namespace RQSettingsFile {

namespace {

// A line the program writes: empty, a comment, a group or "key=value".
bool IsSettingsLine(std::string_view line) {
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    // Trailing '\r' is trimmed as well, so a file with CRLF line ends still passes.
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t' || line.back() == '\r'))
        line.remove_suffix(1);
    if (line.empty() || line.front() == '#' || line.front() == ';') return true;
    // A group must close its bracket: "[main]" passes, "[main" does not.
    if (line.front() == '[') return line.back() == ']';
    const auto equals = line.find('=');
    // An empty key is rejected: in "=1" the '=' is at 0.
    return equals != std::string_view::npos && equals > 0;
}

}  // namespace

std::string Problem(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        // No file at all is not a problem; it gives the same empty result as a good file.
        if (errno == ENOENT) return {};
        return "его нельзя прочитать: " + tarvik::file::SystemMessage(errno);
    }
    if (S_ISDIR(st.st_mode)) return "на его месте папка";
    if (!S_ISREG(st.st_mode)) return "это не обычный файл (устройство, канал или сокет)";
    // The size is checked before reading, so an oversized file is never loaded into memory.
    if (static_cast<unsigned long long>(st.st_size) > MaxSize)
        return "он слишком велик для файла настроек (" + std::to_string(st.st_size) +
               " байт, а программа записывает не больше " + std::to_string(MaxSize >> 20) + " МБ)";
    tarvik::file::InputFile file;
    tarvik::file::FileStatus status = file.Open(path.c_str());
    std::string text;
    if (status.code == 0) status = file.Read(file.Size(), text);
    if (status.code != 0) return "его нельзя прочитать: " + status.reason;
    // FromUTF8 gives an empty string for bytes that are not valid UTF-8, so non-empty text that
    // converts to nothing is not UTF-8. An empty file passes.
    if (text.find('\0') != std::string::npos ||
        (!text.empty() && wxString::FromUTF8(text.data(), text.size()).empty()))
        return "это не текст, который записывает программа";
    std::size_t number = 1;
    // number counts lines from 1. For "a=1\n" the loop stops once start reaches 4, so the empty
    // piece after the last newline is never checked.
    for (std::size_t start = 0; start < text.size(); ++number) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        if (!IsSettingsLine(std::string_view(text).substr(start, end - start)))
            return "строка " + std::to_string(number) + " не похожа на настройку программы";
        // On a last line without '\n', end is size, so start becomes size+1 and the loop ends.
        start = end + 1;
    }
    return {};
}

std::string SetAside(const std::string& path, int* error) {
    char stamp[32];
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // The stamp looks like "20260415-093000", well inside the 32 bytes.
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const std::string base = path + ".поврежден-" + stamp;
    // At most 100 names are tried: base, then base-1 through base-99. lstat counts even a dangling
    // symlink as taken.
    for (int n = 0; n < 100; ++n) {
        const std::string aside = n ? base + "-" + std::to_string(n) : base;
        struct stat st {};
        if (::lstat(aside.c_str(), &st) == 0) continue;
        // A rename failure for any other reason stops at once and reports errno.
        if (::rename(path.c_str(), aside.c_str()) == 0) return aside;
        if (error) *error = errno;
        return {};
    }
    // All 100 names taken.
    if (error) *error = EEXIST;
    return {};
}

}  // namespace RQSettingsFile
