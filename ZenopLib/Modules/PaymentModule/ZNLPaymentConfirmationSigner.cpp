/*
 * Builds the exact text that a payment signature covers, has a signer sign it, and fills in the
 * confirmation to send. Both signedPaymentConfirmation overloads go through signedNow, which takes
 * the time once, signs, and then puts the same time, order UUID and rounded amount into the
 * result. The transformer runs the text step again on a finished confirmation, which works because
 * the text is made only from values that the confirmation carries.
 */
#include <ZenopLib/Modules/PaymentModule/ZNLPaymentConfirmationSigner.h>

#include <Platform/Core/Queues/Clock.h>
#include <Platform/Core/Text/Format.h>
#include <Platform/Core/Text/NumberFormatter.h>
#include <ZenopLib/Commons/Time/DateFormatting.h>
#include <ZenopLib/Models/Security/ZNLSecurityCoreError.h>

namespace zenop {
namespace {

/// Two fraction digits, a full stop and no grouping, rounded half to even, whatever the phone's locale. The value is
/// rounded first, as the confirmation's body carries it, so that an amount rounding to zero is signed as it is sent.
std::string amountText(const Decimal& value) {
    // Built once, on the first call. Without grouping, 1234.5 becomes 1234.50 and not 1,234.50; a
    // separator would change the signed bytes.
    static const NumberFormatter formatter{.style = NumberStyle::decimal,
                                           .locale = Locale("en_US"),
                                           .minimumFractionDigits = 2,
                                           .maximumFractionDigits = 2,
                                           .usesGroupingSeparator = false,
                                           .rounding = Decimal::Rounding::halfEven};
    return formatter.format(value.rounded(2));
}

// One pass over the input, so the ampersands it writes are not escaped again. Bytes other than the
// five special characters are copied as they are, which leaves multi-byte UTF-8 intact.
std::string escaped(std::string_view text) {
    std::string result;
    result.reserve(text.size());
    for (const char character : text) {
        switch (character) {
            case '&': result += "&amp;"; break;
            case '"': result += "&quot;"; break;
            case '\'': result += "&#x27;"; break;
            case '>': result += "&gt;"; break;
            case '<': result += "&lt;"; break;
            default: result += character;
        }
    }
    return result;
}

template <class Confirmation>
Result<Confirmation> signedNow(const Amount& amount, const Uuid& orderUuid,
                               const std::optional<std::string>& financialAccountId, const ZNLSigner& signer) {
    // Read once for both the signature and the body. With a second reading the two could differ,
    // and the text rebuilt from the body would no longer match the signature.
    const std::string reservationDate = sharedZNLDateAndTimeFormatter().format(Clock::now());
    auto signature = ZNLPaymentConfirmationSigner::createPaymentSignature(
        signer, amount, ZNLXMLSignatureCreator::withdraw, reservationDate, orderUuid);
    if (!signature) return Failure(signature.error());
    Confirmation confirmation;
    // The body carries the digits that were signed, not more.
    confirmation.amount = {.amount = amount.value().rounded(2), .currency = amount.currency().code()};
    confirmation.certificateFingerprint = signer.getCertificateFingerprint();
    confirmation.orderUuid = orderUuid;
    confirmation.reservationDate = reservationDate;
    confirmation.signature = encodeBase64(*signature);
    // Neither the account nor the certificate fingerprint is part of the signed text, so changing
    // them leaves the signature as it is.
    confirmation.financialAccountId = financialAccountId;
    return confirmation;
}

}  // namespace

// Only assembles the text and signs nothing. The operation decides two things together, the
// operation word and the name of the timestamp element; a number other than creditToZenop is
// written as WITHDRAW with an AuthorizationTimestamp. The order and spelling of the elements are
// signed too.
std::string ZNLXMLSignatureCreator::createSignatureFromAmount(const Amount& amount, int operation,
                                                              std::string_view date, const Uuid& orderUuid) {
    const bool isCredit = operation == creditToZenop;
    const std::string_view timestampElement = isCredit ? "ReservationTimestamp" : "AuthorizationTimestamp";
    return fmt::format(
        "<Amount>{}</Amount><Currency>{}</Currency><Operation>{}</Operation><{}>{}</{}><OrderUuid>{}</OrderUuid>",
        amountText(amount.value()), escaped(amount.currency().code()), isCredit ? "CREDIT_TO_ZENOP" : "WITHDRAW",
        timestampElement, escaped(date), timestampElement, escaped(orderUuid.toString()));
}

Result<Bytes> ZNLPaymentConfirmationSigner::createPaymentSignature(const ZNLSigner& signer, const Amount& amount,
                                                                   int operation, std::string_view reservationDate,
                                                                   const Uuid& orderUuid) {
    const std::string text =
        ZNLXMLSignatureCreator::createSignatureFromAmount(amount, operation, reservationDate, orderUuid);
    auto signature = signer.signData(asBytes(text));
    if (!signature) return Failure(signature.error());
    // The result has two layers: the outer failure above is the signer's own error, while a
    // success can still hold no signature and has to become an error here before the value is
    // unwrapped.
    if (!*signature) return Failure(ZNLSecurityCoreError::make(ZNLSecurityCoreErrorCode::generalError));
    return std::move(**signature);
}

Result<ZNLPaymentConfirmation> ZNLPaymentConfirmationSigner::signedPaymentConfirmation(
    const Amount& amount, const Uuid& orderUuid, const std::optional<std::string>& financialAccountId,
    const ZNLSigner& signer) {
    return signedNow<ZNLPaymentConfirmation>(amount, orderUuid, financialAccountId, signer);
}

Result<ZNLPaymentConfirmationWithAdditionalAuthentication> ZNLPaymentConfirmationSigner::signedPaymentConfirmation(
    const Amount& amount, const Uuid& orderUuid, const std::optional<std::string>& financialAccountId,
    const ZNLSigner& signer, std::vector<std::string> additionalAuthentication) {
    auto confirmation =
        signedNow<ZNLPaymentConfirmationWithAdditionalAuthentication>(amount, orderUuid, financialAccountId, signer);
    // Added after signing, and only to a confirmation that exists; a failed signing passes through
    // with its error.
    if (confirmation) confirmation->additionalAuthentication = std::move(additionalAuthentication);
    return confirmation;
}

std::optional<std::string> ZNLPaymentConfirmationToXMLStringTransformer::transformedValue(
    const ZNLPaymentConfirmation& confirmation) {
    if (confirmation.amount.currency != Currency::chf().code()) return std::nullopt;
    // The operation is fixed to withdraw because signedNow signs with nothing else. The stored
    // reservation date is used, not the present time, and the amount, already rounded to two
    // digits, formats to the same text again.
    return ZNLXMLSignatureCreator::createSignatureFromAmount(Amount(confirmation.amount),
                                                             ZNLXMLSignatureCreator::withdraw,
                                                             confirmation.reservationDate, confirmation.orderUuid);
}

}  // namespace zenop
