/*
 * Writes the minidump at crash time into buffers prepared in advance. WriteDump creates a
 * temporary file in the target folder, held open, and lets Writer gather the maps, modules,
 * threads and stack ranges. Writer then writes the streams after room kept for the header and
 * directory, and patches both in at the end. The order matters: thread contexts and stacks are
 * written before the exception, thread list and memory list that refer to their offsets, and
 * module names and build ids before the module records. A complete dump is renamed over the dump's
 * name; an incomplete one is removed.
 */
#include "DumpWriter.h"

#include <fcntl.h>
#include <limits.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "DumpFile.h"
#include "MinidumpFormat.h"
#include "ProcMaps.h"
#include "SafeIo.h"

namespace kestrel {
namespace {

// How much stack is saved: from the stack pointer upwards, bounded.
constexpr std::uint64_t kCrashingStackLimit = 256u << 10;
// Other threads save at most 64 KiB each, and all stacks together stop being added once 32 MiB is
// reached.
constexpr std::uint64_t kOtherStackLimit = 64u << 10;
constexpr std::uint64_t kAllStacksLimit = 32u << 20;
// A stack pointer this far below its stack mapping (a stack overflow into
// the guard gap) still counts as pointing into it.
constexpr std::uint64_t kStackGapTolerance = 64u << 10;
// Write issues ten BeginStream calls (system info, misc info, exception, thread list, memory list,
// module list, maps, status, cmdline, auxv), so ten directory entries suffice.
constexpr std::size_t kMaxStreams = 10;

// The crash as seen on entry: pid and tid are those of the process and of the thread running the
// handler.
struct Crash {
    int sig;
    const siginfo_t* info;
    const ucontext_t* context;
    pid_t pid;
    pid_t tid;
};

class Writer {
public:
    Writer(CrashState& state, DumpFile& file, const Crash& crash)
        : s_(state), file_(file), crash_(crash) {}

    bool Write() noexcept;

private:
    void Gather() noexcept;
    void FindStack(ThreadInfo* thread, std::uint64_t limit) noexcept;
    void BeginStream(std::uint32_t type) noexcept;
    void EndStream() noexcept;
    void WriteSystemInfo() noexcept;
    void WriteMiscInfo() noexcept;
    void WriteThreadData() noexcept;
    void WriteException() noexcept;
    void WriteThreadList() noexcept;
    void WriteMemoryList() noexcept;
    void WriteModuleList() noexcept;
    void WriteBytes(std::uint32_t type, const void* data, std::size_t size) noexcept;
    void WriteProcFile(std::uint32_t type, const char* path) noexcept;
    std::uint64_t ExceptionAddress() const noexcept;

    CrashState& s_;
    DumpFile& file_;
    const Crash& crash_;
    // Counts of valid entries in the state's prepared maps text, module array and thread array.
    std::size_t mapsSize_ = 0;
    std::size_t moduleCount_ = 0;
    std::size_t threadCount_ = 0;
    // Offset of the crashing thread's context, shared by the exception stream and that thread's
    // list entry.
    std::uint32_t crashContextRva_ = 0;
    md::Directory directory_[kMaxStreams] = {};
    std::size_t streamCount_ = 0;
};

void Writer::FindStack(ThreadInfo* thread, std::uint64_t limit) noexcept {
    MapsLine line;
    std::uint64_t start = thread->sp;
    // The stack pointer lies in no mapping: look 64 KiB above it, and accept that mapping only if
    // it starts above the stack pointer.
    if (!FindMapping(s_.maps, mapsSize_, thread->sp, &line)) {
        // Overflowed past its lowest page: take the mapping just above.
        if (!FindMapping(s_.maps, mapsSize_, thread->sp + kStackGapTolerance, &line) ||
            line.start <= thread->sp) {
            return;
        }
        start = line.start;
    }
    // An unreadable mapping leaves stackStart and stackSize as they were, so no stack memory is
    // saved for it.
    if (!line.readable) return;
    std::uint64_t size = line.end - start;
    thread->stackStart = start;
    // For example, 1 MiB from the start to the mapping's end with the 256 KiB limit saves only the
    // lowest 256 KiB, nearest the stack pointer.
    thread->stackSize = size < limit ? size : limit;
}

void Writer::Gather() noexcept {
    long maps = ReadWholeFile("/proc/self/maps", s_.maps, s_.mapsCapacity);
    // A failed read counts as empty maps text, which yields no modules and no stacks.
    mapsSize_ = maps > 0 ? static_cast<std::size_t>(maps) : 0;
    moduleCount_ = CollectModules(s_.maps, mapsSize_, s_.modules, s_.moduleCapacity);

    if (crash_.context != nullptr) {
        FillContext(*crash_.context, &s_.context);
    } else {
        FillEmptyContext(&s_.context);
    }
    threadCount_ = ListThreads(s_.threads, s_.threadCapacity, s_.scratch, s_.scratchCapacity);
    bool listed = false;
    for (std::size_t i = 0; i < threadCount_; ++i)
        listed = listed || s_.threads[i].tid == crash_.tid;
    // The crashing thread must appear in the list; when the array is full, it replaces the last
    // entry.
    if (!listed) {
        if (threadCount_ == s_.threadCapacity) --threadCount_;
        s_.threads[threadCount_] = ThreadInfo{};
        s_.threads[threadCount_++].tid = crash_.tid;
    }

    std::uint64_t stackBytes = 0;
    for (std::size_t i = 0; i < threadCount_; ++i) {
        ThreadInfo& t = s_.threads[i];
        bool crashing = t.tid == crash_.tid;
        // With no context, the crashing thread gets neither branch, keeps its pointers unknown and
        // saves no stack.
        if (crashing && crash_.context != nullptr) {
            t.sp = StackPointer(*crash_.context);
            t.pc = InstructionPointer(*crash_.context);
            t.pointersKnown = true;
        } else if (!crashing) {
            t.pointersKnown = ReadBlockedThreadPointers(t.tid, &t.sp, &t.pc);
        }
        // The total is checked before each thread, so it can pass 32 MiB by at most one thread's
        // limit.
        if (!t.pointersKnown || stackBytes >= kAllStacksLimit) continue;
        FindStack(&t, crashing ? kCrashingStackLimit : kOtherStackLimit);
        stackBytes += t.stackSize;
    }
}

void Writer::BeginStream(std::uint32_t type) noexcept {
    file_.AlignTo(8);
    // The entry is claimed only in EndStream, so each BeginStream must be paired with EndStream
    // before the next one.
    md::Directory& entry = directory_[streamCount_];
    entry.streamType = type;
    entry.location.rva = file_.Rva();
}

void Writer::EndStream() noexcept {
    md::Directory& entry = directory_[streamCount_++];
    entry.location.dataSize = static_cast<std::uint32_t>(file_.Position() - entry.location.rva);
}

void Writer::WriteSystemInfo() noexcept {
    // The stream is the record; the description string follows it.
    BeginStream(md::kSystemInfoStream);
    md::SystemInfo info = s_.system.info;
    // The description string is placed right after the record, outside the stream's data size.
    info.csdVersionRva = file_.Rva() + static_cast<std::uint32_t>(sizeof info);
    file_.Put(&info, sizeof info);
    EndStream();
    // The length prefix counts bytes, two per UTF-16 unit; the zero unit that follows is not
    // counted.
    file_.PutU32(s_.system.descriptionLength * 2);
    file_.Put(s_.system.description, s_.system.descriptionLength * sizeof(char16_t));
    file_.PutZeros(sizeof(char16_t));
}

void Writer::WriteMiscInfo() noexcept {
    BeginStream(md::kMiscInfoStream);
    md::MiscInfo misc{};
    misc.sizeOfInfo = sizeof misc;
    misc.flags1 = md::kMiscProcessId;
    misc.processId = static_cast<std::uint32_t>(crash_.pid);
    file_.Put(&misc, sizeof misc);
    EndStream();
}

// Register contexts and stack memory of every thread, referred to by the
// thread list, the exception and the memory list written afterwards.
void Writer::WriteThreadData() noexcept {
    file_.AlignTo(8);
    // The crashing context comes first and is 8-aligned; later contexts follow it directly.
    crashContextRva_ = file_.Rva();
    file_.Put(&s_.context, sizeof s_.context);
    std::uint32_t emptyContextRva = 0;
    for (std::size_t i = 0; i < threadCount_; ++i) {
        ThreadInfo& t = s_.threads[i];
        if (t.tid == crash_.tid) {
            t.contextRva = crashContextRva_;
        } else if (t.pointersKnown) {
            CpuContext context;
            FillPointersContext(t.sp, t.pc, &context);
            t.contextRva = file_.Rva();
            file_.Put(&context, sizeof context);
        } else {
            // Threads with unknown pointers all share one empty context, written once on first
            // need.
            if (emptyContextRva == 0) {
                CpuContext context;
                FillEmptyContext(&context);
                emptyContextRva = file_.Rva();
                file_.Put(&context, sizeof context);
            }
            t.contextRva = emptyContextRva;
        }
    }
    for (std::size_t i = 0; i < threadCount_; ++i) {
        ThreadInfo& t = s_.threads[i];
        if (t.stackSize == 0) continue;
        // Each stack copy is 16-aligned, and its offset is stored for the thread list and memory
        // list.
        file_.AlignTo(16);
        t.stackRva = file_.Rva();
        file_.PutMemory(t.stackStart, t.stackSize);
    }
}

std::uint64_t Writer::ExceptionAddress() const noexcept {
    // Faults the kernel detected carry the address concerned; for signals
    // sent by a process (abort, kill) the instruction pointer is the place.
    const siginfo_t* info = crash_.info;
    bool kernelFault =
        info != nullptr && info->si_code > 0 && info->si_code != SI_KERNEL && crash_.sig != SIGABRT;
    if (kernelFault) return reinterpret_cast<std::uintptr_t>(info->si_addr);
    return crash_.context != nullptr ? InstructionPointer(*crash_.context) : 0;
}

void Writer::WriteException() noexcept {
    BeginStream(md::kExceptionStream);
    md::ExceptionStream stream{};
    stream.threadId = static_cast<std::uint32_t>(crash_.tid);
    // The signal number serves as the exception code and si_code as the flags.
    stream.exceptionRecord.exceptionCode = static_cast<std::uint32_t>(crash_.sig);
    stream.exceptionRecord.exceptionFlags =
        crash_.info != nullptr ? static_cast<std::uint32_t>(crash_.info->si_code) : 0;
    stream.exceptionRecord.exceptionAddress = ExceptionAddress();
    stream.threadContext = {static_cast<std::uint32_t>(sizeof s_.context), crashContextRva_};
    file_.Put(&stream, sizeof stream);
    EndStream();
}

void Writer::WriteThreadList() noexcept {
    BeginStream(md::kThreadListStream);
    file_.PutU32(static_cast<std::uint32_t>(threadCount_));
    for (std::size_t i = 0; i < threadCount_; ++i) {
        const ThreadInfo& t = s_.threads[i];
        md::Thread thread{};
        thread.threadId = static_cast<std::uint32_t>(t.tid);
        thread.stack.startOfMemoryRange = t.stackStart;
        thread.stack.memory = {static_cast<std::uint32_t>(t.stackSize), t.stackRva};
        thread.threadContext = {static_cast<std::uint32_t>(sizeof(CpuContext)), t.contextRva};
        file_.Put(&thread, sizeof thread);
    }
    EndStream();
}

void Writer::WriteMemoryList() noexcept {
    std::uint32_t count = 0;
    // The count is written before the descriptors, so it is summed first over threads with saved
    // stack.
    for (std::size_t i = 0; i < threadCount_; ++i) count += s_.threads[i].stackSize > 0;
    BeginStream(md::kMemoryListStream);
    file_.PutU32(count);
    for (std::size_t i = 0; i < threadCount_; ++i) {
        const ThreadInfo& t = s_.threads[i];
        if (t.stackSize == 0) continue;
        md::MemoryDescriptor range{t.stackStart,
                                   {static_cast<std::uint32_t>(t.stackSize), t.stackRva}};
        file_.Put(&range, sizeof range);
    }
    EndStream();
}

void Writer::WriteModuleList() noexcept {
    // Names and build ids first, so the records can point at them.
    for (std::size_t i = 0; i < moduleCount_; ++i) {
        ModuleInfo& m = s_.modules[i];
        file_.AlignTo(4);
        m.nameRva = file_.Rva();
        file_.PutString(m.path, m.pathLength);
        if (m.buildIdLength > 0) {
            file_.AlignTo(4);
            m.cvRva = file_.Rva();
            // The CodeView record is a 4-byte signature followed by the build id, hence a size of
            // 4 plus the id's length.
            file_.PutU32(md::kCvElfBuildId);
            file_.Put(m.buildId, m.buildIdLength);
        }
    }
    BeginStream(md::kModuleListStream);
    file_.PutU32(static_cast<std::uint32_t>(moduleCount_));
    for (std::size_t i = 0; i < moduleCount_; ++i) {
        const ModuleInfo& m = s_.modules[i];
        md::Module module{};
        module.baseOfImage = m.base;
        std::uint64_t size = m.end - m.base;
        // Images larger than 32 bits can express are clamped to 0xffffffff.
        module.sizeOfImage = size > 0xffffffffu ? 0xffffffffu : static_cast<std::uint32_t>(size);
        module.moduleNameRva = m.nameRva;
        if (m.buildIdLength > 0) {
            module.cvRecord = {static_cast<std::uint32_t>(4 + m.buildIdLength), m.cvRva};
        }
        file_.Put(&module, sizeof module);
    }
    EndStream();
}

void Writer::WriteBytes(std::uint32_t type, const void* data, std::size_t size) noexcept {
    BeginStream(type);
    file_.Put(data, size);
    EndStream();
}

void Writer::WriteProcFile(std::uint32_t type, const char* path) noexcept {
    long size = ReadWholeFile(path, s_.scratch, s_.scratchCapacity);
    // A file that cannot be read writes no stream, while an empty file writes an empty one.
    if (size >= 0) WriteBytes(type, s_.scratch, static_cast<std::size_t>(size));
}

bool Writer::Write() noexcept {
    Gather();
    // Header and directory are written last, into the room kept here.
    const std::size_t headerSize = sizeof(md::Header) + kMaxStreams * sizeof(md::Directory);
    // Zeros hold the place of the header and all ten directory entries until they are patched at
    // the end.
    file_.PutZeros(headerSize);
    WriteSystemInfo();
    WriteMiscInfo();
    WriteThreadData();
    WriteException();
    WriteThreadList();
    WriteMemoryList();
    WriteModuleList();
    WriteBytes(md::kLinuxMaps, s_.maps, mapsSize_);
    WriteProcFile(md::kLinuxProcStatus, "/proc/self/status");
    WriteProcFile(md::kLinuxCmdLine, "/proc/self/cmdline");
    WriteProcFile(md::kLinuxAuxv, "/proc/self/auxv");

    md::Header header{};
    header.signature = md::kSignature;
    header.version = md::kVersion;
    header.numberOfStreams = static_cast<std::uint32_t>(streamCount_);
    // The directory sits right after the header, in the room kept at offset 0.
    header.streamDirectoryRva = sizeof header;
    header.timeDateStamp = static_cast<std::uint32_t>(time(nullptr));
    // Buffered bytes must reach the file before the header and directory are patched in at fixed
    // offsets.
    if (!file_.Flush()) return false;
    return file_.PatchAt(0, &header, sizeof header) &&
           file_.PatchAt(sizeof header, directory_, streamCount_ * sizeof(md::Directory));
}

// "<dump name>.<pid>.tmp": the file is assembled under this name and renamed
// over the dump's name once complete.
bool MakeTemporaryName(const DumpTarget& target, pid_t pid, char* out, std::size_t capacity) {
    static constexpr char kSuffix[] = ".tmp";
    std::size_t length = std::strlen(target.name);
    // This needs room for the name, a dot, up to 20 decimal digits of a 64-bit number, and ".tmp"
    // with its zero; with an 8-character name, 34 bytes.
    if (length + 1 + 20 + sizeof kSuffix > capacity) return false;
    std::memcpy(out, target.name, length);
    char* p = out + length;
    *p++ = '.';
    p = AppendDecimal(p, static_cast<std::uint64_t>(pid));
    std::memcpy(p, kSuffix, sizeof kSuffix);
    return true;
}

}  // namespace

bool WriteDump(CrashState& state, const DumpTarget& target, int sig, const siginfo_t* info,
               const ucontext_t* context) noexcept {
    Crash crash{sig, info, context, getpid(), CurrentThreadId()};
    char temporary[NAME_MAX + 32];
    if (!MakeTemporaryName(target, crash.pid, temporary, sizeof temporary)) return false;
    // The folder is held open: a link put in its place meanwhile is not
    // followed, and the file and its final name end up in the same folder.
    int folder = open(target.folder, O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folder < 0) return false;
    const int flags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
    int fd = openat(folder, temporary, flags, 0600);
    // A leftover temporary file of the same name is removed once, and creation is tried again.
    if (fd < 0 && errno == EEXIST && unlinkat(folder, temporary, 0) == 0) {
        fd = openat(folder, temporary, flags, 0600);
    }
    if (fd < 0) {
        close(folder);
        return false;
    }

    DumpFile file(fd, state.output, state.outputCapacity);
    Writer writer(state, file, crash);
    bool written = writer.Write();
    // A failed close also marks the dump as not written.
    if (close(fd) != 0) written = false;
    // The rename happens within the held folder, replacing any earlier dump of that name in one
    // step.
    if (written && renameat(folder, temporary, folder, target.name) != 0) written = false;
    if (!written) unlinkat(folder, temporary, 0);
    close(folder);
    return written;
}

}  // namespace kestrel
