#pragma once

#include <optional>
#include <string_view>

#include <Platform/Core/Errors/Error.h>
#include <Platform/Core/Url/Url.h>
#include <ZenopLib/Models/Payment/ZNLPaymentCancellation.h>

namespace zenop {

// Which backend call a URL is. Each pattern is searched for in the URL's path.
bool znl_matchesPathPattern(const Url& url, std::string_view pattern);
bool isZNLConfirmOrderRequestURL(const Url& url);
bool isPollingRequestURL(const Url& url);

/// Tells the backend, when a followed payment fails, which of its calls failed. Any thread.
struct ZNLFailureReasonExtractor {
    /// Only the long poll and the plain confirmation have reasons; anything else is `none`.
    static ZNLPaymentCancellationFailureReason failureReasonForError(const Error& error);

    /// The URL in the error's user information, or else in its causes, the nearest first.
    static std::optional<Url> failingURLForError(const Error& error);
};

}  // namespace zenop
