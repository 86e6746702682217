#pragma once

#include <cstddef>
#include <memory>
#include <optional>

#include <Platform/Core/Files/Files.h>
#include <Platform/Http/Messages.h>

namespace platform {

enum class CacheStoragePolicy { allowed, allowedInMemoryOnly };

struct CachedResponse {
    HttpResponse response;
    Bytes data;
    /// When it arrived, or when the server last confirmed it.
    Date date;
    CacheStoragePolicy storagePolicy = CacheStoragePolicy::allowed;

    /// Whether its caching fields still let it be used without asking the server.
    bool isFresh() const;
};

/// Keeps answers to GET requests, and drops the oldest when it is full. Any thread.
class UrlCache {
public:
    struct Disk {
        Path directory;
        std::size_t capacity = 0;
    };

    /// In memory and in the app's caches directory.
    static const std::shared_ptr<UrlCache>& shared();

    /// Whether HTTP lets a private cache keep this answer.
    static bool isCacheable(const UrlRequest& request, const HttpResponse& response);

    /// Capacities are in bytes.
    explicit UrlCache(std::size_t memoryCapacity, std::optional<Disk> disk = std::nullopt);
    ~UrlCache();

    /// Fresh or not.
    std::shared_ptr<const CachedResponse> cachedResponse(const UrlRequest& request) const;
    void storeCachedResponse(CachedResponse response, const UrlRequest& request);
    void removeCachedResponse(const Url& url);

private:
    struct Storage;
    std::unique_ptr<Storage> storage_;
};

}  // namespace platform
