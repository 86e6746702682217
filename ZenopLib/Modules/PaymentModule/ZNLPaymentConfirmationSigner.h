#pragma once

// The text that the device signs to confirm a payment, and the confirmations built from it. Any thread.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <ZenopLib/Commons/Money/Amount.h>
#include <ZenopLib/Models/Payment/ZNLPaymentConfirmation.h>
#include <ZenopLib/Models/Security/ZNLSigner.h>

namespace zenop {

/// Every character of the text is signed, so it never changes with the phone's locale.
struct ZNLXMLSignatureCreator {
    enum Operation { withdraw = 0, creditToZenop = 1 };

    /// "<Amount>12.50</Amount><Currency>CHF</Currency><Operation>WITHDRAW</Operation>
    /// <AuthorizationTimestamp>…</AuthorizationTimestamp><OrderUuid>…</OrderUuid>", without the line break.
    static std::string createSignatureFromAmount(const Amount& amount, int operation, std::string_view date,
                                                 const Uuid& orderUuid);
};

/// Signs payments with a device signer.
struct ZNLPaymentConfirmationSigner {
    /// The signer's error, or a security-core error 200 when it gave neither signature nor error.
    static Result<Bytes> createPaymentSignature(const ZNLSigner& signer, const Amount& amount, int operation,
                                                std::string_view reservationDate, const Uuid& orderUuid);

    /// Signed now, as a withdrawal.
    static Result<ZNLPaymentConfirmation> signedPaymentConfirmation(
        const Amount& amount, const Uuid& orderUuid, const std::optional<std::string>& financialAccountId,
        const ZNLSigner& signer);

    /// The same, with what the issuer asked for, which is not part of the signed text.
    static Result<ZNLPaymentConfirmationWithAdditionalAuthentication> signedPaymentConfirmation(
        const Amount& amount, const Uuid& orderUuid, const std::optional<std::string>& financialAccountId,
        const ZNLSigner& signer, std::vector<std::string> additionalAuthentication);
};

/// Rebuilds the signed text of a finished confirmation, so that a receiver can check it.
struct ZNLPaymentConfirmationToXMLStringTransformer {
    /// Nothing when the confirmation's currency is not one that the library knows.
    static std::optional<std::string> transformedValue(const ZNLPaymentConfirmation& confirmation);
};

}  // namespace zenop
