// Payments that begin with a check-in at a checkout beacon.

#include <ZenopLib/Commons/Errors/ZNLBackendError.h>
#include <ZenopLib/Commons/Logging/Log.h>
#include <ZenopLib/Models/Payment/ZNLPaymentError.h>
#include <ZenopLib/Modules/PaymentModule/ZNLPaymentConfirmationSigner.h>
#include <ZenopLib/Modules/PaymentModule/ZNLPaymentDefaultService.h>
#include <ZenopLib/Modules/SmartBeaconModule/ZNLSmartBeaconError.h>

namespace zenop {
namespace {

using enum ZNLPaymentInformationResponseState;

// An existing value wins: a field that holds "A" keeps it when the other value is "B", and an
// empty field stays empty when there is nothing to copy.
template <class T>
void fillIn(std::optional<T>& field, const std::optional<T>& value) {
    if (!field) field = value;
}

}  // namespace

// The payment, the options and the check-in number are set before the beacon service is started.
// Its callbacks go through isCurrentCheckIn, which needs paymentInfo_ and beaconCheckIn_, so a
// callback arriving during pairWithBeacon would otherwise be dropped as belonging to a check-in
// that is over.
void ZNLPaymentDefaultService::pairBeaconWithOptions(ZNLPaymentOptions options) {
    verifyModuleState();
    if (auto started = startPaymentOperation(); !started) {
        // The operation that holds the queue is another's, and goes on.
        if (const auto delegate = this->delegate()) delegate->didReceivePaymentError(*this, started.error(), nullptr);
        return;
    }
    paymentInfo_ = std::make_shared<ZNLPaymentInfo>(ZNLPaymentSource::beaconPairing);
    paymentOptions_ = std::move(options);
    // Ties the check-in to the operation just started. It must be read after startPaymentOperation
    // has succeeded, because isCurrentCheckIn compares the two numbers later.
    beaconCheckIn_ = paymentToken_;
    smartBeaconService_->pairWithBeacon();
}

void ZNLPaymentDefaultService::setBackEndPairingDataSource(
    std::shared_ptr<ZNLSmartBeaconPairingDataSource> dataSource) {
    // A null source is accepted and removes the previous one. Online pairings then take the same
    // waiting-for-confirmation path as offline ones in didPairingSucceedWithBeacon. The source
    // gets a weak pointer to this service, so that pointer does not keep the service alive.
    paymentPairingDataSource_ = std::move(dataSource);
    if (paymentPairingDataSource_) paymentPairingDataSource_->setDataSourceDelegate(weak_from_this());
}

// Tells callbacks of the running check-in from late ones. Zero stands for no check-in, so it must
// not match even if the token were zero too. With a check-in numbered 7, callbacks pass while
// paymentToken_ is 7 and are refused once it is 8. A refusal is logged here, so callers need only
// return.
bool ZNLPaymentDefaultService::isCurrentCheckIn(std::string_view what) const {
    if (paymentInfo_ && beaconCheckIn_ != 0 && beaconCheckIn_ == paymentToken_) return true;
    ZNL_LOG(warning, payment, "Ignoring {} of a check-in that is over", what);
    return false;
}

// Undoes what a check-in has started and clears its flags. The calls to the two services come
// before the resets because they are decided by the very fields being cleared. After a first run
// beaconCheckIn_ and pairingRequest_ are zero, so a second run stops and cancels nothing.
void ZNLPaymentDefaultService::endCheckIn() {
    // cancelCurrentPayment may have stopped the pairing already and says so in
    // isBeaconPairingStopped_, which spares the beacon service a second stop.
    if (beaconCheckIn_ != 0 && !isBeaconPairingStopped_) smartBeaconService_->stopPairing();
    isBeaconPairingStopped_ = false;
    // A non-zero number means that the backend has not answered yet. An answer or an accepted
    // error sets it to zero, and then there is nothing left to cancel.
    if (pairingRequest_ != 0 && paymentPairingDataSource_) paymentPairingDataSource_->cancelPairingRequests();
    beaconCheckIn_ = 0;
    pairingRequest_ = 0;
    isBeaconPaired_ = false;
    isBackendPairingRequested_ = false;
}

void ZNLPaymentDefaultService::beaconServiceDidDetectBeacon(ZNLSmartBeaconService&) {
    if (const auto delegate = this->delegate()) delegate->paymentServiceDidDetectBeacon(*this);
}

// Pairing needs a current check-in and a delegate that agrees. Without a delegate the answer is
// no.
bool ZNLPaymentDefaultService::shouldStartPairingWithBeacon(ZNLSmartBeaconService&, const ZNLBeaconEntry& beacon) {
    verifyModuleState();
    if (!isCurrentCheckIn("a pairing request")) return false;
    const auto delegate = this->delegate();
    return delegate && delegate->shouldStartPairingWithBeacon(*this, beacon);
}

void ZNLPaymentDefaultService::didPairingStartedWithBeacon(ZNLSmartBeaconService&, const ZNLBeaconEntry& beacon) {
    if (!isCurrentCheckIn("a started pairing")) return;
    if (const auto delegate = this->delegate()) delegate->didReceivePairingStartedWithBeacon(*this, beacon);
}

// The merchant may arrive before or after the pairing succeeds, and isBeaconPaired_ tells which.
// Before it, the payment is built anew from the merchant; after it, only gaps are filled, since a
// new object would lose the status or the backend's pairing data. The delegate hears of an
// initialised payment in both cases, even when the merchant is absent.
void ZNLPaymentDefaultService::didReceiveMerchantInfo(ZNLSmartBeaconService&,
                                                      const std::optional<ZNLMerchantInformationResponse>& merchant) {
    if (!isCurrentCheckIn("merchant information")) return;
    const PaymentInfo payment = paymentInfo_;
    if (isBeaconPaired_) {
        // The pairing has decided already, and the payment holds what it learnt since: the merchant only adds to it.
        if (merchant) {
            fillIn(payment->merchantUuid, merchant->merchantUuid);
            fillIn(payment->merchantName, merchant->merchantName);
            fillIn(payment->merchantBranchName, merchant->branchName);
            fillIn(payment->merchantLogoUuid, merchant->logoUuid);
            fillIn(payment->loyaltyPrograms, merchant->merchantLoyalties);
        }
        if (const auto delegate = this->delegate()) delegate->didReceivePaymentInitialised(*this, payment);
        return;
    }
    // Replaces the payment object, so a pointer taken earlier no longer refers to the current
    // payment. An absent merchant marks the payment as offline for now;
    // didPairingSucceedWithBeacon sets isOnlinePayment_ again from the beacon's own answer.
    paymentInfo_ = std::make_shared<ZNLPaymentInfo>(merchant);
    isOnlinePayment_ = merchant.has_value();
    if (const auto delegate = this->delegate()) delegate->didReceivePaymentInitialised(*this, paymentInfo_);
}

// Decides how the payment goes on. Offline, or online without a pairing data source, it waits for
// the user's confirmation at once. Otherwise the backend is asked for a pairing, with a signed
// confirmation attached if the options allow it, and didReceivePairingResponse or
// didReceivePairingError continues from there.
void ZNLPaymentDefaultService::didPairingSucceedWithBeacon(ZNLSmartBeaconService&, const ZNLBeaconEntry& beacon,
                                                           bool isOnline) {
    if (!isCurrentCheckIn("a pairing success")) return;
    ZNL_LOG(info, payment, "Pairing did succeed with beacon for {} payment", isOnline ? "online" : "offline");
    isOnlinePayment_ = isOnline;
    paymentSource_ = ZNLPaymentSource::beaconPairing;
    beaconEntry_ = beacon;
    // From here on didReceiveMerchantInfo adds to the payment instead of replacing it, so this
    // must be set before the payment is changed below.
    isBeaconPaired_ = true;
    const PaymentInfo payment = paymentInfo_;
    if (!isOnline || !paymentPairingDataSource_) {
        payment->paymentStatus = waitingConfirmation;
        payment->isConfirmationNeeded = true;
        payment->isOnlinePayment = isOnline;
        if (const auto delegate = this->delegate()) delegate->didReceivePaymentConfirmationRequired(*this, payment);
        return;
    }
    // Stays empty unless the options are pre-confirmed; the pairing request is then sent without a
    // confirmation.
    std::optional<ZNLPaymentConfirmation> preConfirmation;
    if (paymentOptions_ && paymentOptions_->isPreConfirmed()) {
        ZNL_LOG(info, payment, "Pre-signing payment after beacon pairing…");
        // What is signed is the automatic confirmation limit, since no amount is known yet, and a
        // random UUID stands in the order's place.
        auto signed_ = ZNLPaymentConfirmationSigner::signedPaymentConfirmation(
            *paymentOptions_->automaticPaymentConfirmationLimit, Uuid::random(), paymentOptions_->financialAccountId,
            *paymentOptions_->signer);
        if (!signed_) {
            ZNL_LOG(error, payment, "Failed to sign payment after beacon pairing: {}", signed_.error().description());
            // No completion is passed, so the outcome of this cancellation is not waited for and
            // abortPayment follows directly. The return keeps an unsigned pairing request from
            // going out.
            sendCancelPaymentToBackendWithPaymentInfo(payment, ZNLPaymentCancellationFailureReason::signingError,
                                                      nullptr);
            abortPayment(payment, ZNLPaymentError::errorWithType(ZNLPaymentError::Type::signing, signed_.error()));
            return;
        }
        preConfirmation = std::move(*signed_);
    }
    isBackendPairingRequested_ = true;
    // The number is stored before the request is made, so an answer given during the call already
    // matches. If request 3 was abandoned and 4 is open, an answer with token 3 is recognised as
    // stale.
    pairingRequest_ = ++lastPairingRequest_;
    paymentPairingDataSource_->createPairingUuidWithBeaconEntry(beacon, preConfirmation, pairingRequest_);
}

// Turns the backend's answer into the current payment, or cancels the pairing at the backend if
// nobody here is waiting for it. Dropping a stale answer silently would leave a pairing open there
// that this service no longer follows.
void ZNLPaymentDefaultService::didReceivePairingResponse(const ZNLCreatePairingResponse& response, bool isCancelled,
                                                         std::uint64_t token) {
    const bool isCurrent = token == pairingRequest_ && isCurrentCheckIn("a pairing answer");
    if (!isCurrent || isCancelled) {
        // The backend paired a check-in that is over: it learns so, and nothing here changes.
        ZNL_LOG(info, payment, "Cancelling the pairing <{}> of a check-in that is over", response.pairingUuid);
        const auto stale =
            std::make_shared<ZNLPaymentInfo>(response, isOnlinePayment_, ZNLPaymentSource::beaconPairing);
        sendCancelPaymentToBackendWithPaymentInfo(stale, ZNLPaymentCancellationFailureReason::manualCancel, nullptr);
        return;
    }
    // The request is answered, so endCheckIn must no longer ask the data source to cancel it.
    pairingRequest_ = 0;
    paymentSource_ = ZNLPaymentSource::beaconPairing;
    // The backend's pairing is the payment from now on, merchant and all.
    const auto payment = std::make_shared<ZNLPaymentInfo>(response, isOnlinePayment_, ZNLPaymentSource::beaconPairing);
    paymentInfo_ = payment;
    smartBeaconService_->confirmOnlinePairing();
    // A pairing is CUSTOMER_PAIRED even when it names its order: only the poll brings the amount to confirm.
    startObserving(payment);
}

// Ends the payment only for the request that is still open. An error with the token of an earlier
// request is logged and changes nothing, so it cannot end a newer payment.
void ZNLPaymentDefaultService::didReceivePairingError(const Error& error, const Value& /*requestData*/,
                                                      std::uint64_t token) {
    if (!hasPaymentInProgress() || token != pairingRequest_ || !isCurrentCheckIn("a pairing error")) {
        ZNL_LOG(warning, payment, "Received a pairing error but there is no payment in progress anymore: {}",
                error.description());
        return;
    }
    pairingRequest_ = 0;
    orderProcessingService_->stopOrderObserving();
    // Stays empty for errors of other kinds and for backend errors without a payment counterpart;
    // the delegate then gets the original error.
    std::optional<Error> translated;
    if (error.is<ZNLBackendRequestError>()) {
        translated = ZNLBackendRequestErrorIntoPaymentErrorTransformer::transformedValue(error);
    }
    const Error reported = translated.value_or(error);
    endPayment([&](ZNLPaymentServiceDelegate& delegate) { delegate.didReceivePaymentError(*this, reported, nullptr); });
}

// A beacon failure normally ends the payment. The exception is an app sent to the background while
// the backend already carries the payment, because the order can then be followed without the
// beacon.
void ZNLPaymentDefaultService::didBeaconPairingFailed(ZNLSmartBeaconService&, const Error& error) {
    if (!hasPaymentInProgress() || !isCurrentCheckIn("a beacon failure")) {
        ZNL_LOG(warning, payment, "Received a pairing error but there is no payment in progress anymore.");
        return;
    }
    const auto status = paymentInfo_->paymentStatus;
    // Only a payment that the backend carries on can do without the beacon's link.
    const bool goesOnOnline = isOnlinePayment_ && (isBackendPairingRequested_ || paymentInfo_->pairingUuid.has_value());
    if (isZNLErrorWithCode(error, ZNLSmartBeaconErrorCode::appInBackground) &&
        (status == customerPaired || status == waitingConfirmation) && goesOnOnline) {
        ZNL_LOG(warning, payment, "User put the App in Background while pairing, received Error: {}",
                error.description());
        return;
    }
    orderProcessingService_->stopOrderObserving();
    endPayment([&](ZNLPaymentServiceDelegate& delegate) { delegate.didReceivePaymentError(*this, error, nullptr); });
}

// The beacon's acknowledgement completes an offline payment. The order UUID is set by
// confirmOfflinePayment, so without one no authorisation has been signed and the message is
// ignored. The status is changed before endPayment, so that the delegate sees a successful
// payment.
void ZNLPaymentDefaultService::beaconServiceDidOfflineConfirmationSent(ZNLSmartBeaconService&) {
    if (!isCurrentCheckIn("an offline confirmation") || isOnlinePayment_ || !paymentInfo_->orderUuid) return;
    const PaymentInfo payment = paymentInfo_;
    payment->paymentStatus = successful;
    endPayment([&](ZNLPaymentServiceDelegate& delegate) { delegate.didReceivePaymentSuccess(*this, payment); });
}

}  // namespace zenop
