#pragma once

#include <optional>

#include <ZenopLib/Commons/Errors/ZNLError.h>

namespace zenop {

/// 909 is not among them: it is the blocking queue's `ZNLErrorCode::paymentInProgress`.
enum class ZNLPaymentErrorCode {
    general = 900,
    unknownCode = 901,
    invalidKeyPin = 902,
    notificationServiceNotSet = 903,
    orderUuidInvalid = 904,
    signing = 905,
    invalidPaymentInfo = 906,
    pendingPayment = 907,
    cashDeskOccupied = 908,
    timeout = 910,
    cancellationFailed = 911,
    cancellationImpossible = 912,
    authorisationInProgress = 913,
    invalidPaymentStatus = 914,
    additionalAuthorizationNeeded = 915,
};

/// The failures of a payment.
struct ZNLPaymentError {
    static constexpr ErrorClass errorClass{"ZNLPaymentError", &ZNLError::errorClass};

    /// Each type has the code of the same name.
    enum class Type {
        invalidKeyPin = 1,
        unknownCode = 2,
        general = 3,
        notificationServiceNotSet = 4,
        orderUuidInvalid = 5,
        signing = 6,
        invalidPaymentInfo = 7,
        pendingPayment = 8,
        cashDeskOccupied = 9,
        timeout = 10,
        cancellationFailed = 11,
        cancellationImpossible = 12,
        authorisationInProgress = 13,
        invalidPaymentStatus = 14,
        additionalAuthorizationNeeded = 15,
    };

    /// Throws for a number that is no `Type`.
    static Error errorWithType(Type type, std::optional<Error> parentError = std::nullopt);
};

// Both give the payment error that stands for `error`, with it as the parent, or nothing when there is none. A caller
// then passes on what it had: `transformedValue(error).value_or(error)`.

struct ZNLBackendRequestErrorIntoPaymentErrorTransformer {
    static std::optional<Error> transformedValue(const Error& error);
};

struct ZNLOrderErrorToPaymentErrorTransformer {
    static std::optional<Error> transformedValue(const Error& error);
};

}  // namespace zenop
