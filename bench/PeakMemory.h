// Peak resident memory of a benchmark step, read from /proc.
#pragma once

#include <malloc.h>

#include <fstream>
#include <string>

namespace {

// Hands freed memory back to the system and restarts the count of the
// peak resident memory, so that the next peak is what the measured step
// itself needed on top of what the process holds.
inline void ResetPeak() {
    ::malloc_trim(0);
    std::ofstream("/proc/self/clear_refs") << "5";
}

// A field of a file of /proc ("VmHWM:" of /proc/self/status, "Pss:" of
// /proc/<pid>/smaps_rollup), in kB; 0 when there is none.
inline long ProcKb(const std::string& path, const char* field) {
    std::ifstream status(path);
    std::string key;
    long kb = 0;
    while (status >> key) {
        if (key == field) {
            status >> kb;
            break;
        }
        status.ignore(4096, '\n');
    }
    return kb;
}

// The process's peak resident memory since ResetPeak (or another field of
// its status), in MB.
inline double PeakMegabytes(const char* field = "VmHWM:") {
    return ProcKb("/proc/self/status", field) / 1024.0;
}

}  // namespace
