// The user's files: whole-file reads of a report, safe whole-file
// replacement, the backup copy before a rewrite, and the system's reasons
// in Russian. Shared by the report library and tarvik-check.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace tarvik::file {

// No real report comes near this size; a larger file is refused before it
// is read whole or rewritten.
constexpr std::size_t kMaxReportSize = std::size_t{256} << 20;

// Status of a file operation: 0, a library status (8 not enough memory,
// 30 size not available, 223 too large, 1627 short read) or a system error
// (TarvikSystemStatus of the errno value).
struct FileStatus {
    int code = 0;
    std::string reason;  // in Russian, without the file name
};

// A regular file open for reading, closed with the object.
class InputFile {
public:
    InputFile() = default;
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;
    ~InputFile();

    // Opens a regular file. A directory fails with the system status of
    // EISDIR, another kind of file (device, pipe) with 30, a file larger than
    // kMaxReportSize with 223.
    // Size() is the size at opening: a file that grows later is read only
    // up to it.
    FileStatus Open(const char* path);
    int Descriptor() const { return fd_; }
    std::size_t Size() const { return size_; }
    mode_t Mode() const { return mode_; }
    // Appends up to count more bytes to text; fewer only at the end of the
    // file. A failed read gives the system status of its errno, no memory 8.
    FileStatus Read(std::size_t count, std::string& text);

private:
    int fd_ = -1;
    std::size_t size_ = 0;
    mode_t mode_ = 0;
};

// Reads the next bytes of a descriptor into buffer (up to length): the
// count read, 0 at the end, -1 with errno set on failure.
long ReadSome(int fd, char* buffer, std::size_t length);

// Replaces the content of path as a whole: the data goes to a new file in
// the same folder, is flushed to disk and renamed over path (for a symbolic
// link, over the file it points to; a hard link of the old file keeps the
// old content).
// - The new file is created unnamed where the file system allows it, else
//   with O_CREAT | O_EXCL under an unpredictable name; no link planted in
//   the folder is ever followed. While it is written it is readable by its
//   owner only.
// - The replaced file's permissions are kept (as root, its owner and group
//   too); a new file gets 0666 less the umask.
// - A file without write permission (or marked read-only by its mode) is
//   not replaced (EACCES).
// - A device, a pipe or a socket named by path is written into, not
//   replaced; so is a file named through an open descriptor (/dev/stdout,
//   /dev/fd/N, /proc/...), at its end.
// - A temporary file left by a save that was killed midway is named
//   ".<name>.tarvik-XXXXXX.tmp" and is removed by the next replacement of
//   the same file.
// On failure path is left as it was and the errno value is returned (bare:
// the library's SaveXML makes it a status).
int ReplaceFile(const char* path, std::string_view head, std::string_view body);

// Whether path may be written as a whole regular file: it names nothing
// yet, or a regular file (through a symbolic link too). A folder, a device,
// a pipe or a socket, and a file named through an open descriptor, are
// refused with the reason in Russian (code: the system status of EISDIR,
// or of EPERM for the other kinds).
FileStatus CheckRegularTarget(const char* path);

// Replaces path as ReplaceFile does (written aside, flushed, renamed over
// it), but only when it is a regular file or names nothing yet: whatever
// CheckRegularTarget refuses is left as it is. The reason of a failure in
// Russian, without the file name.
FileStatus ReplaceRegularFile(const char* path, std::string_view data);

// Writes a backup copy of a report into base/subfolder under name,
// replacing an older copy of that name. The folders of subfolder must exist
// and are reached without following a link; the last one must be the
// user's own. The copy gets the report's permission bits (never the
// execute ones) and is never wider than them. 0 or an errno value.
int WriteBackupCopy(const std::string& base, std::string_view subfolder, const std::string& name,
                    std::string_view data, mode_t mode);

// The part of a path after its last '/' (the whole path without one).
std::string BaseName(std::string_view path);

// The system's reason for an errno value, in Russian.
std::string SystemMessage(int error);

// Why a file or text larger than kMaxReportSize is refused, in Russian, to
// follow its subject: "слишком велик для отчета (N байт, а отчет не бывает
// больше 256 МБ)".
std::string TooLargeReason(unsigned long long size);

}  // namespace tarvik::file
