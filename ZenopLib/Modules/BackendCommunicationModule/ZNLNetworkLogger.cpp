/*
 * Turns the notifications posted around each backend request into log lines. An observed
 * notification reaches requestDidStart or requestDidEnd, which has the matching format method
 * build the text from the request, the answer and the helpers above them, and then writes it. One
 * atomic flag decides whether a line also carries the query, the header fields and the body, which
 * pass through the masking helpers of ZNLRequestLogData. The ZNLLogging methods at the end create,
 * replace and drop the logger under the lock of network_, where the flag's setting outlives any
 * single logger.
 */
#include <ZenopLib/Modules/BackendCommunicationModule/ZNLNetworkLogger.h>

#include <Platform/Core/Json/Credentials.h>
#include <Platform/Core/Json/Json.h>
#include <Platform/Core/Utilities/Weak.h>
#include <ZenopLib/Commons/Helpers/Helpers.h>
#include <ZenopLib/Commons/Logging/ZNLLogging.h>
#include <ZenopLib/Modules/BackendCommunicationModule/ZNLBackendRequestError.h>

namespace zenop {
namespace {

using Text = std::optional<std::string>;

// Both limits count bytes, not characters.
constexpr std::size_t payloadLimit = 5000;
constexpr std::size_t uploadLimit = 1024;

// Never null, so callers dereference it unchecked: a request that yields no URL request is stood
// in for by one that has just the method.
std::shared_ptr<const UrlRequest> urlRequestOf(const ZNLBackendRequest& request) {
    const auto urlRequest = request.urlRequest();
    return urlRequest ? urlRequest : std::make_shared<const UrlRequest>(UrlRequest{.method = request.restMethod()});
}

std::string urlText(const UrlRequest& request, bool isSensitive) {
    return isSensitive ? textOf(request.url) : textOf(ZNLNetworkLogger::urlByTrimmingSensitiveData(request.url));
}

/// A byte above 127 is shown as its Latin-1 character, which keeps the line valid UTF-8.
std::string uploadExcerpt(ByteView body) {
    std::string text = "\n";
    for (const std::uint8_t byte : body.first(std::min(body.size(), uploadLimit))) {
        if (byte < 0x80) {
            text += static_cast<char>(byte);
        } else {
            // Splits the byte into the two bytes of its UTF-8 form. 0xE9 gives 0xC0 | 3 = 0xC3 and
            // 0x80 | 0x29 = 0xA9, which reads as "é".
            text += {static_cast<char>(0xC0 | byte >> 6), static_cast<char>(0x80 | (byte & 0x3F))};
        }
    }
    if (body.size() >= uploadLimit) text += fmt::format("\n...\nOnly the first {} bytes are shown.", uploadLimit);
    return text;
}

Text requestBodyText(ZNLBackendRequestType type, ByteView body) {
    switch (type) {
        case ZNLBackendRequestType::json:
        case ZNLBackendRequestType::raw: return ZNLNetworkLogger::stringDescribingPayloadData(body);
        case ZNLBackendRequestType::multipartImage: return uploadExcerpt(body);
        case ZNLBackendRequestType::xml: return znl_toString(body);
    }
    return std::nullopt;
}

// Masks before writing, so the text never holds the original credentials. The dereference relies
// on masking to leave a dictionary a dictionary.
Text prettyJson(const std::optional<Dictionary>& body) {
    if (!body) return std::nullopt;
    const Value masked = maskingCredentialFields(Value(*body), credentialMask);
    const auto json = znl_toPrettyJsonString(*masked.dictionary());
    return json ? Text(*json) : std::nullopt;
}

// JSON and raw answers are described from their bytes, but an XML answer is shown as JSON, from
// the dictionary already held in the response.
Text responseBodyText(const ZNLRequestEndLogData& data) {
    switch (data.request->responseType()) {
        case ZNLBackendResponseType::json:
        case ZNLBackendResponseType::rawData:
            return ZNLNetworkLogger::stringDescribingPayloadData(data.response->getRawData());
        case ZNLBackendResponseType::image: return ZNLNetworkLogger::requestBodyForImageRequest(data);
        case ZNLBackendResponseType::xml: return prettyJson(data.response->body);
    }
    return std::nullopt;
}

// Each piece brings its own leading line breaks, so the result can be appended straight to the
// first line of an entry. A blank line parts the fields from the body.
std::string detailsText(const HttpHeaders& headers, const Text& body) {
    std::string text;
    for (const auto& [name, value] : maskingCredentials(headers)) {
        text += fmt::format("\n{}: {}", name, value);
    }
    return body ? text + "\n\n" + *body : text;
}

// Shows the parent error in place of the given one when there is a parent.
std::string errorText(const Error& error) {
    const Error shown = parentError(error).value_or(error);
    return fmt::format("\n\n{} code: {}, {}", shown.domain(), static_cast<unsigned long>(shown.code()),
                       shown.localizedDescription());
}

// Maintenance statuses are taken out of the technical errors and end as warnings. Info needs both
// a success status and no error, so a 200 whose answer came with an error is logged as a warning.
LogFlag flagFor(const ZNLRequestEndLogData& data) {
    using Status = ZNLHttpStatusCodeCategories;
    const int status = data.response->statusCode;
    if (Status::isTechnicalErrorStatusCode(status) && !Status::isMaintenanceErrorStatusCode(status)) {
        return LogFlag::error;
    }
    return !data.error && Status::isSuccessStatusCode(status) ? LogFlag::info : LogFlag::warning;
}

}  // namespace

// The handlers are bound to a raw this, and whileAlive guards them, which is why a shared_ptr must
// own the logger before this call. Calling again replaces the earlier subscriptions.
void ZNLNetworkLogger::startLogging() {
    const auto observe = [this](std::string_view name, auto handler) {
        return NotificationCenter::defaultCenter().addObserver(name, whileAlive(*this, std::bind_front(handler, this)));
    };
    std::vector<Subscription> subscriptions;
    subscriptions.push_back(observe(ZNL_REQUEST_DID_START_NOTIFICATION, &ZNLNetworkLogger::requestDidStart));
    subscriptions.push_back(observe(ZNL_REQUEST_DID_END_NOTIFICATION, &ZNLNetworkLogger::requestDidEnd));
    subscriptions_.set(std::move(subscriptions));
}

void ZNLNetworkLogger::stopLogging() {
    // Dropping the Subscription objects is all that ends the observation.
    subscriptions_.set({});
}

void ZNLNetworkLogger::requestDidStart(const Notification& notification) const {
    const auto* data = notification.objectAs<ZNLRequestStartLogData>();
    // A notification that carries some other object is ignored.
    if (data) ZNL_LOG(info, backendComm, "{}", formatRequestStartLog(*data));
}

void ZNLNetworkLogger::requestDidEnd(const Notification& notification) const {
    const auto* data = notification.objectAs<ZNLRequestEndLogData>();
    if (!data) return;
    const std::string text = formatRequestEndLog(*data);
    // The flag is chosen at run time from the outcome, whereas ZNL_LOG is given a fixed one. The
    // text is already built here, whatever the log level.
    PLATFORM_LOG(false, znlLogLevel.load(), flagFor(*data), std::to_underlying(LogContext::backendComm), "{}", text);
}

std::string ZNLNetworkLogger::formatRequestStartLog(const ZNLRequestStartLogData& data) const {
    // Read once per entry, so that the URL and the details agree even if another thread switches
    // the flag meanwhile.
    const bool isSensitive = shouldLogSensitiveData();
    const auto request = urlRequestOf(*data.request);
    std::string text = fmt::format("{} {} [timeout: {:.2f}s]", request->method, urlText(*request, isSensitive),
                                   request->timeout.count());
    if (isSensitive) text += detailsText(request->headers, requestBodyText(data.request->requestType(), request->body));
    // Indenting comes last so that it covers the lines of the fields and the body too.
    return znl_indentNewLines(text);
}

// Begins like "200 for GET", then the URL and the time, where a quarter of a second reads
// "0.250s".
std::string ZNLNetworkLogger::formatRequestEndLog(const ZNLRequestEndLogData& data) const {
    const bool isSensitive = shouldLogSensitiveData();
    std::string text = fmt::format("{} for {} {} {:.3f}s", data.response->statusCode, data.request->restMethod(),
                                   urlText(*urlRequestOf(*data.request), isSensitive), data.elapsedTime.count());
    if (isSensitive) text += detailsText(data.response->headers.value_or(HttpHeaders()), responseBodyText(data));
    // The error is shown whether or not sensitive data is.
    if (data.error) text += errorText(*data.error);
    return znl_indentNewLines(text);
}

// The dimensions come from the decoded image and the byte size from responseObject, so the two can
// be missing independently. Fractions of a dimension are dropped: 99.5 is shown as 99.
std::string ZNLNetworkLogger::requestBodyForImageRequest(const ZNLRequestEndLogData& data) {
    const auto& image = data.response->getImage();
    if (!image) {
        ZNL_LOG(error, backendComm, "Unable to parse image from BE response.");
        return "<error occured while serializing image response>";
    }
    Text dataPart;
    if (const auto* bytes = std::get_if<Bytes>(&data.responseObject)) {
        dataPart = znl_readableByteSize(std::ssize(*bytes));
    } else if (std::holds_alternative<Image>(data.responseObject)) {
        dataPart = "responseObject is UIImage";
    } else {
        ZNL_LOG(error, backendComm, "responseObject is not kind of NSData or UIImage");
    }
    return fmt::format("<Image: {}x{} data: {}>", static_cast<long>(image->size().width),
                       static_cast<long>(image->size().height), textOf(dataPart));
}

Text ZNLNetworkLogger::stringDescribingPayloadData(std::optional<ByteView> data) {
    if (!data || data->empty()) return std::nullopt;
    // Credentials in a JSON body stand behind a mask, also in a body too long to be shown whole.
    const auto json = parseJson(asText(*data));
    // The limit is tested on the original size: 5000 bytes are shown whole, 5001 are cut. Masking
    // must come before the cut, since JSON cut short no longer parses and its credentials could
    // not be found.
    if (data->size() > payloadLimit) {
        const std::string masked =
            json && holdsCredentialFields(*json) ? writeJson(maskingCredentialFields(*json, credentialMask)) : "";
        // An empty mask result means no JSON or no credential fields, and the original bytes are
        // used. The view points into masked, which must outlive it. Masking can shrink the text
        // below the limit, hence the minimum in the next step.
        const ByteView shown = masked.empty() ? *data : asBytes(masked);
        const Text start = znl_toString(shown.first(std::min(shown.size(), payloadLimit)));
        return start ? Text(*start + "…") : std::nullopt;
    }
    // Only objects and lists are printed prettily. A bare value such as 42 falls through and is
    // shown as it came.
    if (json && (json->dictionary() || json->list()))
        return writeJson(maskingCredentialFields(*json, credentialMask), {.pretty = true});
    return znl_toString(*data);
}

Text ZNLNetworkLogger::urlByTrimmingSensitiveData(const std::optional<Url>& url) {
    if (!url) return std::nullopt;
    return url->withQueryItems({}).toString();
}

void ZNLLogging::addNetworkLogger() {
    network_.with([](NetworkLogging& network) {
        // The old logger is stopped first, or a request could be logged twice. The flag is set
        // before the start so that the first line already obeys it.
        if (network.logger) network.logger->stopLogging();
        network.logger = std::make_shared<ZNLNetworkLogger>();
        network.logger->setShouldLogSensitiveData(network.shouldLogSensitiveData);
        network.logger->startLogging();
    });
}

void ZNLLogging::removeNetworkLogger() {
    network_.with([](NetworkLogging& network) {
        // Moving out leaves network.logger null, so a second removal does nothing.
        if (const auto logger = std::move(network.logger)) logger->stopLogging();
    });
}

void ZNLLogging::setLogSensitiveDataEnabled(bool enabled) {
    network_.with([enabled](NetworkLogging& network) {
        // Kept even while there is no logger, for the next addNetworkLogger to apply.
        network.shouldLogSensitiveData = enabled;
        if (network.logger) network.logger->setShouldLogSensitiveData(enabled);
    });
}

}  // namespace zenop
