/*
 * Maps the app switch messages to JSON and builds the URL that leads back to the calling app. A
 * request arrives decoded by these descriptions; `createCallbackWithSuccess` makes a response from
 * it, encodes that as JSON and puts it into the referer's URL as a query item. The two URL tests
 * work on plain text, before any decoding.
 */
#include <ZenopLib/Modules/AppUrlModule/ZNLAppLink.h>

#include <Platform/Core/Json/Coding.h>

namespace zenop {

const WireNames& wireNames(ZNLAppLinkType) {
    using enum ZNLAppLinkType;
    static const WireNames names("ZNLAppLinkType",
                                 {{zenopPayment, "ZENOP_PAYMENT"}, {uofRegistration, "UOF_REGISTRATION"}});
    return names;
}

const WireNames& wireNames(ZNLAppLinkResult) {
    using enum ZNLAppLinkResult;
    static const WireNames names("ZNLAppLinkResult", {{error, "ZN_B_ERROR"}, {success, "ZN_B_SUCCESS"}});
    return names;
}

void describe(Fields& fields, ZNLAppLinkReferer& referer) {
    fields.type("ZNLAppLinkReferer");
    // The key is given in two spellings, snake case and camel case, for one member; the action
    // type and the referer below are treated alike.
    fields.required({"app_name", "appName"}, referer.appName);
    fields.optional({"target_url", "targetUrl"}, referer.targetUrl);
    fields.optional("url", referer.url);
}

void describe(Fields& fields, ZNLAppLinkResponseExtras& extras) {
    fields.type("ZNLAppLinkResponseExtras");
    fields.required("status", extras.status);
}

void describe(Fields& fields, ZNLAppLinkResponse& response) {
    fields.type("ZNLAppLinkResponse");
    fields.required({"app_action_type", "appActionType"}, response.appActionType);
    fields.required("extras", response.extras);
    fields.required({"referer_app_link", "refererAppLink"}, response.refererAppLink);
    fields.required("version", response.version);
}

void describe(Fields& fields, ZNLAppLinkRequestExtras& extras) {
    fields.type("ZNLAppLinkRequestExtras");
    fields.required("code", extras.code);
}

void describe(Fields& fields, ZNLAppLinkRequest& request) {
    fields.type("ZNLAppLinkRequest");
    fields.required({"app_action_type", "appActionType"}, request.appActionType);
    fields.required("extras", request.extras);
    fields.required({"referer_app_link", "refererAppLink"}, request.refererAppLink);
    fields.required("version", request.version);
}

bool ZNLAppLinkRequest::isPaymentInUrl(const Url& url) {
    // The name is made of letters and an underscore, which percent-encoding leaves alone, so it is
    // found inside encoded JSON too. The dereference relies on the type having a row in
    // `wireNames`.
    return url.toString().contains(*toString(ZNLAppLinkType::zenopPayment));
}

bool ZNLAppLinkRequest::isUofRegistrationInUrl(const Url& url) {
    return url.toString().contains(*toString(ZNLAppLinkType::uofRegistration));
}

ZNLStartingOrigin ZNLAppLinkRequest::originType() const {
    return fromString<ZNLStartingOrigin>(refererAppLink.appName).value_or(ZNLStartingOrigin::externalApp);
}

Result<Url> ZNLAppLinkRequest::createCallbackWithSuccess(bool success) const {
    // An absent URL is parsed as an empty string, so absent and malformed URLs share the failure
    // below.
    const auto url = Url::parse(refererAppLink.url.value_or(""));
    if (!url) return Failure(Error(missingAppLinkUrlErrorDomain, 0));

    // Action type, referer and version are echoed from the request; only the extras are new, with
    // the status in place of the code.
    const ZNLAppLinkResponse response{
        .appActionType = appActionType,
        .extras = {success ? ZNLAppLinkResult::success : ZNLAppLinkResult::error},
        .refererAppLink = refererAppLink,
        .version = version,
    };
    // The query is replaced, not extended: a referer URL ending in "?id=5" comes back without the
    // id. Sorted keys give equal responses the same text.
    return url->withQueryItems({{std::string(appLinkQueryItemName), encode(response, {.sortedKeys = true})}});
}

}  // namespace zenop
