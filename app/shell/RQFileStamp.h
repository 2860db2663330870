// RQFileStamp: what a report file was when the program last read or wrote
// it: its device and inode, size and modification time (in nanoseconds).
// A save over the file compares the stamp taken then with the file's
// stamp now; another program that replaced the file (a new inode) or wrote
// into it (size, time) changes it.
//
// The stamp also travels as text (a recovery copy keeps the stamp of the
// report's file).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

struct RQFileStamp {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t modifiedNs = 0;

    // The stamp of the file at path (links followed); none when it is not
    // there or not a regular file.
    static std::optional<RQFileStamp> Of(const std::string& path);

    // "device:inode:size:time", and back (none for any other text).
    std::string ToText() const;
    static std::optional<RQFileStamp> FromText(const std::string& text);

    bool operator==(const RQFileStamp&) const = default;
};
