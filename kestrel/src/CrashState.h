// Everything the crash handler needs, prepared before any crash: where the
// dump goes, the system information and the buffers the dump is assembled
// in. The handler itself never allocates.
#pragma once

#include <limits.h>
#include <sys/types.h>

#include <cstddef>
#include <cstdint>

#include "CpuContext.h"
#include "Modules.h"
#include "SystemInfo.h"
#include "Threads.h"

namespace kestrel {

// A folder and the dump's file name in it.
struct DumpTarget {
    char folder[PATH_MAX] = {};
    char name[NAME_MAX + 1] = {};
    // The folder (with its parents) is made, mode 0700, just before the dump
    // is written there.
    bool createFolder = false;
};

struct CrashState {
    // Tried in order until a dump is written: the executable's folder when
    // it was writable at start, then the state folder.
    DumpTarget targets[2];
    std::size_t targetCount = 0;
    PreparedSystemInfo system;

    char* maps = nullptr;  // the text of /proc/self/maps
    std::size_t mapsCapacity = 0;
    unsigned char* output = nullptr;  // the dump file's write buffer
    std::size_t outputCapacity = 0;
    char* scratch = nullptr;  // directory entries and small /proc files
    std::size_t scratchCapacity = 0;
    ModuleInfo* modules = nullptr;
    std::size_t moduleCapacity = 0;
    ThreadInfo* threads = nullptr;
    std::size_t threadCapacity = 0;
    CpuContext context{};  // the crashing thread's registers
};

// Prepares the state on the first call; later calls keep it. Null when the
// executable's path cannot be found, no folder for the dump can be had or
// the buffers cannot be reserved.
CrashState* PrepareCrashState() noexcept;

// The prepared state, or null.
CrashState* PreparedCrashState() noexcept;

}  // namespace kestrel
