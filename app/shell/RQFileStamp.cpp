/*
 * Builds a stamp from stat and turns it into "device:inode:size:time" text and back. FromText
 * reads the four fields in order with from_chars, and accepts only text that is exactly four
 * numbers separated by colons, with nothing before or after.
 */
#include "RQFileStamp.h"

#include <sys/stat.h>

#include <charconv>

std::optional<RQFileStamp> RQFileStamp::Of(const std::string& path) {
    struct stat st {};
    // A failed stat (a missing file included) or anything that is not a regular file gives none;
    // stat follows links.
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    RQFileStamp stamp;
    stamp.device = std::uint64_t(st.st_dev);
    stamp.inode = std::uint64_t(st.st_ino);
    stamp.size = std::int64_t(st.st_size);
    // For example, a time of 5 s and 250 ns gives 5000000250.
    stamp.modifiedNs = std::int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return stamp;
}

std::string RQFileStamp::ToText() const {
    return std::to_string(device) + ":" + std::to_string(inode) + ":" + std::to_string(size) + ":" +
           std::to_string(modifiedNs);
}

namespace {

// Reads a number up to the next ':' (or the end, when last).
template <class T>
bool TakeNumber(const char*& at, const char* end, T& value, bool last) {
    auto [next, error] = std::from_chars(at, end, value);
    if (error != std::errc() || next == at) return false;
    if (last) {
        at = next;
        return next == end;
    }
    // A field that is not last must be followed directly by ':'; "12:34:56" fails at the third
    // field, which reaches the end without one.
    if (next == end || *next != ':') return false;
    at = next + 1;
    return true;
}

}  // namespace

std::optional<RQFileStamp> RQFileStamp::FromText(const std::string& text) {
    RQFileStamp stamp;
    const char* at = text.data();
    const char* end = at + text.size();
    // For example, "12:34:56:78" gives device 12, inode 34, size 56 and modifiedNs 78, while
    // "12:34:56:78:" fails because the last field must end the text.
    if (!TakeNumber(at, end, stamp.device, false) || !TakeNumber(at, end, stamp.inode, false) ||
        !TakeNumber(at, end, stamp.size, false) || !TakeNumber(at, end, stamp.modifiedNs, true))
        return std::nullopt;
    return stamp;
}
