/*
 * Builds the GET requests for GIF pages, GIF bytes and gift wrappings. Paging and search values
 * travel as query items, while GIF ids become the last part of the path.
 */
#include <ZenopLib/Modules/AttachmentModule/ZNLAttachmentRequests.h>

namespace zenop {
namespace {

constexpr std::string_view gifServicePath = "/smartphone/gifservice/v1/";

std::string gifPath(std::string_view rest) {
    return std::string(gifServicePath).append(rest);
}

HttpHeaders acceptsGif() {
    return {{"Accept", "image/gif"}};
}

}  // namespace

ZNLGetTrendingGifsHTTPRequest::ZNLGetTrendingGifsHTTPRequest(int limit, std::optional<std::string> position)
    : JSONRequest(RestMethodGet, gifPath("trending")), limit(limit), position(std::move(position)) {}

std::optional<QueryItems> ZNLGetTrendingGifsHTTPRequest::queryItems() const {
    QueryItems items{{"limit", std::to_string(limit)}};
    // Only a missing position is left out; an empty string would still be sent as a parameter.
    if (position) items.push_back({"position", *position});
    return items;
}

ZNLGetGifsHTTPRequest::ZNLGetGifsHTTPRequest(int limit, std::string query, std::optional<std::string> position)
    : JSONRequest(RestMethodGet, gifPath("search")),
      limit(limit),
      query(std::move(query)),
      position(std::move(position)) {}

std::optional<QueryItems> ZNLGetGifsHTTPRequest::queryItems() const {
    QueryItems items{{"limit", std::to_string(limit)}};
    if (position) items.push_back({"position", *position});
    // With limit 20, no position and the query "cat", the items are limit=20 and query=cat.
    items.push_back({"query", query});
    return items;
}

// The base is initialised before the member, so the path is built from the id before the id is
// moved away. The same order matters in the media id request below.
ZNLGetGifContentHTTPRequest::ZNLGetGifContentHTTPRequest(std::string gifId)
    : BasicRequest(RestMethodGet, gifPath("byGifId/") + gifId, acceptsGif()), gifId(std::move(gifId)) {}

ZNLGetGifContentByMediaIdHTTPRequest::ZNLGetGifContentByMediaIdHTTPRequest(std::string gifMediaId)
    : BasicRequest(RestMethodGet, gifPath("byMediaId/") + gifMediaId, acceptsGif()),
      gifMediaId(std::move(gifMediaId)) {}

ZNLFindGiftWrappingsHTTPRequest::ZNLFindGiftWrappingsHTTPRequest()
    : JSONRequest(RestMethodGet, "/smartphone/service/v22/privateCustomers/giftWrappings") {}

}  // namespace zenop
