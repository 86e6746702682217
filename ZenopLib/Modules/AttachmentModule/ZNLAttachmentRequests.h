#pragma once

// The calls of the GIF gateway, which forwards them to the outside GIF service, and of the gift wrappings.

#include <optional>
#include <string>

#include <ZenopLib/Wallet/Networking/HTTPRequest.h>

namespace zenop {

/// A page of the GIFs that are popular now.
struct ZNLGetTrendingGifsHTTPRequest final : JSONRequest {
    ZNLGetTrendingGifsHTTPRequest(int limit, std::optional<std::string> position);

    /// "limit", then "position" when there is one.
    std::optional<QueryItems> queryItems() const override;

    const int limit;
    const std::optional<std::string> position;
};

struct ZNLGetGifsHTTPRequest final : JSONRequest {
    ZNLGetGifsHTTPRequest(int limit, std::string query, std::optional<std::string> position);

    /// "limit", "position" when there is one, and "query".
    std::optional<QueryItems> queryItems() const override;

    const int limit;
    const std::string query;
    const std::optional<std::string> position;
};

/// The GIF's bytes. The id goes into the path as it is, so it must hold no dot segment.
struct ZNLGetGifContentHTTPRequest final : BasicRequest {
    explicit ZNLGetGifContentHTTPRequest(std::string gifId);

    const std::string gifId;
};

/// The bytes of a GIF's rendition. The same holds for the id as above.
struct ZNLGetGifContentByMediaIdHTTPRequest final : BasicRequest {
    explicit ZNLGetGifContentByMediaIdHTTPRequest(std::string gifMediaId);

    const std::string gifMediaId;
};

struct ZNLFindGiftWrappingsHTTPRequest final : JSONRequest {
    ZNLFindGiftWrappingsHTTPRequest();
};

}  // namespace zenop
