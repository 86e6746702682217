#include <ZenopLib/Models/Orders/ZNLOrderError.h>

#include <utility>

#include <Platform/Core/Text/Unicode.h>
#include <ZenopLib/Commons/Errors/ZNLBackendError.h>
#include <ZenopLib/Commons/Errors/ZNLErrorBody.h>

namespace zenop {
namespace {

using Type = ZNLOrderError::Type;

std::optional<ZNLOrderErrorCode> codeOf(Type type) {
    using enum ZNLOrderErrorCode;
    switch (type) {
        case Type::general: return general;
        case Type::unknownCode: return unknownCode;
        case Type::network: return network;
        case Type::notificationServiceNotSet: return notificationServiceNotSet;
        case Type::orderUuidInvalid: return orderUuidInvalid;
        case Type::isAlreadyPolling: return isAlreadyPolling;
        case Type::cancellationFailed: return cancellationFailed;
        case Type::cancellationImpossible: return cancellationImpossible;
        case Type::additionalAuthorizationNeeded: return additionalAuthorizationNeeded;
    }
    return std::nullopt;
}

constexpr std::pair<std::string_view, Type> typesByMessageKey[] = {
    {ZNLBackendMessageKeyForUnknownCode, Type::unknownCode},
    {ZNLNetworkingOperationPaymentCancellationFailedMessageKey, Type::cancellationFailed},
    {ZNLNetworkingOperationPaymentCancellationTechnicalErrorMessageKey, Type::cancellationFailed},
    {ZNLNetworkingOperationPaymentCancellationImpossibleMessageKey, Type::cancellationImpossible},
    {ZNLBackendMessageKeyForInsufficientUserAuthorization, Type::additionalAuthorizationNeeded},
};

}  // namespace

std::optional<Error> ZNLOrderError::errorWithType(Type type, std::optional<Error> parentError) {
    const auto code = codeOf(type);
    if (!code) return std::nullopt;
    return znlErrorWithCode<ZNLOrderError>(*code, {}, std::move(parentError));
}

std::optional<Error> ZNLBackendRequestErrorIntoOrderErrorTransformer::transformedValue(const Error& error) {
    if (!error.is<ZNLBackendRequestError>()) return std::nullopt;
    const std::string messageKey = backendErrorMessageKey(error).value_or("");
    for (const auto& [key, type] : typesByMessageKey) {
        if (equalsIgnoringCase(messageKey, key)) return ZNLOrderError::errorWithType(type, error);
    }
    return std::nullopt;
}

}  // namespace zenop
