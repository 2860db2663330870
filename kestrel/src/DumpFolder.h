// The folders a dump can go to: the executable's own and, when that cannot
// be written, the user's state folder.
#pragma once

#include <cstddef>

namespace kestrel {

// Writes "${XDG_STATE_HOME:-$HOME/.local/state}/<stem>" into `out` with its
// terminating zero. XDG_STATE_HOME counts only when it is an absolute path,
// HOME likewise. False when neither is usable or the path does not fit into
// `capacity`. Reads the environment: for start-up only.
bool MakeStateFolderPath(const char* stem, std::size_t stemLength, char* out,
                         std::size_t capacity) noexcept;

// Makes the folder `path` (absolute) and its missing parents, each with mode
// 0700. True when the folder exists afterwards (made now or before); whether
// it is a folder rather than a link is left to whoever opens it.
// Async-signal-safe: plain mkdir calls on a copy of the path on the stack.
bool MakeFolders(const char* path) noexcept;

}  // namespace kestrel
