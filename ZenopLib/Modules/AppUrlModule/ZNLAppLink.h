#pragma once

// The messages of an app switch: a merchant's app opens the wallet with a request, and the wallet switches back with a
// response. Each travels as JSON in one query item of a URL. Any thread.

#include <string_view>

#include <Platform/Core/Json/Model.h>
#include <Platform/Core/Url/Url.h>
#include <ZenopLib/Commons/Prelude.h>
#include <ZenopLib/Models/Payment/ZNLPaymentEnumerations.h>

namespace zenop {

inline constexpr std::string_view appLinkQueryItemName = "al_applink_data";
inline constexpr std::string_view missingAppLinkUrlErrorDomain = "URL is Missing";

enum class ZNLAppLinkType {
    zenopPayment = 0,
    uofRegistration = 1,
};
const WireNames& wireNames(ZNLAppLinkType);

enum class ZNLAppLinkResult {
    error = 0,
    success = 1,
};
const WireNames& wireNames(ZNLAppLinkResult);

/// The calling app.
struct ZNLAppLinkReferer {
    std::string appName;
    std::optional<std::string> targetUrl;
    /// Where it takes the response.
    std::optional<std::string> url;
};
void describe(Fields& fields, ZNLAppLinkReferer& referer);

struct ZNLAppLinkResponseExtras {
    ZNLAppLinkResult status{};
};
void describe(Fields& fields, ZNLAppLinkResponseExtras& extras);

struct ZNLAppLinkResponse {
    ZNLAppLinkType appActionType{};
    ZNLAppLinkResponseExtras extras;
    ZNLAppLinkReferer refererAppLink;
    std::string version;
};
void describe(Fields& fields, ZNLAppLinkResponse& response);

struct ZNLAppLinkRequestExtras {
    /// To be resolved as if it had been scanned.
    std::string code;
};
void describe(Fields& fields, ZNLAppLinkRequestExtras& extras);

struct ZNLAppLinkRequest {
    ZNLAppLinkType appActionType{};
    ZNLAppLinkRequestExtras extras;
    ZNLAppLinkReferer refererAppLink;
    std::string version;

    // Quick guesses that only search the URL's text for the action type, so both may hold.
    static bool isPaymentInUrl(const Url& url);
    static bool isUofRegistrationInUrl(const Url& url);

    /// The origin that the referer's app name stands for, or else `externalApp`.
    ZNLStartingOrigin originType() const;

    bool hasRefererAppLinkUrl() const { return refererAppLink.url.has_value(); }

    /// The referer's URL with the response as its whole query, for the host to open. Fails in
    /// `missingAppLinkUrlErrorDomain` when the referer has no usable URL.
    Result<Url> createCallbackWithSuccess(bool success) const;
};
void describe(Fields& fields, ZNLAppLinkRequest& request);

}  // namespace zenop
