/*
 * Makes payment errors and translates backend and order errors into them. Both transformers reduce
 * the incoming error to a `Type` and pass it to `errorWithType`, which finds the code and keeps
 * the original as the parent. An error without a counterpart gives nothing, which leaves the
 * decision to the caller.
 */
#include <ZenopLib/Models/Payment/ZNLPaymentError.h>

#include <utility>

#include <Platform/Core/Text/Unicode.h>
#include <ZenopLib/Commons/Errors/ZNLBackendError.h>
#include <ZenopLib/Commons/Errors/ZNLErrorBody.h>
#include <ZenopLib/Commons/Errors/ZNLException.h>
#include <ZenopLib/Commons/Logging/Log.h>
#include <ZenopLib/Models/Orders/ZNLOrderError.h>

namespace zenop {
namespace {

using Type = ZNLPaymentError::Type;

constexpr std::string_view alreadyPairedMessageKey = "pairingservice.alreadyPaired";

// Types and codes are numbered independently, so no offset leads from one to the other: `general`
// is 3 as a type and 900 as a code, `timeout` is 10 and 910.
ZNLPaymentErrorCode codeOf(Type type) {
    using enum ZNLPaymentErrorCode;
    switch (type) {
        case Type::invalidKeyPin: return invalidKeyPin;
        case Type::unknownCode: return unknownCode;
        case Type::general: return general;
        case Type::notificationServiceNotSet: return notificationServiceNotSet;
        case Type::orderUuidInvalid: return orderUuidInvalid;
        case Type::signing: return signing;
        case Type::invalidPaymentInfo: return invalidPaymentInfo;
        case Type::pendingPayment: return pendingPayment;
        case Type::cashDeskOccupied: return cashDeskOccupied;
        case Type::timeout: return timeout;
        case Type::cancellationFailed: return cancellationFailed;
        case Type::cancellationImpossible: return cancellationImpossible;
        case Type::authorisationInProgress: return authorisationInProgress;
        case Type::invalidPaymentStatus: return invalidPaymentStatus;
        case Type::additionalAuthorizationNeeded: return additionalAuthorizationNeeded;
    }
    // Reached only by a number that was cast to `Type` without being one of its enumerators.
    raiseInternalInconsistency("Unknown payment error type");
}

// Order codes without a payment counterpart end in `default`, as does a number that is no
// enumerator at all.
std::optional<Type> typeFor(ZNLOrderErrorCode code) {
    using enum ZNLOrderErrorCode;
    switch (code) {
        case general: return Type::general;
        case unknownCode: return Type::unknownCode;
        case notificationServiceNotSet: return Type::notificationServiceNotSet;
        case orderUuidInvalid: return Type::orderUuidInvalid;
        case cancellationFailed: return Type::cancellationFailed;
        case cancellationImpossible: return Type::cancellationImpossible;
        case additionalAuthorizationNeeded: return Type::additionalAuthorizationNeeded;
        default: return std::nullopt;
    }
}

}  // namespace

Error ZNLPaymentError::errorWithType(Type type, std::optional<Error> parentError) {
    return znlErrorWithCode<ZNLPaymentError>(codeOf(type), {}, std::move(parentError));
}

std::optional<Error> ZNLBackendRequestErrorIntoPaymentErrorTransformer::transformedValue(const Error& error) {
    if (!error.is<ZNLBackendRequestError>()) return std::nullopt;
    // A missing connection is reported as a timeout too, so both end as code 910. The parent still
    // tells them apart.
    if (isZNLErrorWithCodes(error, {ZNLBackendErrorCode::timeout, ZNLBackendErrorCode::noInternetConnection})) {
        return ZNLPaymentError::errorWithType(Type::timeout, error);
    }
    // The backend's message key, not its error code, shows that the checkout is already paired.
    // Case does not matter in the comparison.
    if (equalsIgnoringCase(backendErrorMessageKey(error).value_or(""), alreadyPairedMessageKey)) {
        return ZNLPaymentError::errorWithType(Type::cashDeskOccupied, error);
    }
    return std::nullopt;
}

std::optional<Error> ZNLOrderErrorToPaymentErrorTransformer::transformedValue(const Error& error) {
    if (!error.is<ZNLOrderError>()) {
        ZNL_LOG(error, orderProcess, "Could not transform object: {}", error);
        return std::nullopt;
    }
    // The code is a bare number that means an order error only within that class, so the class
    // check above has to come before the cast. Unlike the backend transformer, this one logs both
    // kinds of miss.
    const auto type = typeFor(static_cast<ZNLOrderErrorCode>(error.code()));
    if (!type) {
        ZNL_LOG(error, orderProcess, "Unknown error to transform {}", error);
        return std::nullopt;
    }
    return ZNLPaymentError::errorWithType(*type, error);
}

}  // namespace zenop
