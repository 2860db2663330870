// Walking a folder without opening anything but folders.
#include "FolderWalk.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <set>
#include <utility>

#include "FileAccess.h"

namespace tarvik::folder {

namespace {

// Reads the names of one folder; false with errno set when it cannot be
// opened.
// The folder itself may be reached through a link; a subfolder, found as a
// folder, is not, should a link take its place meanwhile.
bool ReadNames(const std::string& path, bool follow, int& fd, std::vector<std::string>& names) {
    fd = ::open(path.c_str(),
                O_RDONLY | O_DIRECTORY | O_NONBLOCK | O_CLOEXEC | (follow ? 0 : O_NOFOLLOW));
    if (fd < 0) return false;
    DIR* listing = ::fdopendir(::dup(fd));
    if (!listing) {
        const int error = errno;
        ::close(fd);
        fd = -1;
        errno = error;
        return false;
    }
    while (const dirent* entry = ::readdir(listing)) {
        const std::string name = entry->d_name;
        // ".", "..", and hidden files and folders (a save's temporary files
        // among them) are passed over.
        if (!name.empty() && name[0] != '.') names.push_back(name);
    }
    ::closedir(listing);
    return true;
}

// A line for a file named as a report that cannot be read.
ReportEntry Line(const std::string& path, std::string reason) {
    ReportEntry entry;
    entry.path = path;
    entry.reason = std::move(reason);
    return entry;
}

}  // namespace

std::string JoinPath(const std::string& folder, const std::string& relative) {
    if (folder.empty()) return relative;
    if (folder.back() == '/') return folder + relative;
    return folder + "/" + relative;
}

std::string KindProblem(unsigned mode) {
    if (S_ISREG(mode)) return {};
    if (S_ISDIR(mode)) return "это папка, а не файл";
    if (S_ISFIFO(mode)) return "это канал (FIFO), а не файл";
    if (S_ISSOCK(mode)) return "это сокет, а не файл";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "это устройство, а не файл";
    return "это не обычный файл";
}

FileStamp StampOf(const struct stat& st) {
    FileStamp stamp;
    stamp.size = static_cast<std::uint64_t>(st.st_size);
    stamp.mtimeNs = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    stamp.inode = static_cast<std::uint64_t>(st.st_ino);
    return stamp;
}

FolderListing ListFolder(const std::string& folder, const std::atomic<bool>& cancelled) {
    FolderListing listing;
    // Folders by device and inode: a folder mounted inside itself is walked
    // once.
    std::set<std::pair<dev_t, ino_t>> visited;
    std::vector<std::string> pending{""};
    while (!pending.empty() && !cancelled) {
        const std::string relative = std::move(pending.back());
        pending.pop_back();
        const std::string path = relative.empty() ? folder : JoinPath(folder, relative);
        std::vector<std::string> names;
        int fd = -1;
        if (!ReadNames(path, relative.empty(), fd, names)) {
            listing.problems.push_back(path + ": " + tarvik::file::SystemMessage(errno));
            continue;
        }
        struct stat self {};
        const bool seen =
            ::fstat(fd, &self) != 0 || !visited.emplace(self.st_dev, self.st_ino).second;
        if (seen) names.clear();
        for (const std::string& name : names) {
            const std::string inner = relative.empty() ? name : relative + "/" + name;
            struct stat st {};
            if (::fstatat(fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) continue;  // gone
            if (S_ISDIR(st.st_mode)) {
                pending.push_back(inner);
                continue;
            }
            if (!IsReportFileName(name)) continue;
            if (S_ISLNK(st.st_mode) && ::fstatat(fd, name.c_str(), &st, 0) != 0) {
                const int error = errno;
                listing.lines.push_back(
                    Line(JoinPath(folder, inner),
                         error == ENOENT ? "символическая ссылка ведет к файлу, которого нет"
                                         : tarvik::file::SystemMessage(error)));
                continue;
            }
            if (S_ISDIR(st.st_mode)) continue;  // a link to a folder is not followed
            if (const std::string problem = KindProblem(st.st_mode); !problem.empty()) {
                listing.lines.push_back(Line(JoinPath(folder, inner), problem));
                continue;
            }
            listing.files.push_back({inner, StampOf(st)});
        }
        ::close(fd);
    }
    return listing;
}

}  // namespace tarvik::folder
