#include <ZenopLib/Modules/PaymentModule/ZNLPaymentConfirmationSigner.h>

#include <Platform/Core/Queues/Clock.h>
#include <Platform/Core/Text/Format.h>
#include <ZenopLib/Commons/Time/DateFormatting.h>
#include <ZenopLib/Models/Security/ZNLSecurityCoreError.h>

namespace zenop {
namespace {

/// Two fraction digits, a full stop and no grouping, rounded half to even.
std::string amountText(const Decimal& value) {
    std::string text = value.rounded(2).toString();
    const auto point = text.find('.');
    if (point == std::string::npos) return text + ".00";
    text.append(2 - (text.size() - point - 1), '0');
    return text;
}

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
    const std::string reservationDate = sharedZNLDateAndTimeFormatter().format(Clock::now());
    auto signature = ZNLPaymentConfirmationSigner::createPaymentSignature(
        signer, amount, ZNLXMLSignatureCreator::withdraw, reservationDate, orderUuid);
    if (!signature) return Failure(signature.error());
    Confirmation confirmation;
    confirmation.amount = amount.znlCurrencyAmount();
    confirmation.certificateFingerprint = signer.getCertificateFingerprint();
    confirmation.orderUuid = orderUuid;
    confirmation.reservationDate = reservationDate;
    confirmation.signature = encodeBase64(*signature);
    confirmation.financialAccountId = financialAccountId;
    return confirmation;
}

}  // namespace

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
    if (confirmation) confirmation->additionalAuthentication = std::move(additionalAuthentication);
    return confirmation;
}

std::optional<std::string> ZNLPaymentConfirmationToXMLStringTransformer::transformedValue(
    const ZNLPaymentConfirmation& confirmation) {
    if (confirmation.amount.currency != Currency::chf().code()) return std::nullopt;
    return ZNLXMLSignatureCreator::createSignatureFromAmount(Amount(confirmation.amount),
                                                             ZNLXMLSignatureCreator::withdraw,
                                                             confirmation.reservationDate, confirmation.orderUuid);
}

}  // namespace zenop
