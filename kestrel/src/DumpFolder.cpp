/*
 * Builds the fallback dump folder path from XDG_STATE_HOME or HOME and creates a folder chain with
 * plain mkdir calls. Append keeps the output zero-terminated after every step, so a failed step
 * still leaves a terminated prefix.
 */
#include "DumpFolder.h"

#include <limits.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace kestrel {
namespace {

// Appends `size` bytes at `*length`, keeping room for the terminating zero.
bool Append(char* out, std::size_t capacity, std::size_t* length, const char* text,
            std::size_t size) noexcept {
    // Using >= keeps one byte for the zero: with capacity 10, length 5 and size 4, the text ends
    // at index 8 and the zero goes at 9.
    if (*length + size >= capacity) return false;
    std::memcpy(out + *length, text, size);
    *length += size;
    out[*length] = '\0';
    return true;
}

bool Absolute(const char* path) noexcept {
    return path != nullptr && path[0] == '/';
}

}  // namespace

bool MakeStateFolderPath(const char* stem, std::size_t stemLength, char* out,
                         std::size_t capacity) noexcept {
    static constexpr char kDefault[] = "/.local/state";
    const char* state = secure_getenv("XDG_STATE_HOME");
    const char* home = secure_getenv("HOME");
    std::size_t length = 0;
    if (capacity == 0) return false;
    out[0] = '\0';
    bool base = false;
    // XDG_STATE_HOME wins when it is absolute; HOME is used only otherwise.
    if (Absolute(state)) {
        base = Append(out, capacity, &length, state, std::strlen(state));
    } else if (Absolute(home)) {
        base = Append(out, capacity, &length, home, std::strlen(home)) &&
               Append(out, capacity, &length, kDefault, sizeof kDefault - 1);
    }
    if (!base) return false;
    while (length > 1 && out[length - 1] == '/') out[--length] = '\0';
    if (length > 1 && !Append(out, capacity, &length, "/", 1)) return false;
    return Append(out, capacity, &length, stem, stemLength);
}

bool MakeFolders(const char* path) noexcept {
    char copy[PATH_MAX];
    std::size_t length = std::strlen(path);
    if (length == 0 || length >= sizeof copy || path[0] != '/') return false;
    std::memcpy(copy, path, length + 1);
    // The loop runs through `length` so the terminating zero ends the last component.
    for (std::size_t i = 1; i <= length; ++i) {
        if (copy[i] != '/' && copy[i] != '\0') continue;
        // Empty components from "//" are skipped.
        if (copy[i - 1] == '/') continue;  // "//"
        char saved = copy[i];
        copy[i] = '\0';
        bool made = mkdir(copy, 0700) == 0 || errno == EEXIST;
        copy[i] = saved;
        // A failed mkdir of an intermediate component is ignored; only the final component decides
        // the result.
        if (!made && i == length) return false;
    }
    return true;
}

}  // namespace kestrel
