/*
 * Gives the loyalty enumerations their texts in JSON, one overload for each type. The unnamed
 * parameter only selects the overload; its value is not used. Each table is a local static, built
 * on the first call and then shared.
 */
#include <ZenopLib/Models/Loyalty/ZNLLoyaltyEnumerations.h>

namespace zenop {

const WireNames& wireNames(ZNLLoyaltyProgramType) {
    using enum ZNLLoyaltyProgramType;
    static const WireNames names("ZNLLoyaltyProgramType",
                                 {{alphanumeric, "ALPHANUMERIC"}, {barcode, "BARCODE"}, {numeric, "NUMERIC"}});
    return names;
}

const WireNames& wireNames(ZNLLoyaltyProgramBarcodeType) {
    using enum ZNLLoyaltyProgramBarcodeType;
    static const WireNames names("ZNLLoyaltyProgramBarcodeType", {{ean13, "EAN_13"}});
    return names;
}

// This type has no none: both values have a name, and a zero-initialised theme is dark.
const WireNames& wireNames(ZNLLoyaltyProgramTitleTheme) {
    using enum ZNLLoyaltyProgramTitleTheme;
    static const WireNames names("ZNLLoyaltyProgramTitleTheme", {{dark, "DARK"}, {light, "LIGHT"}});
    return names;
}

// Here the text "NONE" belongs to noCredential. The enumerator none has no entry, so the two must
// not be swapped.
const WireNames& wireNames(ZNLLoyaltyCredentialType) {
    using enum ZNLLoyaltyCredentialType;
    static const WireNames names(
        "ZNLLoyaltyCredentialType",
        {{alphanumeric, "ALPHANUMERIC"}, {noCredential, "NONE"}, {numeric, "NUMERIC"}, {validThru, "VALIDTHRU"}});
    return names;
}

const WireNames& wireNames(ZNLLoyaltySubscriptionStatus) {
    using enum ZNLLoyaltySubscriptionStatus;
    static const WireNames names("ZNLLoyaltySubscriptionStatus", {{active, "ACTIVE"}, {inactive, "INACTIVE"}});
    return names;
}

}  // namespace zenop
