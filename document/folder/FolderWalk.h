// The listing of a folder and its subfolders: the report files in it with
// their stamps, and a line for what is named as a report but cannot be one
// (a pipe, a device, a socket, a broken or looping symbolic link). Nothing
// is opened but folders; links to folders are not followed, so that no
// loop of links is walked around.
#pragma once

#include <sys/stat.h>

#include <atomic>
#include <string>
#include <vector>

#include "ReportFolder.h"

namespace tarvik::folder {

struct FolderListing {
    struct File {
        std::string relative;  // inside the folder, without a leading '/'
        FileStamp stamp;
    };
    std::vector<File> files;
    // Entries that need no reading: why each cannot be read.
    std::vector<ReportEntry> lines;
    std::vector<std::string> problems;  // "<folder>: <reason>"
};

// The path of relative under folder, as the entries name it.
std::string JoinPath(const std::string& folder, const std::string& relative);

FolderListing ListFolder(const std::string& folder, const std::atomic<bool>& cancelled);

// Why a file of this mode is not read: "это канал (FIFO), а не файл", ...;
// empty for a regular file.
std::string KindProblem(unsigned mode);

FileStamp StampOf(const struct stat& st);

}  // namespace tarvik::folder
