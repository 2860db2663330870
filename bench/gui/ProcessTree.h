// Memory of a process and the processes it started (its web and network
// processes), read from /proc.
#pragma once

#include <dirent.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "../PeakMemory.h"

namespace {

inline std::string SmapsOf(int pid) {
    return "/proc/" + std::to_string(pid) + "/smaps_rollup";
}

// The parent of a process, from /proc/<pid>/stat.
inline int ParentOf(int pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    const auto close = line.rfind(')');
    if (close == std::string::npos) return 0;
    char state = 0;
    int parent = 0;
    std::sscanf(line.c_str() + close + 1, " %c %d", &state, &parent);
    return parent;
}

inline std::string CommandName(int pid) {
    std::ifstream comm("/proc/" + std::to_string(pid) + "/comm");
    std::string name;
    std::getline(comm, name);
    return name;
}

// Calls visit(pid) for every process that descends from root (not root).
template <typename Visit>
void ForEachDescendant(int root, Visit visit) {
    std::unique_ptr<DIR, int (*)(DIR*)> proc(::opendir("/proc"), ::closedir);
    if (!proc) return;
    while (dirent* entry = ::readdir(proc.get())) {
        const int pid = std::atoi(entry->d_name);
        if (pid <= 0 || pid == root) continue;
        int ancestor = pid;
        for (int depth = 0; depth < 8 && ancestor > 1 && ancestor != root; ++depth)
            ancestor = ParentOf(ancestor);
        if (ancestor == root) visit(pid);
    }
}

// The web processes that descend from root.
inline int WebProcessCount(int root) {
    int count = 0;
    ForEachDescendant(root, [&](int pid) {
        if (CommandName(pid).rfind("WebKitWebProces", 0) == 0) ++count;
    });
    return count;
}

// What root and every process it started hold together, in MB: their
// proportional set size, each page of a shared library counted once.
inline double ProcessTreeMegabytes(int root) {
    long kb = ProcKb(SmapsOf(root), "Pss:");
    ForEachDescendant(root, [&](int pid) { kb += ProcKb(SmapsOf(pid), "Pss:"); });
    return kb / 1024.0;
}

}  // namespace
