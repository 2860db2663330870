// The cache of a folder's scan in JSON.
#include "FolderCache.h"

#include <TarvikDocument.h>
#include <dlfcn.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "FileAccess.h"
#include "FolderWalk.h"

namespace tarvik::folder {

namespace {

constexpr const char* kFormat = "tarvik-folder-cache";
constexpr int kVersion = 1;

using Json = nlohmann::json;

// Folds each byte of the text into the hash by XOR and then a multiply, so the same folder path
// always gives the same value and so the same cache file name.
std::uint64_t Fnv1a(const std::string& text) {
    std::uint64_t hash = 14695981039346656037ULL;
    for (const char c : text) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ULL;
    }
    return hash;
}

// Makes folder and the folders above it that are missing, for the user
// alone.
int MakeFolders(const std::string& folder) {
    // Starts at 1 so that the leading '/' of an absolute path does not make an empty first part.
    // Each prefix that ends just before a '/', and then the whole path, is made in turn: "/a/b"
    // makes "/a", then "/a/b". A folder that already exists (EEXIST) is passed over, and the first
    // other failure stops the loop with its errno.
    for (std::size_t at = 1; at <= folder.size(); ++at) {
        if (at != folder.size() && folder[at] != '/') continue;
        const std::string part = folder.substr(0, at);
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return errno;
    }
    return 0;
}

// Writes only the fields the record's kind needs. A file that is not a report gets its stamp and
// "report": false, and an unreadable report gets "readable": false with its reason. For a report
// "report" is left out, and FromJson takes its absence for true.
Json ToJson(const std::string& relative, const CacheRecord& record) {
    Json file = {{"path", relative},
                 {"size", record.stamp.size},
                 {"mtime", record.stamp.mtimeNs},
                 {"inode", record.stamp.inode}};
    if (!record.report) {
        file["report"] = false;
        return file;
    }
    const ReportEntry& e = record.entry;
    file["readable"] = e.readable;
    if (!e.readable) {
        file["reason"] = e.reason;
        return file;
    }
    file["regNum"] = e.regNum;
    file["inn"] = e.inn;
    file["name"] = e.name;
    file["year"] = e.year;
    file["quarter"] = e.quarter;
    file["correction"] = e.correction;
    file["errors"] = e.errors;
    file["warnings"] = e.warnings;
    file["tablesChecked"] = e.tablesChecked;
    return file;
}

// Throws on a field missing or of another type: the whole cache is then
// taken for broken.
CacheRecord FromJson(const Json& file) {
    CacheRecord record;
    record.stamp.size = file.at("size").get<std::uint64_t>();
    record.stamp.mtimeNs = file.at("mtime").get<std::int64_t>();
    record.stamp.inode = file.at("inode").get<std::uint64_t>();
    record.report = file.value("report", true);
    if (!record.report) return record;
    ReportEntry& e = record.entry;
    // The entry's stamp is not written separately, so it is restored from the record's.
    e.stamp = record.stamp;
    e.readable = file.at("readable").get<bool>();
    if (!e.readable) {
        e.reason = file.at("reason").get<std::string>();
        return record;
    }
    e.regNum = file.at("regNum").get<std::string>();
    e.inn = file.at("inn").get<std::string>();
    e.name = file.at("name").get<std::string>();
    e.year = file.at("year").get<int>();
    e.quarter = file.at("quarter").get<int>();
    e.correction = file.at("correction").get<int>();
    e.errors = file.at("errors").get<int>();
    e.warnings = file.at("warnings").get<int>();
    e.tablesChecked = file.at("tablesChecked").get<bool>();
    return record;
}

}  // namespace

// Only absolute values are used. When neither variable gives one the result is empty, and the scan
// then keeps no cache.
std::string DefaultCacheFolder() {
    const char* xdg = std::getenv("XDG_CACHE_HOME");
    if (xdg && xdg[0] == '/') return std::string(xdg) + "/tarvik";
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return std::string(home) + "/.cache/tarvik";
    return {};
}

std::string CacheFileOf(const std::string& cacheFolder, const std::string& folder) {
    // The name is 28 characters ("folder-", 16 hex digits, ".json"), so it fits in 40 with its
    // terminating zero. Two folders whose hashes collide share a file, but LoadCache rejects a
    // cache whose "folder" field names another folder.
    char name[40];
    std::snprintf(name, sizeof name, "folder-%016llx.json",
                  static_cast<unsigned long long>(Fnv1a(folder)));
    return JoinPath(cacheFolder, name);
}

std::string CheckerIdentity() {
    std::string identity = "TarvikDocument";
    RQTarvikDocument doc;
    if (const char* version = doc.GetProductVersion()) identity += std::string(" ") + version;
    Dl_info info{};
    struct stat st {};
    // Adds the size and modification time of the loaded library file that holds CompareRounded, so
    // a rebuilt library changes the identity and old caches go stale. If dladdr or stat fails, the
    // identity is the name and version alone.
    if (::dladdr(reinterpret_cast<void*>(&CompareRounded), &info) != 0 && info.dli_fname &&
        ::stat(info.dli_fname, &st) == 0) {
        const FileStamp stamp = StampOf(st);
        for (const auto number : {stamp.size, static_cast<std::uint64_t>(stamp.mtimeNs)})
            identity.append(" ").append(std::to_string(number));
    }
    return identity;
}

CacheRecords LoadCache(const std::string& cacheFile, const std::string& folder) {
    CacheRecords records;
    tarvik::file::InputFile input;
    std::string text;
    // A cache that is missing, unreadable or larger than kMaxReportSize gives no records. Size()
    // bytes are the whole file as it was at opening.
    if (input.Open(cacheFile.c_str()).code != 0 || input.Read(input.Size(), text).code != 0)
        return records;
    try {
        const Json cache = Json::parse(text);
        // Any mismatch drops the whole cache, and a missing key throws into the catch below.
        if (cache.at("format") != kFormat || cache.at("version") != kVersion ||
            cache.at("checker") != CheckerIdentity() || cache.at("folder") != folder)
            return records;
        for (const Json& file : cache.at("files"))
            records.emplace(file.at("path").get<std::string>(), FromJson(file));
    } catch (const std::exception&) {
        // Records parsed before the throw are discarded too, so a partly broken cache is never
        // used.
        records.clear();
    }
    return records;
}

std::string SaveCache(const std::string& cacheFile, const std::string& folder,
                      const CacheRecords& records) {
    Json files = Json::array();
    for (const auto& [relative, record] : records) files.push_back(ToJson(relative, record));
    const Json cache = {{"format", kFormat},
                        {"version", kVersion},
                        {"checker", CheckerIdentity()},
                        {"folder", folder},
                        {"files", std::move(files)}};
    const std::string cacheFolder = cacheFile.substr(0, cacheFile.rfind('/'));
    if (const int error = MakeFolders(cacheFolder); error != 0)
        return "не удалось создать папку " + cacheFolder + ": " +
               tarvik::file::SystemMessage(error);
    // Uses compact output with non-ASCII text kept as is. Invalid UTF-8 in a report's strings is
    // replaced instead of making dump throw.
    const std::string text = cache.dump(-1, ' ', false, Json::error_handler_t::replace);
    const tarvik::file::FileStatus status =
        tarvik::file::ReplaceRegularFile(cacheFile.c_str(), text);
    return status.code == 0 ? std::string() : status.reason;
}

}  // namespace tarvik::folder
