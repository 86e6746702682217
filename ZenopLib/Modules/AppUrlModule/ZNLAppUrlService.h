#pragma once

#include <ZenopLib/Modules/AppUrlModule/ZNLAppLink.h>

namespace zenop {

enum class ZNLAppUrlErrorCode {
    /// The URL carries no request.
    invalidArgument = 401,
    /// What it carries is no valid request.
    serialization = 402,
};

/// Reads what a merchant's app wants from the URL with which it opened the wallet. Any thread.
class ZNLAppUrlService {
public:
    virtual ~ZNLAppUrlService() = default;

    /// The request in the URL's first query item named `appLinkQueryItemName`.
    virtual Result<ZNLAppLinkRequest> actionForUrl(const Url& url) const = 0;
};

class ZNLAppUrlDefaultService final : public ZNLAppUrlService {
public:
    Result<ZNLAppLinkRequest> actionForUrl(const Url& url) const override;
};

}  // namespace zenop
