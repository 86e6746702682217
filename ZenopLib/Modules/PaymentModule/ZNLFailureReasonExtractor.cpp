/*
 * Turns a failed request's error into the reason that a payment cancellation carries to the
 * backend. The failing URL is looked up along the chain of causes, its path is searched for the
 * confirmation path or the polling path, and the outer error's domain and code then choose between
 * the time-out and the plain error variant. Without a usable URL, or with one that matches neither
 * path, the reason is none.
 */
#include <ZenopLib/Modules/PaymentModule/ZNLFailureReasonExtractor.h>

#include <Platform/Core/Text/Regex.h>
#include <Platform/Http/UrlError.h>
#include <ZenopLib/Commons/Errors/ZNLError.h>
#include <ZenopLib/Models/Payment/ZNLPaymentConfirmation.h>

namespace zenop {
namespace {

const std::string& confirmationPath() {
    // The path of a confirmation built for the purpose, so that it follows the request type.
    static const std::string path =
        ZNLConfirmPaymentHTTPRequest({.amount = {.amount = 0, .currency = "CHF"}, .orderUuid = Uuid::random()}).path();
    return path;
}

}  // namespace

// A pattern that does not compile counts as no match. Only the path is searched, so the query has
// no influence.
bool znl_matchesPathPattern(const Url& url, std::string_view pattern) {
    const auto regex = Regex::compile(pattern);
    return regex && regex->firstMatch(url.path()).has_value();
}

bool isZNLConfirmOrderRequestURL(const Url& url) {
    return znl_matchesPathPattern(url, confirmationPath());
}

bool isPollingRequestURL(const Url& url) {
    return znl_matchesPathPattern(url, "/smartphone/activenotificationservice");
}

std::optional<Url> ZNLFailureReasonExtractor::failingURLForError(const Error& error) {
    for (std::optional<Error> current = error; current; current = current->cause()) {
        const Value* text = current->userInfo().find(failingUrlErrorKey);
        if (!text || !text->text()) continue;
        // Text that does not parse as a URL does not end the search; the next cause is tried.
        if (auto url = Url::parse(*text->text())) return url;
    }
    return std::nullopt;
}

ZNLPaymentCancellationFailureReason ZNLFailureReasonExtractor::failureReasonForError(const Error& error) {
    using enum ZNLPaymentCancellationFailureReason;
    const auto url = failingURLForError(error);
    if (!url) return none;
    // Only the outermost error is tested here, even when the URL came from one of its causes.
    const bool isTimeout = error.domain() == ZNLErrorDomain && error.code() == 101;
    if (isZNLConfirmOrderRequestURL(*url)) return isTimeout ? confirmationTimeout : confirmationError;
    if (isPollingRequestURL(*url)) return isTimeout ? activeNotificationTimeout : activeNotificationError;
    return none;
}

}  // namespace zenop
