/*
 * Turns a request description into a backend request that delivers raw data. The URL is composed
 * first, then joined with method, headers and body; a failure in either step is logged and raised
 * instead of being returned to the caller.
 */
#include <ZenopLib/Modules/BackendCommunicationModule/HTTPRequestTransformer.h>

#include <algorithm>

#include <Platform/Core/Text/Unicode.h>
#include <Platform/Core/Utilities/TypeName.h>
#include <ZenopLib/Commons/Errors/ZNLException.h>
#include <ZenopLib/Commons/Logging/Log.h>

namespace zenop {
namespace {

using Names = HTTPRequestTransformer::Names;

std::optional<Url> urlOf(const HTTPRequest& request, const Names& removedNames) {
    UrlComponents components{.path = request.path()};
    QueryItems items = request.queryItems().value_or(QueryItems());
    // Removes every item with a listed name, repeated ones too. If none is left, the components
    // get no query at all.
    std::erase_if(items, [&](const QueryItem& item) { return std::ranges::count(removedNames, item.name) > 0; });
    if (!items.empty()) components.queryItems = std::move(items);

    // The backend would read a "+" as a blank.
    const auto url = Url::compose(components);
    // The query value "c++" thus travels as "c%2B%2B". The replacement covers the whole URL, path
    // included, and a result that does not parse counts as a failed URL.
    if (!url || !url->toString().contains('+')) return url;
    return Url::parse(replaceAll(url->toString(), "+", "%2B"));
}

Result<UrlRequest> urlRequestOf(const HTTPRequest& request, const Names& removedNames) {
    auto url = urlOf(request, removedNames);
    if (!url) {
        return Failure(
            Error::described("HTTPRequest", 0, "Failed to construct request URL for path " + request.path()));
    }
    auto body = request.httpBody();
    if (!body) return Failure(body.error());
    return UrlRequest{std::move(url), request.method(), request.additionalHeaders().value_or(HttpHeaders()),
                      std::move(*body)};
}

}  // namespace

std::shared_ptr<ZNLBackendRequest> HTTPRequestTransformer::znlRawBackendRequest(
    std::shared_ptr<const HTTPRequest> request, const Names& removingGETParameters) {
    const HTTPRequest& description = *request;
    auto urlRequest = urlRequestOf(description, removingGETParameters);
    if (!urlRequest) {
        // Applied to a reference, `typeid` gives the concrete request type, so the log names the
        // request that failed and not the base.
        const std::string name = typeName(typeid(description));
        ZNL_APP_LOG(error, "Error constructing {}, {}", name, urlRequest.error().localizedDescription());
        raiseInternalInconsistency("Unable to construct " + name);
    }

    auto backendRequest = std::make_shared<ZNLBackendRequest>(description.method(), ZNLBackendResponseType::rawData);
    backendRequest->setRequestType(ZNLBackendRequestType::raw);
    backendRequest->setAdditionalHeaders(description.additionalHeaders());
    backendRequest->setUrlRequest(std::move(*urlRequest));
    // Handed over last, because `description` refers to the object that this pointer keeps alive.
    backendRequest->setOriginalHttpRequest(std::move(request));
    return backendRequest;
}

}  // namespace zenop
