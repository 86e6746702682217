#include <ZenopLib/Modules/BackendCommunicationModule/ZNLBackendRequestError.h>

namespace zenop {
namespace {

using Factory = ZNLBackendRequestErrorFactory;

Error makeError(ZNLBackendErrorCode code, Dictionary userInfo, const Factory::Body& body,
                std::optional<Error> parent = std::nullopt) {
    if (body) userInfo.set(ZNLNetworkingOperationFailingURLResponseJsonErrorKey, body->toDictionary());
    return znlErrorWithCode<ZNLBackendRequestError>(code, userInfo, std::move(parent));
}

ZNLErrorBody bodyOf(std::string_view messageKey) {
    return {std::string(messageKey)};
}

Dictionary answerInfo(int statusCode, const Factory::Headers& headers) {
    Dictionary info;
    info.set(ZNLNetworkingOperationFailingURLResponseStatusCodeKey, statusCode);
    if (headers) info.set(ZNLNetworkingOperationFailingURLResponseHeaderErrorKey, headers->toDictionary());
    return info;
}

}  // namespace

Error Factory::timeoutErrorWithParentError(const Error& parent) {
    return makeError(ZNLBackendErrorCode::timeout, parent.userInfo(), bodyOf(ZNLNetworkingOperationTimeoutMessagekey),
                     parent.cause());
}

Error Factory::noInternetConnectionError() {
    return makeError(ZNLBackendErrorCode::noInternetConnection, {},
                     bodyOf(ZNLNetworkingOperationNoInternetConnectionMessagekey));
}

Error Factory::wrongCertificatesError() {
    return makeError(ZNLBackendErrorCode::wrongCertificates, {}, bodyOf(ZNLNetworkingOperationSSLErrorMessagekey));
}

Error Factory::authenticationErrorWithStatusCode(int statusCode, const Headers& headers, const Body& errorBody) {
    return makeError(ZNLBackendErrorCode::authentication, answerInfo(statusCode, headers), errorBody);
}

Error Factory::businessErrorWithStatusCode(int statusCode, const Headers& headers, const ZNLErrorBody& errorBody) {
    Dictionary info = answerInfo(statusCode, headers);
    info.set(ZNLErrorKey, errorBody.messageKey);
    return makeError(ZNLBackendErrorCode::business, std::move(info), errorBody);
}

Error Factory::unexpectedResponseErrorWithStatusCode(int statusCode, const Headers& headers, const Body& errorBody,
                                                     std::optional<ByteView> rawBody) {
    Dictionary info = answerInfo(statusCode, headers);
    if (rawBody) info.set(ZNLNetworkingOperationFailingURLResponseDataErrorKey, toBytes(asText(*rawBody)));
    ZNLErrorBody body = errorBody.value_or(ZNLErrorBody());
    body.messageKey = ZNLNetworkingOperationUnexpectedErrorMessagekey;
    return makeError(ZNLBackendErrorCode::unexpectedResponse, std::move(info), body);
}

Error Factory::technicalErrorWithParentError(std::optional<Error> parent, int statusCode, const Headers& headers,
                                             const Body& errorBody) {
    return makeError(ZNLBackendErrorCode::technical, answerInfo(statusCode, headers), errorBody, std::move(parent));
}

Error Factory::cancelledError() {
    return makeError(ZNLBackendErrorCode::cancelled, {}, bodyOf(ZNLNetworkingOperationCancelled));
}

}  // namespace zenop
