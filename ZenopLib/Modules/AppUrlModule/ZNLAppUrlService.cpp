/*
 * Extracts the app link request from a URL in two steps, finding the query item and decoding its
 * JSON, with a separate error code for each.
 */
#include <ZenopLib/Modules/AppUrlModule/ZNLAppUrlService.h>

#include <algorithm>

#include <Platform/Core/Json/Coding.h>
#include <ZenopLib/Commons/Errors/ZNLError.h>

namespace zenop {
namespace {

Failure failure(ZNLAppUrlErrorCode code, std::string_view reason, std::optional<Error> cause = std::nullopt) {
    // The reason is stored under the localized failure reason key; a cause is attached only for
    // decoding errors.
    return Failure(znlErrorWithCode(code, {{std::string(Error::localizedFailureReasonKey), reason}}, std::move(cause)));
}

}  // namespace

Result<ZNLAppLinkRequest> ZNLAppUrlDefaultService::actionForUrl(const Url& url) const {
    const auto items = url.queryItems();
    const auto item = std::ranges::find(items, appLinkQueryItemName, &QueryItem::name);
    // Only the first item of that name counts: if it has no value, a later one is not tried.
    if (item == items.end() || !item->value) {
        return failure(ZNLAppUrlErrorCode::invalidArgument, "No value for the query parameter al_applink_data found.");
    }

    auto request = decode<ZNLAppLinkRequest>(*item->value);
    if (!request) {
        return failure(ZNLAppUrlErrorCode::serialization,
                       "The al_applink_data query parameter in the url did not contain valid json data.",
                       request.error());
    }
    return request;
}

}  // namespace zenop
