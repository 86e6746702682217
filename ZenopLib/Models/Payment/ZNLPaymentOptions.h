#pragma once

#include <memory>
#include <optional>
#include <string>

#include <ZenopLib/Commons/Money/Amount.h>
#include <ZenopLib/Models/Security/ZNLSigner.h>

namespace zenop {

/// What the host gives along with one payment.
struct ZNLPaymentOptions {
    // With these three, a payment up to the limit is confirmed without asking the user.
    std::shared_ptr<const ZNLSigner> signer;
    std::optional<std::string> financialAccountId;
    std::optional<Amount> automaticPaymentConfirmationLimit;

    /// A mark for the host's own use.
    bool isAutomaticBeaconPairing = false;

    /// Whether the customer may be offered buy-now-pay-later.
    bool isBnplEligible = false;

    static ZNLPaymentOptions make(bool isBnplEligible) { return {.isBnplEligible = isBnplEligible}; }

    const Currency& currency() const { return Currency::chf(); }
    bool isPreConfirmed() const { return signer && automaticPaymentConfirmationLimit; }
};

}  // namespace zenop
