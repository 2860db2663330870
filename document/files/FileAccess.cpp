// Whole-file reads and safe whole-file replacement.
#include "FileAccess.h"

#include <TarvikDocument.h>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

namespace tarvik::file {

namespace {

constexpr int kNotEnoughMemory = TARVIK_STATUS_NOT_ENOUGH_MEMORY;
constexpr int kSizeNotAvailable = TARVIK_STATUS_SIZE_NOT_AVAILABLE;
constexpr int kTooLarge = TARVIK_STATUS_TOO_LARGE;
constexpr std::string_view kTempMark = ".tarvik-";
constexpr std::string_view kTempEnd = ".tmp";
constexpr std::size_t kRandomChars = 6;

// Closes a descriptor when it goes out of scope.
class Fd {
public:
    // Takes ownership of fd; a negative value means there is nothing to close.
    explicit Fd(int fd) : fd_(fd) {}
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    int get() const { return fd_; }
    // Closes now and reports the result.
    int Close() {
        const int rc = ::close(fd_);
        fd_ = -1;
        return rc;
    }

private:
    int fd_;
};

// Returns 0 once every byte is written, otherwise the errno value; write may take only part of the
// data, so the loop moves past what it took and writes the rest.
int WriteAll(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        // A write that takes nothing and reports no error would loop forever, so it counts as an
        // I/O error.
        if (n == 0) return EIO;
        data.remove_prefix(static_cast<std::size_t>(n));
    }
    return 0;
}

// "a/b/c" gives "a/b", "/c" gives "/", and "c" with no slash gives ".", the current directory.
std::string DirName(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// The name of a temporary file of target without its random part:
// ".<name>.tarvik-", the name shortened so that the whole stays a valid
// file name.
std::string TempPrefix(const std::string& target) {
    std::string base = BaseName(target);
    // Room left for the base name after the leading dot, the mark, the random part and the end;
    // where NAME_MAX is 255 this is 255-1-8-6-4 = 236 characters.
    const std::size_t room = NAME_MAX - 1 - kTempMark.size() - kRandomChars - kTempEnd.size();
    if (base.size() > room) base.resize(room);
    return "." + base + std::string(kTempMark);
}

bool IsOurTempName(std::string_view name, std::string_view prefix) {
    // The length must be exact and both ends must match; the six characters in between are not
    // checked against the alphabet.
    return name.size() == prefix.size() + kRandomChars + kTempEnd.size() &&
           name.substr(0, prefix.size()) == prefix &&
           name.substr(name.size() - kTempEnd.size()) == kTempEnd;
}

std::string RandomChars() {
    static constexpr char kAlphabet[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    unsigned char bytes[kRandomChars];
    std::size_t got = 0;
    // getrandom may return fewer bytes than asked for; the loop collects the rest and stops on a
    // real failure, leaving got below kRandomChars.
    while (got < sizeof bytes) {
        const ssize_t n = ::getrandom(bytes + got, sizeof bytes - got, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
    }
    std::string text;
    for (std::size_t i = 0; i < kRandomChars; ++i) {
        // Without the system's randomness the name is still unique enough:
        // O_EXCL keeps it from being taken over.
        const unsigned v = i < got ? bytes[i] : static_cast<unsigned>(std::rand());
        // Each byte picks one of the 62 letters and digits by remainder.
        text += kAlphabet[v % (sizeof kAlphabet - 1)];
    }
    return text;
}

// Removes the temporary files of target that a killed save left: ours by
// name, owned by this user, regular, and not locked by a save that is still
// running (a save holds a lock on its file until it is renamed).
void RemoveLeftovers(const std::string& dir, const std::string& prefix) {
    // The directory stays open as a descriptor so that every openat and unlinkat works relative to
    // the same directory even if dir is renamed meanwhile.
    Fd folder(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.get() < 0) return;
    // fdopendir takes over the descriptor it is given, so it gets a duplicate and folder stays
    // usable; a failed dup gives -1, fdopendir fails and nothing is removed.
    DIR* listing = ::fdopendir(::dup(folder.get()));
    if (!listing) return;
    while (const dirent* entry = ::readdir(listing)) {
        if (!IsOurTempName(entry->d_name, prefix)) continue;
        // O_NOFOLLOW skips symbolic links and O_NONBLOCK keeps the open of a FIFO with the same
        // name from hanging.
        Fd file(::openat(folder.get(), entry->d_name,
                         O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
        struct stat st {};
        if (file.get() < 0 || ::fstat(file.get(), &st) != 0 || !S_ISREG(st.st_mode) ||
            st.st_uid != ::geteuid())
            continue;
        // The non-blocking lock succeeds only if no running save holds its lock on this file, so
        // only abandoned files are unlinked.
        if (::flock(file.get(), LOCK_EX | LOCK_NB) == 0) ::unlinkat(folder.get(), entry->d_name, 0);
    }
    ::closedir(listing);
}

// A new file for the content of target, locked while it is written. With
// name empty it is still unnamed (O_TMPFILE); NameTemporary gives it one.
int CreateTemporary(const std::string& dir, const std::string& prefix, mode_t mode,
                    std::string& name) {
    name.clear();
    // O_TMPFILE gives a file with no name, so a killed save leaves nothing behind in the
    // directory.
    int fd = ::open(dir.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, mode);
    if (fd >= 0) {
        ::flock(fd, LOCK_EX);
        return fd;
    }
    // These errors mean O_TMPFILE is not available here (old kernel or file system), so a named
    // file is tried; any other error is returned as is, with errno set by open.
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL && errno != ENOENT) return -1;
    // O_EXCL fails with EEXIST on a name that is already taken, and only then is another random
    // name tried, up to 100 times.
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = dir + "/" + prefix + RandomChars() + std::string(kTempEnd);
        fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd >= 0) {
            ::flock(fd, LOCK_EX);
            return fd;
        }
        if (errno != EEXIST) break;
    }
    name.clear();
    return -1;
}

// Gives an unnamed temporary file its name beside target.
int NameTemporary(int fd, const std::string& dir, const std::string& prefix, std::string& name) {
    // Linking through the /proc entry of the descriptor with AT_SYMLINK_FOLLOW links the unnamed
    // file itself rather than the /proc link.
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = dir + "/" + prefix + RandomChars() + std::string(kTempEnd);
        if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0)
            return 0;
        if (errno != EEXIST) break;
    }
    // Returns the errno value, not -1, so callers can pass it on directly; name is cleared so that
    // nothing gets unlinked by that name later.
    const int error = errno;
    name.clear();
    return error;
}

// Whether path names an open descriptor of the process.
bool NamesADescriptor(std::string_view path) {
    // "/dev/stdout", "/dev/stderr" and "/dev/fd/1" match the first two prefixes and anything under
    // /proc matches the third; substr is safe on shorter paths.
    return path.substr(0, 8) == "/dev/std" || path.substr(0, 8) == "/dev/fd/" ||
           path.substr(0, 6) == "/proc/";
}

// Writes into a device, a pipe, a socket or (appending) the file behind an
// open descriptor.
int WriteInto(const char* path, std::string_view head, std::string_view body, bool append) {
    // There is no O_CREAT and no O_TRUNC: the path must already exist, and a device or pipe is
    // written as it is.
    Fd fd(::open(path, O_WRONLY | O_NOCTTY | O_CLOEXEC | (append ? O_APPEND : 0)));
    if (fd.get() < 0) return errno;
    int error = WriteAll(fd.get(), head);
    if (error == 0) error = WriteAll(fd.get(), body);
    // An error from close is reported only if the writes themselves succeeded, so the first error
    // wins.
    if (fd.Close() != 0 && error == 0) error = errno;
    return error;
}

}  // namespace

InputFile::~InputFile() {
    if (fd_ >= 0) ::close(fd_);
}

FileStatus InputFile::Open(const char* path) {
    // O_NONBLOCK keeps the open of a FIFO from waiting for a writer; such files are then refused
    // by the type check below.
    fd_ = ::open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd_ < 0) {
        const int error = errno;
        return {TarvikSystemStatus(error), "не удалось открыть файл: " + SystemMessage(error)};
    }
    struct stat st {};
    if (::fstat(fd_, &st) != 0)
        return {kSizeNotAvailable, "не удалось узнать размер файла: " + SystemMessage(errno)};
    if (S_ISDIR(st.st_mode)) return {TarvikSystemStatus(EISDIR), "это папка, а не файл"};
    if (!S_ISREG(st.st_mode))
        return {kSizeNotAvailable,
                "это не обычный файл (устройство, канал или сокет), его размер узнать нельзя"};
    // A negative st_size becomes a huge unsigned number, so it is reported as too large as well.
    if (st.st_size < 0 || static_cast<unsigned long long>(st.st_size) > kMaxReportSize)
        return {kTooLarge, "файл " + TooLargeReason(static_cast<unsigned long long>(st.st_size))};
    // size_ and mode_ are set only on success; every earlier return leaves them as they were.
    size_ = static_cast<std::size_t>(st.st_size);
    mode_ = st.st_mode;
    return {};
}

// Appends up to count bytes to text; at end of file it stops early without an error, so the caller
// sees fewer bytes than asked for.
FileStatus InputFile::Read(std::size_t count, std::string& text) {
    const std::size_t start = text.size();
    try {
        text.resize(start + count);
    } catch (const std::bad_alloc&) {
        return {kNotEnoughMemory,
                "недостаточно памяти для чтения файла (" + std::to_string(count) + " байт)"};
    }
    std::size_t done = 0;
    while (done < count) {
        const long n = ReadSome(fd_, text.data() + start + done, count - done);
        if (n < 0) {
            const int error = errno;
            // On error text keeps what was already read, with the unused space cut off.
            text.resize(start + done);
            return {TarvikSystemStatus(error),
                    "не удалось прочитать файл: " + SystemMessage(error)};
        }
        if (n == 0) break;
        done += static_cast<std::size_t>(n);
    }
    text.resize(start + done);
    return {};
}

long ReadSome(int fd, char* buffer, std::size_t length) {
    for (;;) {
        const ssize_t n = ::read(fd, buffer, length);
        // Only an interrupted read is retried; -1 comes back with errno set, and 0 means end of
        // file.
        if (n >= 0 || errno != EINTR) return static_cast<long>(n);
    }
}

// Returns 0 or an errno value; for a regular file the new content goes into a temporary file in
// the same directory that is then renamed over the target, so readers see either the old or the
// new content.
int ReplaceFile(const char* path, std::string_view head, std::string_view body) {
    std::string target = path;
    struct stat st {};
    const bool exists = ::stat(path, &st) == 0;
    if (exists) {
        if (S_ISDIR(st.st_mode)) return EISDIR;
        // Devices, pipes and sockets cannot be replaced by rename, so they are written in place.
        if (!S_ISREG(st.st_mode)) return WriteInto(path, head, body, false);
        // An open descriptor named by path (/dev/stdout redirected to a
        // file): replacing the file would cut it off from its descriptor.
        if (NamesADescriptor(path)) return WriteInto(path, head, body, true);
        // A file marked read-only stays, also for the superuser.
        if ((st.st_mode & 0222) == 0) return EACCES;
        // access checks the real user, not the effective one.
        if (::access(path, W_OK) != 0) return errno;
        // Replace the file a symbolic link points to, not the link.
        if (char* real = ::realpath(path, nullptr)) {
            target = real;
            std::free(real);
        }
    }
    // The temporary file must be in the same directory as the real target, because rename works
    // only within one file system.
    const std::string dir = DirName(target);
    const std::string prefix = TempPrefix(target);
    RemoveLeftovers(dir, prefix);

    std::string temporary;
    // An existing file's temporary starts at 0600 so that others cannot read it before fchmod
    // copies the old mode; a new file gets 0666 as narrowed by the umask.
    Fd fd(CreateTemporary(dir, prefix, exists ? 0600 : 0666, temporary));
    if (fd.get() < 0) return errno;
    int error = WriteAll(fd.get(), head);
    if (error == 0) error = WriteAll(fd.get(), body);
    if (error == 0 && exists) {
        // The owner and group first: a change of owner clears the set-id
        // bits that the mode then restores. Only root (or a member of the
        // file's group) can do it; otherwise the new file is the user's.
        struct stat mine {};
        // A failed fchown is ignored: the file is then saved with the caller's owner or group.
        if (::fstat(fd.get(), &mine) == 0 && (mine.st_uid != st.st_uid || mine.st_gid != st.st_gid))
            (void)::fchown(fd.get(), ::geteuid() == 0 ? st.st_uid : static_cast<uid_t>(-1),
                           st.st_gid);
        // 07777 keeps permission, set-id and sticky bits and drops the file type bits.
        if (::fchmod(fd.get(), st.st_mode & 07777) != 0) error = errno;
    }
    // The data reaches the disk before the rename, so the target's name never points at content
    // that is not yet written.
    if (error == 0 && ::fsync(fd.get()) != 0) error = errno;
    // Only a file made with O_TMPFILE still has no name at this point.
    if (error == 0 && temporary.empty()) error = NameTemporary(fd.get(), dir, prefix, temporary);
    if (error == 0 && ::rename(temporary.c_str(), target.c_str()) != 0) error = errno;
    // On any failure a named temporary is removed, and the target is left as it was.
    if (error != 0 && !temporary.empty()) ::unlink(temporary.c_str());
    // The lock goes with the descriptor, after the rename.
    if (fd.Close() != 0 && error == 0) error = errno;
    return error;
}

FileStatus CheckRegularTarget(const char* path) {
    struct stat st {};
    // A stat failure is not an error here; ReplaceFile reports whatever goes wrong when it writes.
    if (::stat(path, &st) != 0) return {};  // nothing there yet, or the write will say
    if (S_ISDIR(st.st_mode)) return {TarvikSystemStatus(EISDIR), SystemMessage(EISDIR)};
    if (!S_ISREG(st.st_mode) || NamesADescriptor(path))
        return {TarvikSystemStatus(EPERM),
                "это не обычный файл (устройство, канал или сокет), а записать можно только "
                "в обычный файл"};
    return {};
}

FileStatus ReplaceRegularFile(const char* path, std::string_view data) {
    FileStatus status = CheckRegularTarget(path);
    if (status.code != 0) return status;
    // The whole data goes as head with an empty body.
    const int error = ReplaceFile(path, data, {});
    if (error == 0) return {};
    // A read-only file stays as it is, also for the superuser.
    if (error == EACCES) {
        struct stat st {};
        if (::stat(path, &st) == 0 && (st.st_mode & 0222) == 0)
            return {TarvikSystemStatus(error), "файл доступен только для чтения"};
    }
    return {TarvikSystemStatus(error), SystemMessage(error)};
}

// Writes data as name inside base/subfolder, refusing to follow symbolic links anywhere along
// subfolder.
int WriteBackupCopy(const std::string& base, std::string_view subfolder, const std::string& name,
                    std::string_view data, mode_t mode) {
    int raw = ::open(base.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Each component of subfolder is opened relative to the previous one; an empty component, as
    // in "a//b", fails with ENOENT and ends the walk.
    while (raw >= 0 && !subfolder.empty()) {
        const auto slash = subfolder.find('/');
        const std::string part(subfolder.substr(0, slash));
        subfolder = slash == std::string_view::npos ? "" : subfolder.substr(slash + 1);
        const int next =
            ::openat(raw, part.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        // close may change errno, so the error from openat is saved and restored for the return
        // after the loop.
        const int error = errno;
        ::close(raw);
        raw = next;
        errno = error;
    }
    Fd folder(raw);
    if (folder.get() < 0) return errno;
    struct stat st {};
    if (::fstat(folder.get(), &st) != 0) return errno;
    // Only a folder owned by the effective user is written into.
    if (st.st_uid != ::geteuid()) return EPERM;
    if (name.empty() || name.find('/') != std::string::npos) return EINVAL;
    // The mask drops execute and special bits: 0755 becomes 0644.
    const mode_t bits = mode & 0666;
    // The old copy is removed first so that O_EXCL can create a fresh file and never write through
    // a link or into a file someone else put there.
    if (::unlinkat(folder.get(), name.c_str(), 0) != 0 && errno != ENOENT) return errno;
    Fd fd(::openat(folder.get(), name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                   bits));
    if (fd.get() < 0) return errno;
    int error = WriteAll(fd.get(), data);
    if (fd.Close() != 0 && error == 0) error = errno;
    // A copy that failed to write or close is removed rather than left half written.
    if (error != 0) ::unlinkat(folder.get(), name.c_str(), 0);
    return error;
}

std::string BaseName(std::string_view path) {
    const auto slash = path.rfind('/');
    // A path ending in a slash, such as "a/b/", gives an empty name.
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string TooLargeReason(unsigned long long size) {
    return "слишком велик для отчета (" + std::to_string(size) +
           " байт, а отчет не бывает больше " + std::to_string(kMaxReportSize >> 20) + " МБ)";
}

std::string SystemMessage(int error) {
    switch (error) {
        case EPERM:
            return "операция не разрешена";
        case ENOENT:
            return "нет такого файла или папки";
        case EIO:
            return "ошибка ввода-вывода";
        case ENXIO:
            return "нет такого устройства";
        case ENOMEM:
            return "недостаточно памяти";
        case EACCES:
            return "нет доступа";
        case EBUSY:
            return "файл занят";
        case EEXIST:
            return "файл уже существует";
        case ENODEV:
            return "нет такого устройства";
        case ENOTDIR:
            return "часть пути не является папкой";
        case EISDIR:
            return "это папка, а не файл";
        case EINVAL:
            return "недопустимое имя или аргумент";
        case ENFILE:
        case EMFILE:
            return "открыто слишком много файлов";
        case ETXTBSY:
            return "файл занят";
        case EFBIG:
            return "файл слишком велик";
        case ENOSPC:
            return "на диске нет места";
        case EROFS:
            return "файловая система доступна только для чтения";
        case EMLINK:
            return "слишком много ссылок";
        case ENAMETOOLONG:
            return "слишком длинное имя файла";
        case ELOOP:
            return "слишком много символических ссылок (или ссылка там, где ее быть не должно)";
        case EDQUOT:
            return "превышена дисковая квота";
        case ESTALE:
            return "файл на сетевом диске больше недоступен";
        case EAGAIN:
            return "ресурс временно недоступен";
        default:
            // Codes with no message of their own are shown by number.
            return "системная ошибка " + std::to_string(error);
    }
}

}  // namespace tarvik::file
