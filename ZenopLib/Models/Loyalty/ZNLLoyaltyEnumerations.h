#pragma once

// What classifies loyalty programmes. The local copy of the subscriptions stores the raw values, so they must not
// change.

#include <Platform/Core/Json/Model.h>
#include <ZenopLib/Commons/Prelude.h>

namespace zenop {

/// The kind of membership card.
enum class ZNLLoyaltyProgramType {
    none = 0,
    alphanumeric = 1,
    barcode = 2,
    numeric = 3,
};
const WireNames& wireNames(ZNLLoyaltyProgramType);

enum class ZNLLoyaltyProgramBarcodeType {
    none = 0,
    ean13 = 1,
};
const WireNames& wireNames(ZNLLoyaltyProgramBarcodeType);

enum class ZNLLoyaltyProgramTitleTheme {
    dark = 0,
    light = 1,
};
const WireNames& wireNames(ZNLLoyaltyProgramTitleTheme);

/// What the user types to join a programme.
enum class ZNLLoyaltyCredentialType {
    none = 0,
    alphanumeric = 1,
    /// The backend said "NONE"; with `none` it said nothing.
    noCredential = 2,
    numeric = 3,
    validThru = 4,
};
const WireNames& wireNames(ZNLLoyaltyCredentialType);

enum class ZNLLoyaltySubscriptionStatus {
    none = 0,
    active = 1,
    inactive = 2,
};
const WireNames& wireNames(ZNLLoyaltySubscriptionStatus);

}  // namespace zenop
