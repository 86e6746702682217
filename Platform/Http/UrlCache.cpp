/*
 * Keeps answers in memory and, if a disk is configured, in one file per URL, and works out from
 * the caching fields whether an answer may be stored and is still fresh. A lookup tries memory,
 * then reads the file on the calling thread, and hits only if the request agrees with the stored
 * one in the fields that the answer varies by. A store removes what the URL had before, fills
 * memory and queues the file. File writes share one serial queue, whose order keeps a removal from
 * undoing the write that follows it.
 */
#include <Platform/Http/UrlCache.h>

#include <algorithm>

#include <fmt/core.h>

#include <Platform/Core/Environment/Directories.h>
#include <Platform/Core/Json/Coding.h>
#include <Platform/Core/Queues/Clock.h>
#include <Platform/Core/Queues/Queue.h>
#include <Platform/Http/Internal/FieldSyntax.h>
#include <Platform/Http/Internal/LruCache.h>

namespace platform {
namespace {

constexpr std::size_t megabyte = 1024 * 1024;
constexpr int okStatus = 200;

/// The argument of a "Cache-Control" directive; empty for one that has none.
std::optional<std::string> cacheDirective(const HttpHeaders& headers, std::string_view name) {
    const std::string field = headers["Cache-Control"].value_or("");
    for (const std::string_view piece : split(field, ",")) {
        const auto directive = NameAndValue::parse(piece);
        if (directive.is(name)) return std::string(directive.value.value_or(""));
    }
    return std::nullopt;
}

// Zero or less means never fresh, since isFresh asks for an age strictly below this. "no-cache"
// wins over "max-age", and "max-age" over "Expires"; a "max-age" that cannot be read counts as
// zero and does not fall through to "Expires".
Seconds freshnessLifetime(const CachedResponse& cached) {
    const HttpHeaders& headers = cached.response.headers;
    if (cacheDirective(headers, "no-cache")) return {};
    if (const auto maxAge = cacheDirective(headers, "max-age")) return parseSeconds(*maxAge).value_or(Seconds());
    const auto expires = parseHttpDate(headers["Expires"].value_or(""));
    // Both dates come from the server, so the device's clock does not matter: a "Date" of 12:00:00
    // and an "Expires" of 12:10:00 give 600 seconds. Without a readable "Date", the cached date
    // stands in.
    return expires ? *expires - parseHttpDate(headers["Date"].value_or("")).value_or(cached.date) : Seconds();
}

std::string digest(std::string_view text) {
    return fmt::format("{:016x}", std::hash<std::string_view>()(text));
}

/// Stands for the request's values of the fields that the answer varies by, which may be credentials.
std::string variantOf(const UrlRequest& request, const HttpResponse& response) {
    const std::string vary = response.headers["Vary"].value_or("");
    std::string values;
    for (const std::string_view name : split(vary, ",")) {
        // An absent field counts as empty. The line break keeps neighbouring values apart, so that
        // "ab" followed by nothing differs from "a" followed by "b".
        values += request.headers[trimmed(name)].value_or("") + '\n';
    }
    return digest(values);
}

struct Entry {
    std::string variant;
    std::shared_ptr<const CachedResponse> cached;
};

/// The first line of an entry's file. The answer's bytes follow it.
struct FileHead {
    std::string url;
    std::string variant;
    int statusCode = 0;
    std::map<std::string, std::string> headers;
    double date = 0;
};

void describe(Fields& fields, FileHead& head) {
    fields.type("FileHead");
    fields.required("url", head.url);
    fields.required("variant", head.variant);
    fields.required("statusCode", head.statusCode);
    fields.required("headers", head.headers);
    fields.required("date", head.date);
}

/// One file per URL. Nothing is lost when the disk fails, so its errors only make the cache miss.
class DiskStore {
public:
    explicit DiskStore(UrlCache::Disk disk) : disk_(std::move(disk)) { std::ignore = createDirectory(disk_.directory); }

    std::optional<Entry> read(const Url& url) const {
        const auto contents = readFile(fileFor(url));
        if (!contents) return std::nullopt;
        // The head has to be encoded without a line break, because the first one ends it. Later
        // ones belong to the answer's data.
        const std::size_t lineEnd = asText(*contents).find('\n');
        if (lineEnd == std::string_view::npos) return std::nullopt;
        const auto head = decode<FileHead>(asText(*contents).substr(0, lineEnd));
        // Two URLs with the same digest share a file, so the URL in the head decides.
        if (!head || head->url != url.toString()) return std::nullopt;

        CachedResponse cached{
            {url, head->statusCode}, toBytes(asText(*contents).substr(lineEnd + 1)), dateSince1970(head->date)};
        for (const auto& [name, value] : head->headers) {
            cached.response.headers.add(name, value);
        }
        return Entry{head->variant, std::make_shared<const CachedResponse>(std::move(cached))};
    }

    void write(Entry entry) const {
        // The task holds a copy of the store, so it does not depend on this object still being
        // there.
        queue_.post([store = *this, entry = std::move(entry)] { store.writeNow(entry); });
    }

    /// A reader must not find the file from now on, and neither after a write that is still queued.
    void remove(const Url& url) const {
        const auto removeFile = [file = fileFor(url)] {
            std::error_code ignored;
            std::filesystem::remove(file, ignored);
        };
        removeFile();
        // storeCachedResponse queues this ahead of its new write, so on the serial queue it
        // deletes the older file and never the new one.
        queue_.post(removeFile);
    }

private:
    Path fileFor(const Url& url) const { return disk_.directory / (digest(url.toString()) + std::string(extension)); }

    void writeNow(const Entry& entry) const {
        const HttpResponse& response = entry.cached->response;
        FileHead head{
            response.url.toString(), entry.variant, response.statusCode, {}, secondsSince1970(entry.cached->date)};
        for (const auto& [name, value] : response.headers.toDictionary()) {
            head.headers[name] = value.description();
        }
        const std::string contents = encode(head) + '\n' + std::string(asText(entry.cached->data));
        if (writeFileAtomically(fileFor(response.url), asBytes(contents))) dropOldestFiles();
    }

    void dropOldestFiles() const {
        struct File {
            std::filesystem::file_time_type written;
            std::uintmax_t size;
            Path path;
        };
        std::vector<File> files;
        std::error_code error;
        for (std::filesystem::directory_iterator file(disk_.directory, error); file != end(file);
             file.increment(error)) {
            if (file->path().extension() != extension) continue;
            File found{file->last_write_time(error), file->file_size(error), file->path()};
            if (!error) files.push_back(std::move(found));
        }
        std::ranges::sort(files, std::greater(), &File::written);
        // The files run from newest to oldest, and removed ones still count, so everything after
        // the first that does not fit goes too. With a capacity of 64 and sizes of 30, 30, 10 and
        // 2, the totals are 30, 60, 70 and 72, and the last two files go.
        std::uintmax_t total = 0;
        for (const File& file : files) {
            total += file.size;
            if (total > disk_.capacity) std::filesystem::remove(file.path, error);
        }
    }

    static constexpr std::string_view extension = ".response";

    UrlCache::Disk disk_;
    Queue queue_ = Queue::serial("platform.urlCache");
};

}  // namespace

bool CachedResponse::isFresh() const {
    const Seconds kept = Clock::now() - date;
    const Seconds ageOnArrival = parseSeconds(response.headers["Age"].value_or("")).value_or(Seconds());
    // A negative `kept` means that the clock was set back, and the answer then counts as stale.
    // With "max-age=60" and an "Age" of 20, an answer kept for 30 seconds is fresh, as 50 < 60;
    // after 40 seconds it no longer is, as 60 < 60 fails.
    return kept >= Seconds() && ageOnArrival + kept < freshnessLifetime(*this);
}

struct UrlCache::Storage {
    LruCache<Entry> memory;
    std::optional<DiskStore> disk;
};

const std::shared_ptr<UrlCache>& UrlCache::shared() {
    // Never destroyed, so it stays usable while other statics are torn down at exit.
    static const auto* const cache = new std::shared_ptr(
        std::make_shared<UrlCache>(8 * megabyte, Disk{Directories::path(Directory::caches) / "Http", 64 * megabyte}));
    return *cache;
}

bool UrlCache::isCacheable(const UrlRequest& request, const HttpResponse& response) {
    return request.method == "GET" && response.statusCode == okStatus && response.headers["Vary"] != "*" &&
           !cacheDirective(request.headers, "no-store") && !cacheDirective(response.headers, "no-store");
}

UrlCache::UrlCache(std::size_t memoryCapacity, std::optional<Disk> disk)
    : storage_(new Storage{LruCache<Entry>(memoryCapacity), std::optional<DiskStore>(std::move(disk))}) {}

// Defined here because the unique_ptr can delete a Storage only where that type is complete.
UrlCache::~UrlCache() = default;

std::shared_ptr<const CachedResponse> UrlCache::cachedResponse(const UrlRequest& request) const {
    if (!request.url || request.method != "GET") return nullptr;
    auto entry = storage_->memory.find(request.url->toString());
    // An entry found on disk is not copied into memory. There is one variant per URL, so a request
    // with other values misses, but leaves the entry in place.
    if (!entry && storage_->disk) entry = storage_->disk->read(*request.url);
    if (!entry || entry->variant != variantOf(request, entry->cached->response)) return nullptr;
    return entry->cached;
}

void UrlCache::storeCachedResponse(CachedResponse response, const UrlRequest& request) {
    // Cookies are set once, by the answer itself, and do not belong in a file.
    response.response.headers.erase("Set-Cookie");
    // Braces evaluate in order, so the variant is worked out before `response` is moved from.
    const Entry entry{variantOf(request, response.response),
                      std::make_shared<const CachedResponse>(std::move(response))};
    const Url& url = entry.cached->response.url;

    // Without this, an older file would survive a new answer that is allowed in memory only, and
    // would be found again once memory drops that answer.
    removeCachedResponse(url);
    storage_->memory.set(url.toString(), entry, url.toString().size() + entry.cached->data.size());
    if (storage_->disk && entry.cached->storagePolicy == CacheStoragePolicy::allowed) storage_->disk->write(entry);
}

void UrlCache::removeCachedResponse(const Url& url) {
    storage_->memory.erase(url.toString());
    if (storage_->disk) storage_->disk->remove(url);
}

}  // namespace platform
