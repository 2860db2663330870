/*
 * Prepares, once, at start-up, what the crash handler later uses: dump targets derived from
 * /proc/self/exe, all buffers carved out of one anonymous mapping, and the system information. The
 * results live in the file-level `state`, and `prepared` is set only after every step succeeds, so
 * a failed PrepareCrashState can be retried and PreparedCrashState stays null until then. Targets
 * are found before the buffers are reserved, so no mapping is made when no folder is usable.
 */
#include "CrashState.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

#include "DumpFolder.h"
#include "DumpPath.h"

namespace kestrel {
namespace {

// Buffer capacities: 8 MiB of maps text, 64 KiB each for output and scratch, 2048 modules and 4096
// threads.
constexpr std::size_t kMapsCapacity = 8u << 20;
constexpr std::size_t kOutputCapacity = 64u << 10;
constexpr std::size_t kScratchCapacity = 64u << 10;
constexpr std::size_t kModuleCapacity = 2048;
constexpr std::size_t kThreadCapacity = 4096;

CrashState state;
bool prepared = false;

constexpr std::size_t RoundUp(std::size_t n) {
    // Rounds up to a multiple of 4096, for example 5000 to 8192, so each buffer carved from the
    // area starts on a page boundary.
    return (n + 4095) & ~std::size_t{4095};
}

// Splits the dump path "<folder>/<name>" into `target`.
bool SplitDumpPath(const char* path, std::size_t length, DumpTarget* target) noexcept {
    std::size_t slash = length;
    while (slash > 0 && path[slash - 1] != '/') --slash;
    // A path without any slash has no folder part and is refused.
    if (slash == 0) return false;
    std::size_t nameLength = length - slash;
    if (nameLength >= sizeof target->name) return false;
    // For "/app/x.dmp" the slash position is 5 and the folder is "/app"; for "/x.dmp" it is 1 and
    // the folder stays "/".
    std::size_t folderLength = slash > 1 ? slash - 1 : 1;  // "/" stays
    std::memcpy(target->folder, path, folderLength);
    target->folder[folderLength] = '\0';
    std::memcpy(target->name, path + slash, nameLength + 1);
    return true;
}

// The state folder "<base>/<stem>" with "<stem>.dmp" in it.
bool MakeStateTarget(const DumpTarget& beside, DumpTarget* target) noexcept {
    static constexpr std::size_t kExtension = 4;  // ".dmp"
    // For the name "tool.dmp" the stem is "tool", so the state folder ends in "/tool" and keeps
    // the same file name.
    std::size_t stemLength = std::strlen(beside.name) - kExtension;
    std::memcpy(target->name, beside.name, sizeof target->name);
    return MakeStateFolderPath(beside.name, stemLength, target->folder, sizeof target->folder);
}

// True when `folder` is a folder of this user's, reached without a link in
// its last component.
bool IsOwnFolder(const char* folder) noexcept {
    // A link as the last component is either refused by O_NOFOLLOW together with O_DIRECTORY or
    // rejected by the S_ISDIR check; fstat inspects exactly the object opened.
    int fd = open(folder, O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat info {};
    bool own = fstat(fd, &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == geteuid();
    close(fd);
    return own;
}

// Beside the executable while its folder is writable, with the state folder
// as the fallback for a dump that cannot be written there; otherwise in the
// state folder, made now.
bool FindDumpTargets(CrashState* s) noexcept {
    char exe[PATH_MAX];
    ssize_t length = readlink("/proc/self/exe", exe, sizeof exe);
    // readlink does not terminate its output, and a result filling the whole buffer may be
    // truncated, so that case is refused.
    if (length <= 0 || static_cast<std::size_t>(length) >= sizeof exe) return false;
    char path[PATH_MAX];
    std::size_t pathLength = MakeDumpPath(exe, static_cast<std::size_t>(length), path, sizeof path);
    DumpTarget beside;
    if (pathLength == 0 || !SplitDumpPath(path, pathLength, &beside)) return false;
    DumpTarget state;
    bool haveState = MakeStateTarget(beside, &state);
    s->targetCount = 0;
    // When the executable's folder is writable, it is tried first, and the state folder becomes
    // the fallback, made only at crash time.
    if (access(beside.folder, W_OK) == 0) {
        s->targets[s->targetCount++] = beside;
        if (haveState) {
            state.createFolder = true;
            s->targets[s->targetCount++] = state;
        }
    } else if (haveState && MakeFolders(state.folder) && IsOwnFolder(state.folder)) {
        s->targets[s->targetCount++] = state;
    }
    return s->targetCount > 0;
}

// One reservation for all buffers; pages are only backed once touched.
bool ReserveBuffers(CrashState* s) noexcept {
    const std::size_t sizes[] = {
        RoundUp(kMapsCapacity),
        RoundUp(kOutputCapacity),
        RoundUp(kScratchCapacity),
        RoundUp(kModuleCapacity * sizeof(ModuleInfo)),
        RoundUp(kThreadCapacity * sizeof(ThreadInfo)),
    };
    std::size_t total = 0;
    for (std::size_t size : sizes) total += size;
    // MAP_NORESERVE reserves no swap for the roughly 8.3 MiB plus the module and thread arrays;
    // only pages written at a crash get backed.
    void* area = mmap(nullptr, total, PROT_READ | PROT_WRITE,
                      MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (area == MAP_FAILED) return false;
    char* p = static_cast<char*>(area);
    s->maps = p;
    s->mapsCapacity = kMapsCapacity;
    p += sizes[0];
    s->output = reinterpret_cast<unsigned char*>(p);
    s->outputCapacity = kOutputCapacity;
    p += sizes[1];
    s->scratch = p;
    s->scratchCapacity = kScratchCapacity;
    p += sizes[2];
    s->modules = reinterpret_cast<ModuleInfo*>(p);
    s->moduleCapacity = kModuleCapacity;
    p += sizes[3];
    s->threads = reinterpret_cast<ThreadInfo*>(p);
    s->threadCapacity = kThreadCapacity;
    return true;
}

}  // namespace

CrashState* PrepareCrashState() noexcept {
    if (prepared) return &state;
    if (!FindDumpTargets(&state) || !ReserveBuffers(&state)) return nullptr;
    // The system information is filled now, so the handler only copies it.
    PrepareSystemInfo(&state.system);
    prepared = true;
    return &state;
}

CrashState* PreparedCrashState() noexcept {
    return prepared ? &state : nullptr;
}

}  // namespace kestrel
