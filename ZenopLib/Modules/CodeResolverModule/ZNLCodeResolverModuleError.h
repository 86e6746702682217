#pragma once

#include <optional>
#include <string_view>

#include <ZenopLib/Commons/Errors/ZNLError.h>
#include <ZenopLib/Commons/Errors/ZNLException.h>

namespace zenop {

inline constexpr std::string_view ZNLCodeResolverModuleExceptionInvalidArgumentName =
    "CodeResolverModule.exception.invalidArgument";
inline constexpr std::string_view ZNLCodeResolverModuleExceptionInvalidArgumentReason =
    "Invalid data provided for argument %@.";
inline constexpr std::string_view ZNLCodeResolverModuleExceptionInvalidStateName =
    "CodeResolverModule.exception.invalidState";
inline constexpr std::string_view ZNLCodeResolverModuleExceptionInvalidStateReason =
    "The module is not correctly initialised, missing dependency: %@.";
inline constexpr std::string_view ZNLCodeResolverModuleExceptionExistingListenerName =
    "CodeResolverModule.exception.existingListener";
inline constexpr std::string_view ZNLCodeResolverModuleExceptionExistingListenerReason =
    "A listener was already added with this key.";
inline constexpr std::string_view ZNLCodeResolverModuleExceptionProcessAlreadyInProgressName =
    "CodeResolverModule.exception.processAlreadyInProgress";
inline constexpr std::string_view ZNLCodeResolverModuleExceptionProcessAlreadyInProgressReason =
    "A process is already in progress.";

inline constexpr std::string_view ZNLBackendMessageKeyForUnknownPaymentCode = "pairingservice.invalidToken";
inline constexpr std::string_view ZNLBackendMessageKeyForUnknownVoucherCode = "orderservice.evoucherNotFound";
inline constexpr std::string_view ZNLBackendMessageKeyForUsedVoucher = "orderservice.evoucherUsed";
inline constexpr std::string_view ZNLBackendMessageKeyForExpiredVoucher = "orderservice.evoucherExpired";
inline constexpr std::string_view ZNLBackendMessageKeyForTooManyInvalidAttemps =
    "qvapp_smartphoneservice_codeRetries_error_lockedTooManyInvalidAttemps";
inline constexpr std::string_view ZNLBackendMessageKeyForDeclinedVoucher = "orderservice.evoucherDeclined";
inline constexpr std::string_view ZNLBackendMessageKeyForUnsupportedSwissQrCode =
    "smartphoneservice.error.swiss_qr_code_unsupported";

class ZNLCodeResolverModuleException : public ZNLException {
public:
    using ZNLException::ZNLException;
};

/// The codes that the front makes itself, as plain library errors.
enum class ZNLCodeResolverErrorCode {
    emptyCode = 501,
    ignoredCode = 510,
};

/// The failures of resolving a code: 500 plus the type.
struct ZNLCodeResolverModuleError {
    static constexpr ErrorClass errorClass{"ZNLCodeResolverModuleError", &ZNLError::errorClass};

    /// Nothing for type 3 and for 10 and above, which have no code.
    static std::optional<Error> make(int type, std::optional<Error> parentError = std::nullopt);
};

struct ZNLBackendRequestErrorIntoCodeResolverModuleErrorTransformer {
    /// The module error of a known message key, the error itself for another key, and nothing for an error that is
    /// not the transport's.
    static std::optional<Error> transformedValue(const Error& error);
};

}  // namespace zenop
