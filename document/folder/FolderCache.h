// What a scan of a folder read, kept between scans: one file per folder in
// the cache's folder, in JSON, written as a whole (into a file beside it,
// then renamed over it) so that a reader, in this program or another, sees
// the old cache or the new one and never a part. A cache that cannot be
// read, is of another version or was made by another build of the control
// is ignored and made anew.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "ReportFolder.h"

namespace tarvik::folder {

// What the cache knows of one file, by its path inside the folder.
struct CacheRecord {
    FileStamp stamp;
    bool report = true;  // false: another kind of XML document, not listed
    ReportEntry entry;   // of a report; path left empty
};
using CacheRecords = std::unordered_map<std::string, CacheRecord>;

// The cache file of a folder (its absolute path without links) in the
// cache's folder.
std::string CacheFileOf(const std::string& cacheFolder, const std::string& folder);

// The records of the cache file; none when it is missing, broken or stale.
CacheRecords LoadCache(const std::string& cacheFile, const std::string& folder);

// Writes the records, creating the cache's folder when needed. The reason
// of a failure in Russian, or an empty string.
std::string SaveCache(const std::string& cacheFile, const std::string& folder,
                      const CacheRecords& records);

// What the control's results depend on beside the file: the version and
// the file of the report library.
std::string CheckerIdentity();

}  // namespace tarvik::folder
