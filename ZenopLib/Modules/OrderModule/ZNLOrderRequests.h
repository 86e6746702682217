#pragma once

// The backend's calls for orders.

#include <optional>
#include <string>

#include <Platform/Core/Time/Date.h>
#include <Platform/Core/Values/Uuid.h>
#include <ZenopLib/Wallet/Networking/HTTPRequest.h>

namespace zenop {

/// Default and upper bound of a page's size.
inline constexpr int ZNLOrderModuleMaxPageSize = 300;

/// A page of orders: from a date, or after the page of a token.
struct ZNLOrderListHTTPRequest final : JSONRequest {
    ZNLOrderListHTTPRequest(int limit, std::optional<std::string> pageToken, std::optional<Date> since);

    /// "limit", then "pageToken" and "since" when present; the date in UTC with whole seconds.
    std::optional<QueryItems> queryItems() const override;

    const int limit;
    const std::optional<std::string> pageToken;
    const std::optional<Date> since;
};

struct ZNLOrderDetailsHTTPRequest final : JSONRequest {
    explicit ZNLOrderDetailsHTTPRequest(Uuid orderUuid);

    const Uuid orderUuid;
};

/// Asks for the document's bytes, so it names no accepted type.
struct ZNLFindOrderDocumentContentHTTPRequest final : BasicRequest {
    explicit ZNLFindOrderDocumentContentHTTPRequest(Uuid orderUuid);

    const Uuid orderUuid;
};

}  // namespace zenop
