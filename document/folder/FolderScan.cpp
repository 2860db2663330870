// The scan of a folder: the listing and the cache on a thread of its own,
// the reports read by a pool of workers.
#include <libxml/parser.h>
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>

#include "FileAccess.h"
#include "FolderCache.h"
#include "FolderWalk.h"
#include "ReportFolder.h"

namespace tarvik::folder {

namespace {

// How much lower the threads of a scan that gives way run.
constexpr int kGiveWay = 5;

// The folder's absolute path without links, which names its cache; empty
// when there is none.
std::string CanonicalFolder(const std::string& folder) {
    char* real = ::realpath(folder.c_str(), nullptr);
    if (!real) return {};
    std::string path = real;
    std::free(real);
    return path;
}

}  // namespace

struct FolderScan::Impl {
    enum class Source { Listing, Read, Cache };

    explicit Impl(Options o) : options(std::move(o)) {}

    // The coordinator: Scan, then the end told whatever happened.
    void Run();
    void Scan();
    void Work();
    void Deliver(ReportEntry entry, Source source);

    const Options options;
    std::thread coordinator;
    std::atomic<bool> cancelled{false};

    mutable std::mutex mutex;
    std::condition_variable changed;
    std::deque<ReportEntry> ready;
    std::vector<std::string> problems;
    std::string cacheFailure;
    Progress progress;
    // What the cache will hold: the files taken from it and those read.
    CacheRecords records;

    // The files to read, handed out to the workers in order.
    std::vector<FolderListing::File> pending;
    std::atomic<std::size_t> next{0};
};

FolderScan::FolderScan(Options options) : impl_(std::make_unique<Impl>(std::move(options))) {}

FolderScan::~FolderScan() {
    Cancel();
    if (impl_->coordinator.joinable()) impl_->coordinator.join();
}

void FolderScan::Start() {
    if (impl_->coordinator.joinable()) return;
    // The parser's global state is set up once, before any worker parses.
    xmlInitParser();
    try {
        impl_->coordinator = std::thread([impl = impl_.get()] { impl->Run(); });
    } catch (const std::system_error& e) {
        std::lock_guard lock(impl_->mutex);
        impl_->problems.push_back(impl_->options.folder + ": не удалось начать чтение: " +
                                  tarvik::file::SystemMessage(e.code().value()));
        impl_->progress.finished = true;
    }
}

void FolderScan::Cancel() {
    impl_->cancelled = true;
}

std::vector<ReportEntry> FolderScan::Take() {
    std::lock_guard lock(impl_->mutex);
    std::vector<ReportEntry> taken(std::make_move_iterator(impl_->ready.begin()),
                                   std::make_move_iterator(impl_->ready.end()));
    impl_->ready.clear();
    return taken;
}

void FolderScan::Wait() {
    if (!impl_->coordinator.joinable()) return;
    std::unique_lock lock(impl_->mutex);
    impl_->changed.wait(lock, [this] { return impl_->progress.finished; });
}

FolderScan::Progress FolderScan::GetProgress() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->progress;
}

std::vector<std::string> FolderScan::Problems() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->problems;
}

std::string FolderScan::CacheFailure() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->cacheFailure;
}

void FolderScan::Impl::Deliver(ReportEntry entry, Source source) {
    bool wake = false;
    {
        std::lock_guard lock(mutex);
        if (source == Source::Cache) ++progress.fromCache;
        if (source == Source::Read) ++progress.read;
        wake = ready.empty();
        ready.push_back(std::move(entry));
    }
    // The caller hears of a queue that was empty; it takes all there is.
    if (wake && options.notify) options.notify();
}

void FolderScan::Impl::Run() {
    // The workers are made by this thread and take its priority.
    if (options.giveWay) {
        errno = 0;
        const int nice = getpriority(PRIO_PROCESS, 0);  // of this thread alone on Linux
        if (errno == 0) setpriority(PRIO_PROCESS, 0, std::min(nice + kGiveWay, 19));
    }
    try {
        Scan();
    } catch (const std::bad_alloc&) {
        std::lock_guard lock(mutex);
        problems.push_back(options.folder + ": недостаточно памяти");
    }
    {
        std::lock_guard lock(mutex);
        progress.finished = true;
    }
    changed.notify_all();
    if (options.notify) options.notify();
}

void FolderScan::Impl::Scan() {
    const std::string canonical = CanonicalFolder(options.folder);
    const std::string cacheFile = options.cacheFolder.empty() || canonical.empty()
                                      ? std::string()
                                      : CacheFileOf(options.cacheFolder, canonical);
    FolderListing listing = ListFolder(options.folder, cancelled);
    CacheRecords known = cacheFile.empty() ? CacheRecords() : LoadCache(cacheFile, canonical);
    {
        std::lock_guard lock(mutex);
        problems = std::move(listing.problems);
        progress.found = listing.files.size() + listing.lines.size();
    }
    for (ReportEntry& line : listing.lines) Deliver(std::move(line), Source::Listing);

    // What the cache knows of a file with the same stamp goes out at once;
    // the rest is read.
    for (FolderListing::File& file : listing.files) {
        const auto found = known.find(file.relative);
        if (found == known.end() || found->second.stamp != file.stamp) {
            pending.push_back(std::move(file));
            continue;
        }
        CacheRecord& record = found->second;
        if (record.report) {
            ReportEntry entry = record.entry;
            entry.path = JoinPath(options.folder, file.relative);
            Deliver(std::move(entry), Source::Cache);
        }
        std::lock_guard lock(mutex);
        if (!record.report) ++progress.fromCache;
        records.emplace(file.relative, std::move(record));
    }
    const bool cacheChanged = !pending.empty() || records.size() != known.size();
    {
        std::lock_guard lock(mutex);
        progress.listed = true;
    }
    if (options.notify) options.notify();

    const unsigned processors = std::max(1u, std::thread::hardware_concurrency());
    const std::size_t threads =
        std::min<std::size_t>(options.threads ? options.threads : processors, pending.size());
    std::vector<std::thread> workers;
    try {
        for (std::size_t i = 0; i < threads; ++i) workers.emplace_back([this] { Work(); });
    } catch (const std::system_error&) {
        // The system gives no more threads: those there are read, or this one.
        if (workers.empty()) Work();
    }
    for (std::thread& worker : workers) worker.join();

    // Written when something changed, also after a cancel: what was read
    // need not be read again, and what was not reached stays as it was.
    if (cancelled) {
        std::lock_guard lock(mutex);
        for (auto& [relative, record] : known) records.try_emplace(relative, std::move(record));
    }
    std::string failure;
    if (!cacheFile.empty() && cacheChanged) failure = SaveCache(cacheFile, canonical, records);
    std::lock_guard lock(mutex);
    cacheFailure = std::move(failure);
}

void FolderScan::Impl::Work() {
    for (;;) {
        const std::size_t index = next++;
        if (index >= pending.size() || cancelled) return;
        const FolderListing::File& file = pending[index];
        const std::string path = JoinPath(options.folder, file.relative);
        std::optional<ReportEntry> entry;
        try {
            entry = ReadReport(path, options.beforeRead);
        } catch (const std::bad_alloc&) {
            entry.emplace();
            entry->path = path;
            entry->reason = "недостаточно памяти для чтения файла";
            entry->byContent = false;
        }
        CacheRecord record;
        record.report = entry.has_value();
        record.stamp = entry ? entry->stamp : file.stamp;
        if (entry) {
            record.entry = *entry;
            record.entry.path.clear();
        }
        if (!entry || entry->byContent) {
            std::lock_guard lock(mutex);
            records.insert_or_assign(file.relative, std::move(record));
        }
        if (entry) {
            Deliver(std::move(*entry), Source::Read);
        } else {
            std::lock_guard lock(mutex);
            ++progress.read;
        }
    }
}

FolderContents ScanFolder(FolderScan::Options options) {
    FolderScan scan(std::move(options));
    scan.Start();
    scan.Wait();
    FolderContents contents;
    contents.entries = scan.Take();
    std::sort(contents.entries.begin(), contents.entries.end(),
              [](const ReportEntry& a, const ReportEntry& b) { return a.path < b.path; });
    contents.problems = scan.Problems();
    contents.cacheFailure = scan.CacheFailure();
    return contents;
}

}  // namespace tarvik::folder
