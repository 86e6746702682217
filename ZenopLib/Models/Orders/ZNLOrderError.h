#pragma once

#include <optional>
#include <string_view>

#include <ZenopLib/Commons/Errors/ZNLError.h>

namespace zenop {

inline constexpr std::string_view ZNLBackendMessageKeyForUnknownCode = "be_smartphoneservice_error_codeUnknown";
inline constexpr std::string_view ZNLBackendMessageKeyForInsufficientUserAuthorization =
    "finp.sender.issuerDeclined.insufficient_user_authorization";

/// The last three are shared with the payment module.
enum class ZNLOrderErrorCode {
    general = 700,
    unknownCode = 701,
    network = 702,
    notificationServiceNotSet = 703,
    orderUuidInvalid = 704,
    isAlreadyPolling = 705,
    cancellationFailed = 911,
    cancellationImpossible = 912,
    additionalAuthorizationNeeded = 915,
};

/// The failures of fetching and following orders.
struct ZNLOrderError {
    static constexpr ErrorClass errorClass{"ZNLOrderError", &ZNLError::errorClass};

    /// Each type has the code of the same name.
    enum class Type {
        general = 0,
        unknownCode = 1,
        network = 2,
        notificationServiceNotSet = 3,
        orderUuidInvalid = 4,
        isAlreadyPolling = 5,
        cancellationFailed = 6,
        cancellationImpossible = 7,
        additionalAuthorizationNeeded = 8,
    };

    /// Nothing for a number that is no `Type`.
    static std::optional<Error> errorWithType(Type type, std::optional<Error> parentError = std::nullopt);
};

struct ZNLBackendRequestErrorIntoOrderErrorTransformer {
    /// The order error that a transport error's message key stands for, with that error as its parent; nothing for any
    /// other error.
    static std::optional<Error> transformedValue(const Error& error);
};

}  // namespace zenop
