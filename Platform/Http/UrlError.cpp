/*
 * Builds errors of the URL domain; the failing URL's text is attached only if there is a URL.
 */
#include <Platform/Http/UrlError.h>

namespace platform {

Error urlError(UrlErrorCode code, const std::optional<Url>& failingUrl, std::string description) {
    const Error error = Error::described(urlErrorDomain, std::to_underlying(code), std::move(description));
    return failingUrl ? error.with(failingUrlErrorKey, failingUrl->toString()) : error;
}

}  // namespace platform
