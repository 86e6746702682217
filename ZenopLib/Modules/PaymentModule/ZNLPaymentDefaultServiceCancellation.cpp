// Giving a payment up, and telling the backend why.

#include <ZenopLib/Commons/Errors/ZNLBackendError.h>
#include <ZenopLib/Commons/Logging/Log.h>
#include <ZenopLib/Models/Orders/ZNLOrderError.h>
#include <ZenopLib/Models/Payment/ZNLPaymentError.h>
#include <ZenopLib/Modules/BackendCommunicationModule/ZNLBackendService.h>
#include <ZenopLib/Modules/PaymentModule/ZNLPaymentDefaultService.h>

namespace zenop {
namespace {

/// The platform's code of a time-out, which some transports pass on as it is.
constexpr int platformTimedOutCode = -1001;

// Joins both UUIDs for the log with a bar between them, which keeps the two positions apart when
// one is absent.
std::string uuidsOf(const std::optional<Uuid>& orderUuid, const std::optional<Uuid>& pairingUuid) {
    return fmt::format("{}|{}", textOf(orderUuid), textOf(pairingUuid));
}

}  // namespace

// Gives up the current payment on request. An offline payment is ended here, any other goes
// through cancelPayment and ends once that is settled. Having no payment at all is a caller's
// mistake and throws, whereas a payment that is already ending is merely logged.
void ZNLPaymentDefaultService::cancelCurrentPayment() {
    if (!paymentInfo_) {
        throw ZNLPaymentModuleException(ZNLPaymentModuleExceptionInvalidStateName,
                                        ZNLPaymentModuleExceptionNoPaymentReason);
    }
    if (isEnding_) {
        // Its ending is being told: the backend must not hear of a cancellation of a payment that succeeded.
        ZNL_LOG(warning, payment, "Ignoring the cancellation of a payment that has already ended");
        return;
    }
    const PaymentInfo payment = paymentInfo_;
    // A combined payment counts as the backend's business even when it is not marked online, so it
    // takes the path through cancelPayment.
    const bool isLocal = !isOnlinePayment_ && !payment->isCombinedWithUof;
    if (isLocal && isConfirming_) {
        // The beacon may already hold the authorisation, and with it the reserved amount: its own answer ends the
        // payment, and the pairing must not be stopped under it.
        ZNL_LOG(warning, payment, "Cancel offline payment refused: its authorisation is being written to the beacon");
        cancellationFailed(
            payment, znlErrorWithCode<ZNLPaymentError>(ZNLPaymentErrorCode::authorisationInProgress,
                                                       {{std::string(Error::localizedFailureReasonKey),
                                                         "A confirmation of this payment is already in progress."}}));
        return;
    }
    if (payment->source == ZNLPaymentSource::beaconPairing) {
        smartBeaconService_->stopPairing();
        // Tells endCheckIn that the pairing is already stopped, so that it does not stop it a
        // second time.
        isBeaconPairingStopped_ = true;
    }
    verifyModuleState();
    if (isLocal) {
        // The backend knows nothing of an offline payment.
        payment->paymentStatus = ZNLPaymentInformationResponseState::canceled;
        endPayment([&](ZNLPaymentServiceDelegate& delegate) { delegate.didReceivePaymentCancelled(*this, payment); });
        return;
    }
    cancelPayment(payment, ZNLPaymentCancellationFailureReason::manualCancel);
}

// Asks the backend to cancel and sorts its answer into three outcomes: confirmed, refused or
// unknown with the payment going on, and failed with the payment aborted. A payment without order
// and pairing UUID is confirmed as cancelled before this method returns, so callers must have
// their state ready beforehand.
void ZNLPaymentDefaultService::cancelPayment(const PaymentInfo& payment, ZNLPaymentCancellationFailureReason reason) {
    const std::optional<Uuid> orderUuid = payment->orderUuid;
    const std::optional<Uuid> pairingUuid = payment->pairingUuid;
    if (!orderUuid && !pairingUuid) {
        // Nothing of it is known to the backend, so the cancellation is confirmed here.
        if (payment->source == ZNLPaymentSource::beaconPairing && paymentPairingDataSource_) {
            paymentPairingDataSource_->cancelPairingRequests();
        }
        handleCancellationConfirmed(false);
        return;
    }
    // The token and both UUIDs are captured now because the answer may arrive after this payment
    // has ended and another has begun. The weak pointer keeps a pending request from holding the
    // service alive.
    const std::uint64_t token = paymentToken_;
    sendCancelPaymentToBackendWithPaymentInfo(
        payment, reason, [weak = weak_from_this(), token, payment, orderUuid, pairingUuid](Result<> result) {
            const auto self = weak.lock();
            if (!self) return;
            // Both tests are needed: the token tells one payment operation from another, the UUIDs
            // tell whether the operation still concerns the same order or pairing. Without them a
            // late answer could end a different payment.
            if (token != self->paymentToken_ || !self->hasCurrentPaymentOrderUuid(orderUuid, pairingUuid)) {
                const PaymentInfo current = self->paymentInfo_;
                ZNL_LOG(warning, payment,
                        "The cancelled payment <{}> does not correspond to the current payment <{}>, so we ignore it.",
                        uuidsOf(orderUuid, pairingUuid),
                        current ? uuidsOf(current->orderUuid, current->pairingUuid) : uuidsOf({}, {}));
                return;
            }
            if (result) {
                ZNL_LOG(info, payment, "Successfully cancelled payment <{}>.", uuidsOf(orderUuid, pairingUuid));
                self->handleCancellationConfirmed(true);
                return;
            }
            const Error& transportError = result.error();
            ZNL_LOG(warning, payment, "Could not cancel payment <{}>: {}", uuidsOf(orderUuid, pairingUuid),
                    transportError.description());
            // The error is read as an order error first and that is turned into a payment error.
            // Only if it is no order error is it translated into a payment error directly.
            const auto orderError = ZNLBackendRequestErrorIntoOrderErrorTransformer::transformedValue(transportError);
            const auto paymentError =
                orderError ? ZNLOrderErrorToPaymentErrorTransformer::transformedValue(*orderError)
                           : ZNLBackendRequestErrorIntoPaymentErrorTransformer::transformedValue(transportError);
            // Takes the most specific error there is. If an order error was found but has no
            // payment counterpart, the order error is reported; if neither translation worked, the
            // transport error is.
            const Error reported = paymentError.value_or(orderError.value_or(transportError));
            // The payment lives on if the backend refused the cancellation, or if a time-out or a
            // missing connection leaves open whether it was cancelled. Aborting then could drop a
            // payment that is still completed at the checkout.
            const bool paymentGoesOn =
                (paymentError && isZNLErrorWithCodes(*paymentError, {ZNLPaymentErrorCode::cancellationFailed,
                                                                     ZNLPaymentErrorCode::cancellationImpossible})) ||
                transportError.code() == platformTimedOutCode ||
                isZNLErrorWithCode(transportError, ZNLBackendErrorCode::noInternetConnection);
            if (paymentGoesOn) {
                self->cancellationFailed(self->paymentInfo_, reported);
            } else {
                self->abortPayment(self->paymentInfo_, reported);
            }
        });
}

// Chooses the request and sends it, without touching the state of the current payment. It can
// therefore also cancel a stale pairing that was never the current payment. Callers that don't
// wait for the outcome pass a null completion.
void ZNLPaymentDefaultService::sendCancelPaymentToBackendWithPaymentInfo(const PaymentInfo& payment,
                                                                         ZNLPaymentCancellationFailureReason reason,
                                                                         std::function<void(Result<>)> completion) {
    // A combined payment is cancelled by its order; before it has one, the plain cancellation names the pairing.
    if (payment->isCombinedWithUof && payment->orderUuid) {
        backendService_->send(ZNLCancelWithUofHTTPRequest({reason, *payment->orderUuid}), std::move(completion));
        return;
    }
    backendService_->send(ZNLCancelOrderHTTPRequest({reason, payment->orderUuid, payment->pairingUuid}),
                          std::move(completion));
}

// Compares only the UUIDs known on both sides; at least one must match and none may differ. If
// pairing P was cancelled and the payment has since gained order O, P still matches and the result
// is true. With the same P but orders O1 and O2 it is false. It is also false if no UUID can be
// compared.
bool ZNLPaymentDefaultService::hasCurrentPaymentOrderUuid(const std::optional<Uuid>& orderUuid,
                                                          const std::optional<Uuid>& pairingUuid) const {
    if (!paymentInfo_) return false;
    bool isEqual = false;
    bool differs = false;
    const auto compare = [&](const std::optional<Uuid>& given, const std::optional<Uuid>& current) {
        if (!given || !current) return;
        (*given == *current ? isEqual : differs) = true;
    };
    compare(orderUuid, paymentInfo_->orderUuid);
    compare(pairingUuid, paymentInfo_->pairingUuid);
    return isEqual && !differs;
}

}  // namespace zenop
