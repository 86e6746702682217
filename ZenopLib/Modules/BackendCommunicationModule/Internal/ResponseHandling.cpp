#include <ZenopLib/Modules/BackendCommunicationModule/Internal/ResponseHandling.h>

#include <fmt/core.h>

#include <Platform/Http/UrlError.h>
#include <ZenopLib/Modules/BackendCommunicationModule/Internal/XmlDictionary.h>
#include <ZenopLib/Modules/BackendCommunicationModule/ResponseSerializer.h>
#include <ZenopLib/Modules/BackendCommunicationModule/ZNLBackendRequestError.h>

namespace zenop {
namespace {

using Content = ResponseSerializer::Content;
using Errors = ZNLBackendRequestErrorFactory;
using Status = ZNLHttpStatusCodeCategories;

/// An answer that is no success fails with an error that names the failing URL, which a technical error carries.
std::optional<Error> statusFailure(const std::optional<HttpResponse>& response) {
    if (!response || Status::isSuccessStatusCode(response->statusCode)) return std::nullopt;
    return urlError(UrlErrorCode::badServerResponse, response->url,
                    fmt::format("Request failed with status {}.", response->statusCode));
}

/// A body that does not read on a failed answer keeps the failure of the status beneath it, and so the failing URL.
Error readingFailure(Error error, const std::optional<Error>& failedStatus) {
    if (!failedStatus || error.cause()) return error;
    return Error(error.errorClass(), error.domain(), error.code(), error.userInfo(), failedStatus);
}

Result<Content> read(const RawAnswer& answer, ZNLBackendResponseType type) {
    if (const auto* image = std::get_if<Image>(&answer.object)) return Content(*image);
    const auto* data = std::get_if<Bytes>(&answer.object);
    const ResponseSerializer* reader = ResponseSerializer::forType(type);
    if (!data || !answer.response || !reader) return Content();
    return reader->read(*answer.response, *data);
}

Dictionary dictionaryOf(std::string_view key, Value value) {
    Dictionary dictionary;
    dictionary.set(key, std::move(value));
    return dictionary;
}

Dictionary annotated(Dictionary body = {}) {
    body.set(ZNLBackendServiceNoDictionaryResponseAnnotationKey,
             ZNLBackendServiceNoDictionaryResponseAnnotationMessage);
    return body;
}

Result<Dictionary> bodyFor(Content content, ZNLBackendResponseType type) {
    using enum ZNLBackendResponseType;
    if (const auto* picture = std::get_if<Image>(&content)) {
        return dictionaryOf(ZNL_BACKEND_RESPONSE_IMAGE_KEY,
                            fmt::format("<Image: {}x{}>", picture->width(), picture->height()));
    }
    Value* value = std::get_if<Value>(&content);
    if (!value) return type == json ? Dictionary() : annotated();
    if (type == json && value->dictionary()) return *value->dictionary();
    if (type == xml && value->bytes()) return dictionaryFromXml(*value->bytes());
    if (type == rawData && value->bytes()) return dictionaryOf(ZNL_BACKEND_RESPONSE_DATA_KEY, std::move(*value));
    return annotated(dictionaryOf(ZNLBackendServiceNoDictionaryResponseWrapperKey, std::move(*value)));
}

std::optional<ByteView> bytesOf(const RawResponseObject& object) {
    if (const auto* data = std::get_if<Bytes>(&object)) return *data;
    return std::nullopt;
}

std::optional<ZNLErrorBody> errorBodyIn(const RawResponseObject& object) {
    const auto data = bytesOf(object);
    if (!data) return std::nullopt;
    auto body = ZNLErrorBody::fromData(*data);
    return body ? std::optional(std::move(*body)) : std::nullopt;
}

Error unexpectedResponse(const ZNLBackendResponse& response, const RawResponseObject& object) {
    return Errors::unexpectedResponseErrorWithStatusCode(response.statusCode, response.headers, errorBodyIn(object),
                                                         bytesOf(object));
}

/// The failures that the code alone decides, whatever the status.
std::optional<Error> classifyCode(const ZNLBackendResponse& response, const RawResponseObject& object,
                                  const Error& error, bool isCanceled) {
    using enum UrlErrorCode;
    const auto code = static_cast<UrlErrorCode>(error.code());
    if (code >= clientCertificateRequired && code <= secureConnectionFailed) return Errors::wrongCertificatesError();
    switch (code) {
        case cannotLoadFromNetwork: return Errors::wrongCertificatesError();
        // Nothing but the server-trust check cancels a task that the caller did not.
        case cancelled: return isCanceled ? Errors::cancelledError() : Errors::wrongCertificatesError();
        case timedOut: return Errors::timeoutErrorWithParentError(error);
        case notConnectedToInternet:
        case cannotConnectToHost:
        case cannotFindHost:
        case dataNotAllowed:
        case networkConnectionLost:
        case internationalRoamingOff: return Errors::noInternetConnectionError();
        case cannotDecodeContentData: return unexpectedResponse(response, object);
        default: return std::nullopt;
    }
}

std::optional<Error> classifyStatus(const ZNLBackendResponse& response, const RawResponseObject& object,
                                    std::optional<Error> error) {
    const int status = response.statusCode;
    if (Status::isSuccessStatusCode(status)) return std::nullopt;

    const auto body = errorBodyIn(object);
    if (Status::isAuthenticationFailedStatusCode(status)) {
        return Errors::authenticationErrorWithStatusCode(status, response.headers, body);
    }
    if (Status::isBusinessErrorStatusCode(status)) {
        return body ? Errors::businessErrorWithStatusCode(status, response.headers, *body)
                    : unexpectedResponse(response, object);
    }
    return Errors::technicalErrorWithParentError(std::move(error), status, response.headers, body);
}

}  // namespace

NormalisedAnswer processResponseContent(RawAnswer& answer, ZNLBackendResponseType type) {
    NormalisedAnswer result;
    const std::optional<Error> failedStatus = statusFailure(answer.response);
    Result<Content> content = read(answer, type);
    result.parseError = content ? failedStatus : readingFailure(content.error(), failedStatus);
    if (answer.response) {
        result.response = {.headers = std::move(answer.response->headers), .statusCode = answer.response->statusCode};
    }
    if (content && std::holds_alternative<Image>(*content)) result.response.image = std::get<Image>(*content);

    if (auto body = bodyFor(content ? std::move(*content) : Content(), type)) {
        result.response.body = std::move(*body);
    } else {
        result.parseError = readingFailure(body.error(), failedStatus);
    }
    return result;
}

std::optional<Error> backendRequestErrorForStatusCodeForRequest(const ZNLBackendResponse& response,
                                                                const RawResponseObject& object,
                                                                std::optional<Error> error, bool isCanceled) {
    if (!error) return classifyStatus(response, object, std::nullopt);
    if (error->code() == std::to_underlying(UrlErrorCode::softwareCausedConnectionAbort)) {
        error = error->with(ZNLNetworkingOperationFailingURLResponseSoftwareCausedAbortKey, true);
    }
    if (auto classified = classifyCode(response, object, *error, isCanceled)) return classified;
    return classifyStatus(response, object, std::move(error));
}

}  // namespace zenop
