#pragma once

// The library's errors: their domain, the one way to make them and the ways to read them. Any thread.

#include <array>
#include <concepts>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include <Platform/Core/Errors/Error.h>
#include <ZenopLib/Commons/Prelude.h>

namespace zenop {

inline constexpr std::string_view ZNLErrorDomain = "ch.zenop.satchellibrary.error.domain";

// Keys of the user information.

/// The message key, under which the host finds the text to show.
inline constexpr std::string_view ZNLErrorKey = "ch.zenop.satchellibrary.error.key";
/// A `ZNLErrorBody` as a dictionary.
inline constexpr std::string_view ZNLNetworkingOperationFailingURLResponseJsonErrorKey =
    "BackendModule.error.response.error.json";
/// The bytes of an unexpected answer.
inline constexpr std::string_view ZNLNetworkingOperationFailingURLResponseDataErrorKey =
    "BackendModule.error.response.error.data";
/// The answer's header fields, as a dictionary of texts.
inline constexpr std::string_view ZNLNetworkingOperationFailingURLResponseHeaderErrorKey =
    "BackendModule.error.response.error.header";
inline constexpr std::string_view ZNLNetworkingOperationFailingURLResponseStatusCodeKey =
    "BackendModule.error.response.error.statusCode";
inline constexpr std::string_view ZNLNetworkingOperationFailingURLResponseSoftwareCausedAbortKey =
    "BackendModule.error.response.error.isSofwareCaused";

// Message keys.

inline constexpr std::string_view ZNLNetworkingOperationTimeoutMessagekey =
    "qvapp_zenoplibrary_network_error_noResponseAfterTimeout";
inline constexpr std::string_view ZNLNetworkingOperationNoInternetConnectionMessagekey =
    "qvapp_zenoplibrary_network_error_noInternetConnection";
inline constexpr std::string_view ZNLNetworkingOperationSSLErrorMessagekey =
    "qvapp_zenoplibrary_network_error_wrongCertificates";
inline constexpr std::string_view ZNLNetworkingOperationUnexpectedErrorMessagekey =
    "qvapp_zenoplibrary_network_error_unexpectedResponse";
inline constexpr std::string_view ZNLNetworkingOperationCancelled = "qvapp_zenoplibrary_network_error_cancelled";
inline constexpr std::string_view ZNLNetworkingOperationMaintenanceOngoingErrorMessageKey =
    "qvapp_maintenanceOngoing_message";
inline constexpr std::string_view ZNLNetworkingOperationPaymentCancellationFailedMessageKey =
    "qvapp_smartphoneservice_payment_cancellationFailed";
inline constexpr std::string_view ZNLNetworkingOperationPaymentCancellationImpossibleMessageKey =
    "qvapp_smartphoneservice_payment_cancellationImpossible";
inline constexpr std::string_view ZNLNetworkingOperationPaymentCancellationTechnicalErrorMessageKey =
    "qvapp_smartphoneservice_technicalError";

/// The message key of each code; empty for a code that has none.
extern const std::array<std::string_view, 1301> ZNLErrorCodeToErrorKey;

/// The codes that belong to no single module. Each module names its own in an enumeration of its own.
enum class ZNLErrorCode {
    technical = 3,
    parsing = 5,
    paymentInProgress = 909,
    uofRegistrationInProgress = 1106,
    operationInProgress = 1200,
};

/// An error code, given as a number or as the enumerator of any module.
struct AnyErrorCode {
    template <class Code>
        requires std::is_enum_v<Code> || std::same_as<Code, int>
    constexpr AnyErrorCode(Code code) : value(static_cast<int>(code)) {}

    int value;
};

/// The base of every module's error class.
struct ZNLError {
    static constexpr ErrorClass errorClass{"ZNLError", &Error::plainClass};
};

/// Stands for no class of the library's: `znlErrorWithCode<PlainError>(code)` is in its domain, but no `ZNLError`.
struct PlainError {
    static constexpr const ErrorClass& errorClass = Error::plainClass;
};

Error makeZnlError(const ErrorClass& errorClass, AnyErrorCode code, const Dictionary& userInfo,
                   std::optional<Error> parent);
Error makeParsingError(const ErrorClass& errorClass, const Error& cause, std::string_view module);

/// An error of the library's domain:
///
///     znlErrorWithCode<ZNLOrderError>(ZNLOrderErrorCode::network, {}, transportError)
///
/// Its message key is that of `userInfo`, else that of the code, else that of `parent`.
template <class Family = ZNLError>
Error znlErrorWithCode(AnyErrorCode code, const Dictionary& userInfo = {}, std::optional<Error> parent = std::nullopt) {
    return makeZnlError(Family::errorClass, code, userInfo, std::move(parent));
}

/// The error for an answer that `module` could not decode.
template <class Family = ZNLError>
Error parsingError(const Error& cause, std::string_view module) {
    return makeParsingError(Family::errorClass, cause, module);
}

// The readers take any error. Those of the backend's error body are in ZNLErrorBody.h.

bool isZNLErrorWithCode(const Error& error, AnyErrorCode code);
bool isZNLErrorWithCodes(const Error& error, std::initializer_list<AnyErrorCode> codes);

/// Whether the software aborted the connection of this error or of any below it.
bool isSoftwareCausedConnnectionAbortError(const Error& error);

std::optional<std::string> zenopErrorKey(const Error& error);
std::optional<Error> parentError(const Error& error);

/// The error's own body, or else its parent's.
std::optional<Dictionary> responseJson(const Error& error);
std::optional<Bytes> responseRawData(const Error& error);
std::optional<Dictionary> responseHeaders(const Error& error);

/// The answer's HTTP status; 0 without one.
int statusCode(const Error& error);

inline constexpr std::string_view AuthenticationErrorStatusKey = "X-Status";

enum class AuthenticationErrorStatus {
    ok = 0,
    locked = 1,
    reset = 2,
    pinIncorrect = 3,
    identification = 4,
    accountLocked = 5,
    closed = 6,
    unknown = 7,
};

/// Why the backend refused an authentication, from the answer's "X-Status" field.
AuthenticationErrorStatus status(const Error& error);

}  // namespace zenop
