// Confirming the payment: online through the order processing, or offline to the beacon.

#include <cctype>
#include <type_traits>

#include <Platform/Core/Queues/Clock.h>
#include <Platform/Core/Text/Unicode.h>
#include <ZenopLib/Commons/Crypto/ZNLByteComputingHelper.h>
#include <ZenopLib/Commons/Logging/Log.h>
#include <ZenopLib/Commons/Time/DateFormatting.h>
#include <ZenopLib/Models/Payment/ZNLPaymentError.h>
#include <ZenopLib/Modules/PaymentModule/ZNLPaymentConfirmationSigner.h>
#include <ZenopLib/Modules/PaymentModule/ZNLPaymentDefaultService.h>
#include <ZenopLib/Modules/SmartBeaconModule/ZNLSmartBeaconError.h>

namespace zenop {
namespace {

using enum ZNLPaymentInformationResponseState;

// Keeps the two texts apart: the log line is only logged, while the reason travels in the error as
// its localised failure reason for the caller.
Error confirmationError(ZNLPaymentErrorCode code, std::string_view logLine, std::string reason) {
    ZNL_LOG(error, payment, "{}", logLine);
    return znlErrorWithCode<ZNLPaymentError>(code,
                                             {{std::string(Error::localizedFailureReasonKey), std::move(reason)}});
}

// The shared reason text carries a "%@" placeholder, which is replaced by the name of the
// offending argument.
std::string invalidArgument(std::string_view argument) {
    return replaceAll(ZNLPaymentModuleExceptionInvalidArgumentReason, "%@", argument);
}

/// What an offline payment always reserves, in francs, whatever the checkout asks.
constexpr std::string_view offlineReservedAmount = "500.00";

/// The bytes of a Base64 text, skipping whatever lies outside the alphabet.
Bytes decodeBase64Leniently(std::string_view text) {
    // Padding is dropped with the other foreign characters and then rebuilt. For "QUJD RA==" the
    // kept text is "QUJDRA", six characters, which two "=" bring to eight, and the result is the
    // four bytes of "ABCD". Text that still cannot be decoded gives empty bytes, not an error.
    std::string kept;
    for (const char character : text) {
        // The cast is needed because std::isalnum is undefined for negative values, which a plain
        // char may hold for bytes above 127.
        if (std::isalnum(static_cast<unsigned char>(character)) || character == '+' || character == '/') {
            kept.push_back(character);
        }
    }
    while (kept.size() % 4 != 0)
        kept.push_back('=');
    return decodeBase64(kept).value_or(Bytes());
}

// Writes the high byte first: 258 becomes 1 and 2. Bits above the lowest sixteen are dropped, so
// 65537 is written as 0 and 1.
void appendBigEndian16(Bytes& bytes, std::uint32_t value) {
    bytes.push_back(static_cast<std::uint8_t>(value >> 8 & 0xFF));
    bytes.push_back(static_cast<std::uint8_t>(value & 0xFF));
}

// These are the states in which checkOnlineConfirmation lets a confirmation through; in any other
// it is refused before anything is signed.
bool awaitsConfirmation(ZNLPaymentInformationResponseState status) {
    return status == waitingAdditionalAuthorization || status == waitingConfirmation ||
           status == waitingConfirmationWithCoupon;
}

}  // namespace

// Gatekeeper of the online confirmations. The first failed test decides the error, and the null
// tests come first because later ones dereference the pointers. After success the callers may
// dereference the signer, the order UUID and the amount without testing again. The caller's
// payment may be another object than the current one, provided that both name the same order.
Result<> ZNLPaymentDefaultService::checkOnlineConfirmation(const std::shared_ptr<const ZNLSigner>& signer,
                                                           const PaymentInfo& paymentInfo) {
    using enum ZNLPaymentErrorCode;
    if (!paymentInfo_) {
        return Failure(confirmationError(authorisationInProgress,
                                         "Confirm online payment failed due to missing payment info",
                                         std::string(ZNLPaymentModuleExceptionNoPaymentReason)));
    }
    if (!paymentInfo) {
        return Failure(confirmationError(invalidPaymentInfo, "Confirm payment failed due to missing payment info",
                                         invalidArgument("PaymentInfo")));
    }
    if (!signer) {
        return Failure(confirmationError(signing, "Confirm online payment failed due to missing signer",
                                         invalidArgument("Signer")));
    }
    // The first half is needed because two absent UUIDs compare as equal; without it, a payment
    // that has no order yet would pass.
    if (!paymentInfo_->orderUuid || paymentInfo->orderUuid != paymentInfo_->orderUuid) {
        return Failure(confirmationError(orderUuidInvalid,
                                         fmt::format("Confirm online payment failed due wrong order UUID: {} != {}",
                                                     textOf(paymentInfo->orderUuid), textOf(paymentInfo_->orderUuid)),
                                         std::string(ZNLPaymentModuleExceptionPaymentInProgressReason)));
    }
    // The status is read from the payment held here, not from the caller's object, which may be an
    // older copy.
    if (!awaitsConfirmation(paymentInfo_->paymentStatus)) {
        return Failure(confirmationError(
            invalidPaymentStatus,
            fmt::format("Confirm online payment failed due to payment status is {} instead of WaitingConfirmation or "
                        "WaitingAdditionalAuthorization",
                        static_cast<int>(paymentInfo_->paymentStatus)),
            "The current payment is not awaiting authorisation."));
    }
    // A second confirmation of one order could be refused after the first was accepted, and so end a paid payment.
    if (isConfirming_) {
        return Failure(confirmationError(authorisationInProgress,
                                         "Confirm online payment failed due to a confirmation already being sent",
                                         "A confirmation of this payment is already in progress."));
    }
    // Signing an absent amount would send the backend a confirmation of nothing.
    if (!paymentInfo->paymentAmount()) {
        return Failure(confirmationError(invalidPaymentInfo,
                                         "Confirm online payment failed due to missing amount or currency",
                                         invalidArgument("PaymentAmount")));
    }
    return {};
}

// Cancels the payment and leaves behind what to do once that is confirmed: abort with a signing
// error in place of a plain cancellation. The callback must be set first, since cancelPayment
// confirms at once when the payment has neither order nor pairing UUID. It is stored in this
// service, so a strong pointer in it would keep the service alive through itself.
void ZNLPaymentDefaultService::handleSigningFailure(const Error& error) {
    onPaymentCancellationConfirmedByOrderProcessingService_ = [weak = weak_from_this(), error] {
        const auto self = weak.lock();
        if (!self) return;
        self->abortPayment(self->paymentInfo_, ZNLPaymentError::errorWithType(ZNLPaymentError::Type::signing, error));
    };
    cancelPayment(paymentInfo_, ZNLPaymentCancellationFailureReason::signingError);
}

// Joins the parts that the HMAC covers: major and minor with two bytes each, challenge and random
// response if present, fingerprint, signature. There are no separators or lengths, so the order is
// part of the format. With neither challenge nor response, a fingerprint of 40 characters and a
// signature of 256 bytes, the payload has 4 + 40 + 256 = 300 bytes.
Bytes ZNLPaymentDefaultService::hmacPayload(std::string_view certificateFingerprint,
                                            std::string_view paymentSignatureBase64) const {
    Bytes payload;
    // An empty payload stands for a missing beacon entry. confirmOfflinePayment refuses that case
    // before it gets here.
    if (!beaconEntry_) return payload;
    const ZNLBeaconEntry& beacon = *beaconEntry_;
    appendBigEndian16(payload, beacon.major());
    appendBigEndian16(payload, beacon.minor());
    if (beacon.challenge()) payload.insert(payload.end(), beacon.challenge()->begin(), beacon.challenge()->end());
    if (beacon.randomResponse()) {
        payload.insert(payload.end(), beacon.randomResponse()->begin(), beacon.randomResponse()->end());
    }
    // The fingerprint goes in as the characters of its text, whereas the signature below is
    // decoded to bytes first.
    payload.insert(payload.end(), certificateFingerprint.begin(), certificateFingerprint.end());
    const Bytes signature = decodeBase64Leniently(paymentSignatureBase64);
    payload.insert(payload.end(), signature.begin(), signature.end());
    return payload;
}

// Signs a fixed reservation and hands it to the beacon. A failure is returned only for what is
// wrong before signing. An empty success means that the process is under way: the beacon's answer
// comes through beaconServiceDidOfflineConfirmationSent, and a signing error is dealt with by
// handleSigningFailure.
Result<> ZNLPaymentDefaultService::confirmOfflinePayment(const std::shared_ptr<const ZNLSigner>& signer,
                                                         const std::optional<std::string>& financialAccountId) {
    if (!paymentInfo_) {
        return Failure(confirmationError(ZNLPaymentErrorCode::authorisationInProgress,
                                         "Confirm online payment failed due to missing payment info",
                                         std::string(ZNLPaymentModuleExceptionNoPaymentReason)));
    }
    if (!signer) {
        return Failure(confirmationError(ZNLPaymentErrorCode::signing,
                                         "Confirm online payment failed due to missing signer",
                                         invalidArgument("Signer")));
    }
    if (!beaconEntry_) {
        return Failure(confirmationError(ZNLPaymentErrorCode::signing,
                                         "Confirm offline payment failed due to missing beacon entry",
                                         invalidArgument("BeaconEntry nil")));
    }
    if (!beaconEntry_->beaconUUID()) {
        ZNL_LOG(error, payment, "Confirm offline payment failed due to missing beacon UUID");
        return Failure(znlErrorWithCode<ZNLSmartBeaconError>(
            ZNLSmartBeaconErrorCode::unknown,
            {{std::string(Error::localizedFailureReasonKey), invalidArgument("beaconUUID nil")}}));
    }
    // The beacon takes the first authorisation; a second would rename the payment's order after another one.
    if (isConfirming_) {
        return Failure(confirmationError(ZNLPaymentErrorCode::authorisationInProgress,
                                         "Confirm offline payment failed due to a confirmation already being sent",
                                         "A confirmation of this payment is already in progress."));
    }
    // The copy is what the beacon service receives, so the entry stays the same for this
    // confirmation even if beaconEntry_ is replaced meanwhile.
    const ZNLBeaconEntry beacon = *beaconEntry_;
    // There is no order from the backend offline, so its UUID is made up here and signed together
    // with the fixed amount.
    auto confirmation = ZNLPaymentConfirmationSigner::signedPaymentConfirmation(
        Amount(*Decimal::parse(offlineReservedAmount), Currency("CHF")), Uuid::random(), financialAccountId, *signer);
    // The UUID is stored because beaconServiceDidOfflineConfirmationSent accepts no payment
    // without one. If signing failed it is cleared instead, so that the cancellation below doesn't
    // name an order that was never authorised.
    paymentInfo_->orderUuid = confirmation ? std::optional(confirmation->orderUuid) : std::nullopt;
    ZNL_LOG(info, payment, "Confirm offline payment with order uuid: {}", textOf(paymentInfo_->orderUuid));
    if (!confirmation) {
        ZNL_LOG(error, payment, "Confirm offline payment failed due to signing error: {}",
                confirmation.error().description());
        handleSigningFailure(confirmation.error());
        // The failure has already been passed on by handleSigningFailure; returning it as well
        // would report it twice.
        return {};
    }
    // hmacPayload decodes the same text with the same function, so the HMAC covers exactly the
    // signature bytes handed to the beacon.
    const Bytes signature = decodeBase64Leniently(confirmation->signature);
    const Bytes payload = hmacPayload(confirmation->certificateFingerprint, confirmation->signature);
    ZNL_LOG(verbose, payment, "Payload size in bytes: {}", payload.size());
    const Bytes key = signer->getPublicKey();
    ZNL_LOG(verbose, payment, "HMAC key size in bytes: {}", key.size());
    const Bytes hmac = ZNLByteComputingHelper::calculateHmac(payload, key);
    ZNL_LOG(verbose, payment, "HMAC size in bytes: {}", hmac.size());
    // The beacon gets the time from the signed confirmation. The current time is used only if that
    // text cannot be parsed.
    const Date timestamp = sharedZNLDateAndTimeFormatter().parse(confirmation->reservationDate).value_or(Clock::now());
    // Set before the call, so that it already holds if the beacon service answers during it. From
    // here on a second confirmation is refused, and cancelCurrentPayment refuses to cancel this
    // payment while it is offline and not combined.
    isConfirming_ = true;
    smartBeaconService_->confirmOfflinePayment(signature, confirmation->certificateFingerprint, *paymentInfo_, beacon,
                                               hmac, timestamp, financialAccountId);
    return {};
}

// Common end of the online confirmations: a signed one is sent, a failed one cancels the payment
// through handleSigningFailure. Both return success, so the caller learns of a signing error by
// way of the payment's ending, not from this result. The send function runs before this method
// returns, which is why callers may capture their parameters by reference.
template <class Confirmation, class Send>
Result<> ZNLPaymentDefaultService::sendSignedConfirmation(Result<Confirmation> confirmation, const Uuid& orderUuid,
                                                          Send send) {
    if (!confirmation) {
        // The type of the confirmation only selects the log text; both kinds fail in the same way.
        if constexpr (std::is_same_v<Confirmation, ZNLPaymentConfirmationWithAdditionalAuthentication>) {
            ZNL_LOG(error, payment, "Failed to sign online 2fa payment with order UUID <{}>: {}", orderUuid,
                    confirmation.error().description());
        } else {
            ZNL_LOG(error, payment, "Failed to sign online payment with order UUID <{}>: {}", orderUuid,
                    confirmation.error().description());
        }
        handleSigningFailure(confirmation.error());
        return {};
    }
    // Marked before sending, so that a second confirmation is refused by checkOnlineConfirmation
    // even if it is made while the first is being sent.
    isConfirming_ = true;
    send(std::move(*confirmation));
    return {};
}

// Routes a confirmation by the kind of payment. Offline goes to the beacon with its fixed
// reservation; online passes checkOnlineConfirmation, is signed for the payment's own amount and
// goes to the order processing, with additional authentication if some was given.
Result<> ZNLPaymentDefaultService::confirmPayment(std::shared_ptr<const ZNLSigner> signer,
                                                  const PaymentInfo& paymentInfo,
                                                  std::optional<std::string> financialAccountId,
                                                  std::optional<std::vector<std::string>> additionalAuthentication) {
    verifyModuleState();
    if (!paymentInfo) {
        return Failure(confirmationError(ZNLPaymentErrorCode::invalidPaymentInfo,
                                         "Confirm payment failed due to missing payment info",
                                         invalidArgument("PaymentInfo")));
    }
    // Must come before the online check, which demands an order UUID: an offline payment gets its
    // own only while it is being confirmed.
    if (!paymentInfo->isOnlinePayment) return confirmOfflinePayment(signer, financialAccountId);
    if (auto checked = checkOnlineConfirmation(signer, paymentInfo); !checked) return checked;
    // Order and amount are copied and can be dereferenced because the check above has just made
    // sure that both are present.
    const Uuid orderUuid = *paymentInfo->orderUuid;
    const Amount amount = *paymentInfo->paymentAmount();
    ZNL_LOG(info, payment, "Confirm online payment with order uuid: {}", orderUuid);
    // An empty list counts as no additional authentication, so the plain confirmation is signed
    // and sent.
    if (additionalAuthentication && !additionalAuthentication->empty()) {
        return sendSignedConfirmation(
            ZNLPaymentConfirmationSigner::signedPaymentConfirmation(amount, orderUuid, financialAccountId, *signer,
                                                                    std::move(*additionalAuthentication)),
            orderUuid, [&](ZNLPaymentConfirmationWithAdditionalAuthentication confirmation) {
                orderProcessingService_->confirmOrderWithAdditionalAuthenticationConfirmationInfo(
                    std::move(confirmation));
            });
    }
    return sendSignedConfirmation(
        ZNLPaymentConfirmationSigner::signedPaymentConfirmation(amount, orderUuid, financialAccountId, *signer),
        orderUuid, [&](ZNLPaymentConfirmation confirmation) {
            orderProcessingService_->confirmOrderWithConfirmationInfo(std::move(confirmation));
        });
}

// Confirms an online payment together with a UOF signer; there is no offline branch, so a payment
// without a matching order is refused by the check. The signer, the configuration and the upload
// handler are passed through to the order processing untouched.
Result<> ZNLPaymentDefaultService::confirmPaymentWithUof(
    std::shared_ptr<const ZNLSigner> signer, std::shared_ptr<const ZNLSigner> uofSigner, const PaymentInfo& paymentInfo,
    std::optional<std::string> financialAccountId,
    std::optional<ZNLSecurityCoreCSRConfiguration> csrSigningConfiguration,
    std::optional<std::vector<std::string>> additionalAuthentication,
    ZNLCombinedCertificateUploadedHandler certificateUploadedHandler) {
    // A missing uofSigner means that the offer was not accepted, and the payment goes on without
    // it. The null test is needed here because the payment is only checked further down. The flag
    // is recorded even if that check then refuses the confirmation.
    if (paymentInfo) paymentInfo->isUofAccepted = uofSigner != nullptr;
    verifyModuleState();
    if (auto checked = checkOnlineConfirmation(signer, paymentInfo); !checked) return checked;
    const Uuid orderUuid = *paymentInfo->orderUuid;
    const Amount amount = *paymentInfo->paymentAmount();
    ZNL_LOG(info, payment, "Confirm combined payment with UOF with order uuid: {}", orderUuid);
    if (additionalAuthentication) {
        return sendSignedConfirmation(
            ZNLPaymentConfirmationSigner::signedPaymentConfirmation(amount, orderUuid, financialAccountId, *signer,
                                                                    std::move(*additionalAuthentication)),
            orderUuid, [&](ZNLPaymentConfirmationWithAdditionalAuthentication confirmation) {
                orderProcessingService_->confirmOrderWithUofAndAdditionalAuthenticationConfirmationInfo(
                    std::move(confirmation), std::move(uofSigner), std::move(csrSigningConfiguration),
                    std::move(certificateUploadedHandler));
            });
    }
    // The lambda moves the parameters out by reference. That works because sendSignedConfirmation
    // calls it at most once, and before this method returns.
    return sendSignedConfirmation(
        ZNLPaymentConfirmationSigner::signedPaymentConfirmation(amount, orderUuid, financialAccountId, *signer),
        orderUuid, [&](ZNLPaymentConfirmation confirmation) {
            orderProcessingService_->confirmOrderWithUofAndConfirmationInfo(
                std::move(confirmation), std::move(uofSigner), std::move(csrSigningConfiguration),
                std::move(certificateUploadedHandler));
        });
}

// Takes the same checks and signing as a plain online payment; only the last step differs, where
// the product goes to the order processing along with the confirmation. The product is not among
// the values signed, and additional authentication has no place in this variant.
Result<> ZNLPaymentDefaultService::confirmBnplPayment(std::shared_ptr<const ZNLSigner> signer, std::string bnplProduct,
                                                      const PaymentInfo& paymentInfo,
                                                      std::optional<std::string> financialAccountId) {
    verifyModuleState();
    if (auto checked = checkOnlineConfirmation(signer, paymentInfo); !checked) return checked;
    const Uuid orderUuid = *paymentInfo->orderUuid;
    return sendSignedConfirmation(ZNLPaymentConfirmationSigner::signedPaymentConfirmation(
                                      *paymentInfo->paymentAmount(), orderUuid, financialAccountId, *signer),
                                  orderUuid, [&](ZNLPaymentConfirmation confirmation) {
                                      orderProcessingService_->confirmOrderWithBnplProduct(std::move(bnplProduct),
                                                                                           std::move(confirmation));
                                  });
}

}  // namespace zenop
