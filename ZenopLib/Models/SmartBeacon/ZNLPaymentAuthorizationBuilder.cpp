#include <ZenopLib/Models/SmartBeacon/ZNLPaymentAuthorizationBuilder.h>

#include <string>

#include <PaymentAuthorization.pb.h>

#include <Platform/Core/Text/Unicode.h>
#include <ZenopLib/Commons/Crypto/ZNLByteComputingHelper.h>
#include <ZenopLib/Commons/Errors/ZNLError.h>
#include <ZenopLib/Commons/Time/DateFormatting.h>

namespace zenop {
namespace {

Failure serializationFailure(std::string_view reason) {
    return Failure(
        znlErrorWithCode(ZNLErrorCode::technical, {{std::string(Error::localizedFailureReasonKey), reason}}));
}

}  // namespace

Result<Bytes> ZNLPaymentAuthorizationBuilder::offlinePaymentAuthorization(const Uuid& orderUuid,
                                                                          std::string_view financialAccountId,
                                                                          Date timestamp, ByteView paymentSignature,
                                                                          std::string_view certificateFingerprint,
                                                                          ByteView handshakeHmac) {
    // The runtime would write such a text, but no reader of the message accepts it.
    if (!isValidUtf8(financialAccountId) || !isValidUtf8(certificateFingerprint)) {
        return serializationFailure("A text of the payment authorization is not UTF-8.");
    }

    offline::PaymentAuthorization message;
    message.set_amount(reservedAmount);
    message.set_timestamp(sharedZNLDateAndTimeFormatter().format(timestamp));
    message.set_financial_account_id(std::string(financialAccountId));
    message.set_order_uuid_high(ZNLByteComputingHelper::getMostSignificantBitsFrom(orderUuid));
    message.set_order_uuid_low(ZNLByteComputingHelper::getLeastSignificantBitsFrom(orderUuid));
    message.set_certificate_fingerprint(std::string(certificateFingerprint));
    message.set_payment_signature(std::string(asText(paymentSignature)));
    message.set_handshake_hmac(std::string(asText(handshakeHmac)));

    std::string serialized;
    if (!message.SerializeToString(&serialized)) return serializationFailure("The payment authorization is too large.");
    return toBytes(serialized);
}

}  // namespace zenop
