#pragma once

#include <cstdint>
#include <optional>

#include <ZenopLib/Commons/Errors/ZNLError.h>

namespace zenop {

enum class ZNLSecurityCoreErrorCode {
    generalError = 200,
    keyGenerationImpossible = 202,
    changeImpossible = 203,
    wrongPin = 204,
    offlineLock = 205,
    signatureVerificationFailed = 206,
    expirationDate = 207,
};

/// The failures of the device keys and their PIN.
struct ZNLSecurityCoreError {
    static constexpr ErrorClass errorClass{"ZNLSecurityCoreError", &ZNLError::errorClass};

    static Error make(ZNLSecurityCoreErrorCode code, std::optional<Error> cause = std::nullopt);
    static Error wrongPin(std::uint64_t remainingRetries);

    /// How many more wrong PINs lead to the offline lock; 0 for any error but a wrong PIN.
    static std::uint64_t remainingRetries(const Error& error);
};

}  // namespace zenop
