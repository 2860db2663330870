// A fresh folder under /tmp for one test or benchmark run, removed with
// everything in it when the object goes: the same folder whatever TMPDIR
// says, so that tests which point TMPDIR elsewhere keep theirs apart.
#pragma once

#include <filesystem>
#include <string>

namespace tarvik::testsupport {

class TempDir {
public:
    // A new folder /tmp/<prefix>-XXXXXX; throws std::system_error when it
    // cannot be made.
    explicit TempDir(const std::string& prefix = "tarvik-test");
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    // Removes the folder even when a test took the write permission of the
    // folder or of a folder inside it.
    ~TempDir();

    const std::filesystem::path& path() const { return path_; }
    // The path of name inside the folder.
    std::string operator/(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

}  // namespace tarvik::testsupport
