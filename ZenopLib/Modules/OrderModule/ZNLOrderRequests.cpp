/*
 * Builds the GET requests for order lists, details and documents under one shared path, with the
 * list's paging and date sent as query items.
 */
#include <ZenopLib/Modules/OrderModule/ZNLOrderRequests.h>

#include <Platform/Core/Text/Format.h>

namespace zenop {
namespace {

constexpr auto ordersPath = "/smartphone/service/v22/orders";

}  // namespace

ZNLOrderListHTTPRequest::ZNLOrderListHTTPRequest(int limit, std::optional<std::string> pageToken,
                                                 std::optional<Date> since)
    : JSONRequest(RestMethodGet, ordersPath), limit(limit), pageToken(std::move(pageToken)), since(since) {}

// The limit is always sent, so the result is never an empty optional. With a limit of 50 and a
// token abc the items are limit=50 and pageToken=abc.
std::optional<QueryItems> ZNLOrderListHTTPRequest::queryItems() const {
    QueryItems items{{"limit", std::to_string(limit)}};
    if (pageToken) items.push_back({"pageToken", *pageToken});
    if (since) items.push_back({"since", formatIso8601(*since)});
    return items;
}

ZNLOrderDetailsHTTPRequest::ZNLOrderDetailsHTTPRequest(Uuid orderUuid)
    : JSONRequest(RestMethodGet, fmt::format("{}/{}", ordersPath, orderUuid)), orderUuid(orderUuid) {}

ZNLFindOrderDocumentContentHTTPRequest::ZNLFindOrderDocumentContentHTTPRequest(Uuid orderUuid)
    : BasicRequest(RestMethodGet, fmt::format("{}/{}/document/content", ordersPath, orderUuid)), orderUuid(orderUuid) {}

}  // namespace zenop
