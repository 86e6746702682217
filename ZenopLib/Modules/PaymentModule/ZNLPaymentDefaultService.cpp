// The payment's life: starting, following, succeeding, failing and resetting.

#include <ZenopLib/Modules/PaymentModule/ZNLPaymentDefaultService.h>

#include <ZenopLib/Commons/Device/BundleInfoProvider.h>
#include <ZenopLib/Commons/Errors/ZNLBackendError.h>
#include <ZenopLib/Commons/Logging/Log.h>
#include <ZenopLib/Models/Orders/ZNLOrderError.h>
#include <ZenopLib/Models/Payment/ZNLPaymentError.h>
#include <ZenopLib/Modules/PaymentModule/ZNLFailureReasonExtractor.h>
#include <ZenopLib/Modules/PaymentModule/ZNLPaymentOperation.h>

namespace zenop {
namespace {

using enum ZNLPaymentInformationResponseState;

[[noreturn]] void throwInvalidArgument(std::string_view argument) {
    throw ZNLPaymentModuleException(ZNLPaymentModuleExceptionInvalidArgumentName,
                                    ZNLPaymentModuleExceptionInvalidArgumentReason, argument);
}

[[noreturn]] void throwInvalidState(std::string_view logLine, std::string_view dependency) {
    ZNL_LOG(error, payment, "{}", logLine);
    throw ZNLPaymentModuleException(ZNLPaymentModuleExceptionInvalidStateName,
                                    ZNLPaymentModuleExceptionInvalidStateReason, dependency);
}

// A missing coupon list counts as zero, so the first list that is not empty counts as growth.
std::size_t couponCount(const ZNLPaymentInfo& payment) {
    return payment.coupons ? payment.coupons->size() : 0;
}

Error invalidPaymentInfo() {
    return ZNLPaymentError::errorWithType(ZNLPaymentError::Type::invalidPaymentInfo);
}

}  // namespace

// The arguments are checked before the object exists, so a refused call has no effect on the
// beacon service or the queue. The constructor is private, which is why plain new is used here and
// not make_shared.
std::shared_ptr<ZNLPaymentDefaultService> ZNLPaymentDefaultService::create(
    std::shared_ptr<const ZNLPaymentServiceConfiguration> configuration,
    std::shared_ptr<ZNLBackendService> backendService, std::shared_ptr<ZNLSmartBeaconService> smartBeaconService,
    std::shared_ptr<ZNLOrderProcessingService> orderProcessingService,
    std::shared_ptr<BlockingOperationQueue> blockingOperationQueue) {
    if (!configuration) throwInvalidArgument("PaymentServiceConfiguration");
    if (!backendService) throwInvalidArgument("BackendService");
    if (!smartBeaconService) throwInvalidArgument("SmartBeaconService");
    if (!orderProcessingService) throwInvalidArgument("OrderProcessingService");
    std::shared_ptr<ZNLPaymentDefaultService> service(
        new ZNLPaymentDefaultService(std::move(configuration), std::move(backendService), std::move(smartBeaconService),
                                     std::move(orderProcessingService), std::move(blockingOperationQueue)));
    service->smartBeaconService_->setPairingTimeout(Seconds(service->configuration_->pairingTimeoutToOffline));
    // Brings a new service into the same state as after a payment: online is switched from the
    // constructor's false to true, and operations already in the given queue are cancelled unless
    // their type is other. The token goes from 0 to 1, so the first payment gets 2 and no payment
    // has the 0 by which beaconCheckIn_ means none.
    service->reset();
    return service;
}

ZNLPaymentDefaultService::ZNLPaymentDefaultService(std::shared_ptr<const ZNLPaymentServiceConfiguration> configuration,
                                                   std::shared_ptr<ZNLBackendService> backendService,
                                                   std::shared_ptr<ZNLSmartBeaconService> smartBeaconService,
                                                   std::shared_ptr<ZNLOrderProcessingService> orderProcessingService,
                                                   std::shared_ptr<BlockingOperationQueue> blockingOperationQueue)
    : isOnlinePayment_(false),
      backendService_(std::move(backendService)),
      smartBeaconService_(std::move(smartBeaconService)),
      orderProcessingService_(std::move(orderProcessingService)),
      configuration_(std::move(configuration)),
      queue_(std::move(blockingOperationQueue)) {}

void ZNLPaymentDefaultService::setConfiguration(std::shared_ptr<const ZNLPaymentServiceConfiguration> configuration) {
    if (!configuration) throwInvalidArgument("PaymentServiceConfiguration");
    configuration_ = std::move(configuration);
    // The beacon service has to be told of the new time-out as well; replacing the configuration
    // alone would leave it with the earlier one.
    if (smartBeaconService_) smartBeaconService_->setPairingTimeout(Seconds(configuration_->pairingTimeoutToOffline));
}

void ZNLPaymentDefaultService::setDelegate(std::weak_ptr<ZNLPaymentServiceDelegate> delegate) {
    verifyModuleState();
    delegate_ = std::move(delegate);
    if (isInitializedAfterDelegateSet_) return;
    // Set before the check, so that the search for a pending payment is begun only for the first
    // call, even if another delegate is set while it runs.
    isInitializedAfterDelegateSet_ = true;
    checkForPendingPaymentIfNeeded();
}

// Throws for the first missing dependency instead of returning an error, so callers run it before
// they change any state.
void ZNLPaymentDefaultService::verifyModuleState() const {
    if (!backendService_)
        throwInvalidState("Verify module state failed due to missing backend service", "BackendService");
    if (!smartBeaconService_) {
        throwInvalidState("Verify module state failed due to missing smart beacon service", "SmartBeaconService");
    }
    if (!orderProcessingService_) {
        throwInvalidState("Verify module state failed due to missing order processing service",
                          "OrderProcessingService");
    }
    if (!configuration_) {
        throwInvalidState("Verify module state failed due to payment service configuration",
                          "PaymentServiceConfiguration");
    }
}

// Looks only at the front of the queue. A payment operation waiting behind an operation of another
// kind does not count as in progress.
bool ZNLPaymentDefaultService::hasPaymentInProgress() const {
    const auto operations = queue_->operations();
    return !operations.empty() && dynamic_cast<const ZNLPaymentOperation*>(operations.front().get()) != nullptr;
}

Result<> ZNLPaymentDefaultService::startPaymentOperation() {
    // The lock spans the test and the insertion; otherwise another operation could enter the queue
    // between them and both would believe they hold it.
    const std::lock_guard lock(*queue_);
    // A payment that is still set blocks a new one even when the queue is free, for instance while
    // the delegate is being told how it ended: endPayment cancels the operations first and clears
    // paymentInfo_ only in reset.
    if (paymentInfo_ || !queue_->canStartBlockingOperation()) {
        return Failure(queue_->blockingOperationInProgressError());
    }
    queue_->addOperation(std::make_shared<ZNLPaymentOperation>(shared_from_this()));
    ++paymentToken_;
    return {};
}

void ZNLPaymentDefaultService::finishPaymentOperations() {
    // A code resolution ends only when its answer comes on the main queue, so it is neither cancelled nor waited
    // for; the operations that are cancelled end at once.
    for (const auto& operation : queue_->operations()) {
        if (BlockingOperationQueue::operationTypeForOperation(operation.get()) != ZNLOperationType::other) {
            operation->cancel();
        }
    }
}

// Registers the payment but does not follow it: the status is left alone and no observation starts
// until processCurrentPayment. The caller's own payment object is kept and written to, not a copy.
Result<> ZNLPaymentDefaultService::initiatePayment(const PaymentInfo& payment,
                                                   std::optional<ZNLPaymentOptions> options) {
    verifyModuleState();
    if (!payment || !payment->pairingUuid) {
        ZNL_LOG(error, payment, "Initiate payment failed due to missing pairing UUID");
        return Failure(
            Error(ZNLErrorDomain, static_cast<int>(ZNLPaymentErrorCode::invalidPaymentInfo),
                  {{std::string(Error::localizedFailureReasonKey), "The initiated payment has no pairing UUID."}}));
    }
    // Comes before any member is changed, so a refused payment leaves the options, source and
    // origin of the running one untouched.
    if (auto started = startPaymentOperation(); !started) return started;
    if (options) paymentOptions_ = std::move(options);
    paymentSource_ = ZNLPaymentSource::backendInitiated;
    paymentInfo_ = payment;
    origin_ = payment->origin;
    payment->isOnlinePayment = isOnlinePayment_;
    payment->source = paymentSource_;
    return {};
}

// Begins following the initiated payment, or ends it at once when it has already succeeded. The
// completion only says whether processing could begin; the outcome of the payment reaches the
// delegate.
void ZNLPaymentDefaultService::processCurrentPayment(Completion<> completion) {
    const PaymentInfo payment = paymentInfo_;
    if (!hasPaymentInProgress() || !payment) {
        ZNL_LOG(error, payment, "Process current payment failed due to there is no ongoing payment");
        if (completion) completion(Failure(invalidPaymentInfo()));
        return;
    }
    // A payment that has already succeeded may lack a pairing, because it is only reported. Any
    // other one needs it, since startObserving dereferences the pairing UUID without a test.
    if (payment->paymentStatus != successful && !payment->pairingUuid) {
        ZNL_LOG(error, payment, "Process current payment failed due to the payment having no pairing yet");
        if (completion) completion(Failure(invalidPaymentInfo()));
        return;
    }
    const std::uint64_t token = paymentToken_;
    if (completion) completion({});
    // The completion is foreign code and may have reset the service or begun another payment.
    // Going on would then report or observe a payment that is no longer current, so both the token
    // and the object must still match.
    if (token != paymentToken_ || payment != paymentInfo_) return;
    if (payment->paymentStatus == successful) {
        endPayment([&](ZNLPaymentServiceDelegate& delegate) { delegate.didReceivePaymentSuccess(*this, payment); });
        return;
    }
    // A payment that already has an order UUID starts at waitingConfirmation, and the delegate is
    // asked for a confirmation right away. Without one it starts at customerPaired, and the
    // confirmation request comes later through didReceiveOrderConfirmationNeeded.
    payment->paymentStatus = payment->orderUuid ? waitingConfirmation : customerPaired;
    startObserving(payment);
}

void ZNLPaymentDefaultService::startObserving(const PaymentInfo& payment) {
    const bool isBnplEligible = paymentOptions_ && paymentOptions_->isBnplEligible;
    // A new observation drops the answer of any confirmation sent before it.
    isConfirming_ = false;
    // The order is always handed over as customerPaired, also when the payment itself is waiting
    // for confirmation. The payment's own status only decides which event the delegate gets below.
    orderProcessingService_->observePaymentOrder(ZNLPaymentOrder(customerPaired, *payment->pairingUuid, isBnplEligible),
                                                 true);
    // Locking the weak pointer keeps the delegate alive for the length of the call; with no
    // delegate the observation runs all the same.
    const auto delegate = this->delegate();
    switch (payment->paymentStatus) {
        case customerPaired:
            if (delegate) delegate->didReceivePaymentPaired(*this, payment);
            break;
        case waitingConfirmation:
            if (delegate) delegate->didReceivePaymentConfirmationRequired(*this, payment);
            break;
        default:
            ZNL_LOG(info, payment, "No event sent on starting observation for payment with status {}",
                    static_cast<int>(payment->paymentStatus));
    }
}

Result<> ZNLPaymentDefaultService::validatePaymentInfo(const PaymentInfo& payment) const {
    if (!payment) {
        ZNL_LOG(error, payment, "Validate payment info failed due to invalid payment");
        return Failure(invalidPaymentInfo());
    }
    return payment->validate();
}

bool ZNLPaymentDefaultService::isFollowing(std::string_view what) const {
    if (paymentInfo_) return true;
    ZNL_LOG(warning, payment, "Ignoring {} without a payment in progress", what);
    return false;
}

// Needs a current payment, so callers ask isFollowing first. While the payment has no order UUID,
// any answer fits, even one without a UUID. Once it has A, only A fits: B or a missing UUID aborts
// the payment.
bool ZNLPaymentDefaultService::acceptsOrderUuid(const std::optional<Uuid>& orderUuid) {
    const auto& current = paymentInfo_->orderUuid;
    if (!current || current == orderUuid) return true;
    ZNL_LOG(error, payment, "Trying to update payment with wrong order UUID: <{}> received but <{}> in process.",
            textOf(orderUuid), textOf(current));
    // This ends the payment, so after false a caller must return without touching paymentInfo_,
    // which is normally empty by then.
    abortPayment(paymentInfo_, invalidPaymentInfo());
    return false;
}

void ZNLPaymentDefaultService::didReceiveOrderConfirmationNeeded(const ZNLPaymentInformationResponse& response) {
    if (!isFollowing("a confirmation request")) return;
    if (!acceptsOrderUuid(response.orderUuid)) return;
    isConfirming_ = false;
    const PaymentInfo payment = paymentInfo_;
    // The status and the coupon count are taken before update, which changes the payment in place;
    // afterwards there would be nothing left to compare with.
    const auto previousStatus = payment->paymentStatus;
    const std::size_t previousCoupons = couponCount(*payment);
    payment->update(response, AppBundle());
    payment->isOnlinePayment = isOnlinePayment_;
    payment->source = paymentSource_;
    // Puts back the origin the payment was initiated with. For a beacon pairing the payment keeps
    // the origin it has.
    if (paymentSource_ != ZNLPaymentSource::beaconPairing) payment->origin = origin_;
    // Validated before the delegate is looked up, so an invalid payment is aborted even when
    // nobody is listening.
    if (auto valid = validatePaymentInfo(payment); !valid) return abortPayment(payment, valid.error());
    const auto delegate = this->delegate();
    if (!delegate) return;
    // The request can arrive repeatedly for one payment. Coming from customerPaired, it asks for
    // the confirmation. When already waiting, growth from 1 coupon to 3 is reported as a marketing
    // update, while 3 to 3 or 3 to 1 is silent.
    if (previousStatus != waitingConfirmation) {
        delegate->didReceivePaymentConfirmationRequired(*this, payment);
    } else if (couponCount(*payment) > previousCoupons) {
        delegate->didReceiveMarketingItemUpdate(*this, payment);
    }
}

// The four success callbacks differ only in the type of the answer. The order inside them matters:
// isFollowing guards the dereference in acceptsOrderUuid, and update must come before
// handleSuccess, which validates the merged payment.
void ZNLPaymentDefaultService::didReceiveOrderSucceededWithConfirmationResponse(
    const ZNLConfirmPaymentResponse& response) {
    if (!isFollowing("a confirmation answer") || !acceptsOrderUuid(response.paymentDetails.orderUuid)) return;
    paymentInfo_->update(response, AppBundle());
    handleSuccess();
}

void ZNLPaymentDefaultService::didReceiveOrderSucceededWithUofResponse(
    const ZNLConfirmPaymentWithUofResponse& response) {
    if (!isFollowing("a confirmation answer") || !acceptsOrderUuid(response.paymentDetails.orderUuid)) return;
    paymentInfo_->update(response, AppBundle());
    handleSuccess();
}

void ZNLPaymentDefaultService::didReceiveOrderSucceededWithInformationResponse(
    const ZNLPaymentInformationResponse& response) {
    if (!isFollowing("a successful payment") || !acceptsOrderUuid(response.orderUuid)) return;
    paymentInfo_->update(response, AppBundle());
    handleSuccess();
}

void ZNLPaymentDefaultService::didReceiveOrderSucceededWithBnplResponse(
    const ZNLConfirmPaymentWithBnplResponse& response) {
    if (!isFollowing("a confirmation answer") || !acceptsOrderUuid(response.paymentDetails.orderUuid)) return;
    paymentInfo_->update(response, AppBundle());
    handleSuccess();
}

void ZNLPaymentDefaultService::handleSuccess() {
    // A handle of its own, so the payment can still be passed to the delegate if paymentInfo_ is
    // cleared during the report.
    const PaymentInfo payment = paymentInfo_;
    // Set before validation, so the payment is judged as a successful one. If it does not hold,
    // abortPayment turns the status into canceled and the delegate gets an error in place of the
    // success.
    payment->paymentStatus = successful;
    payment->isOnlinePayment = isOnlinePayment_;
    payment->source = paymentSource_;
    if (paymentSource_ != ZNLPaymentSource::beaconPairing) payment->origin = origin_;
    if (auto valid = validatePaymentInfo(payment); !valid) return abortPayment(payment, valid.error());
    // Stopped before the report, because endPayment does not do it, and a stop afterwards could
    // hit the observation of a payment that the delegate has just begun.
    orderProcessingService_->stopOrderObserving();
    endPayment([&](ZNLPaymentServiceDelegate& delegate) { delegate.didReceivePaymentSuccess(*this, payment); });
}

void ZNLPaymentDefaultService::didReceiveOrderCancelled() {
    if (!isFollowing("a cancelled order")) return;
    handleCancellationConfirmed(true);
}

void ZNLPaymentDefaultService::handleCancellationConfirmed(bool validates) {
    const PaymentInfo payment = paymentInfo_;
    payment->paymentStatus = canceled;
    orderProcessingService_->stopOrderObserving();
    if (validates) {
        if (auto valid = validatePaymentInfo(payment); !valid) return abortPayment(payment, valid.error());
    }
    // Taken out of the member before it runs, so it runs once and may install another. This path
    // does not go through endPayment: the payment stays current unless the action ends it.
    if (auto action = std::exchange(onPaymentCancellationConfirmedByOrderProcessingService_, nullptr)) {
        action();
        return;
    }
    endPayment([&](ZNLPaymentServiceDelegate& delegate) { delegate.didReceivePaymentCancelled(*this, payment); });
}

// Ends the payment on an order failure, except when an additional authorization is needed. Backend
// and order errors are translated into payment errors for the delegate; other errors are reported
// as they came.
void ZNLPaymentDefaultService::didReceiveOrderFailed(const Error& error) {
    if (!isFollowing("an order failure")) return;
    std::optional<Error> translated;
    if (error.is<ZNLBackendRequestError>()) {
        translated = ZNLBackendRequestErrorIntoPaymentErrorTransformer::transformedValue(error);
    } else if (error.is<ZNLOrderError>()) {
        translated = ZNLOrderErrorToPaymentErrorTransformer::transformedValue(error);
    }
    const Error reported = translated.value_or(error);
    // The untranslated error still has the transport's code, by which a time-out is told apart.
    const auto reason = ZNLFailureReasonExtractor::failureReasonForError(error);
    const PaymentInfo payment = paymentInfo_;
    // Not an end: the payment stays current and the observation is not stopped here. No
    // cancellation goes to the backend, and the delegate gets the error together with a payment
    // waiting for the authorization.
    if (isZNLErrorWithCode(reported, ZNLPaymentErrorCode::additionalAuthorizationNeeded)) {
        isConfirming_ = false;
        payment->paymentStatus = waitingAdditionalAuthorization;
        if (const auto delegate = this->delegate()) delegate->didReceivePaymentError(*this, reported, payment);
        return;
    }
    // The backend is told before abortPayment, while the payment is still current. No completion
    // is given, so the delegate hears of the failure without waiting for the backend's answer.
    sendCancelPaymentToBackendWithPaymentInfo(payment, reason, nullptr);
    abortPayment(payment, reported);
}

// Unlike didReceiveOrderFailed, this leaves the payment current with its status unchanged and
// cancels nothing; it only marks the confirmation as answered.
void ZNLPaymentDefaultService::didReceiveBnplOrderFailed(const Error& error) {
    if (!isFollowing("a buy-now-pay-later failure")) return;
    isConfirming_ = false;
    if (const auto delegate = this->delegate()) delegate->didReceiveBnplError(*this, error, paymentInfo_);
}

void ZNLPaymentDefaultService::abortPayment(const PaymentInfo& payment, const Error& error) {
    ZNL_LOG(warning, payment, "Abort payment <{}>: {}", payment ? textOf(payment->pairingUuid) : "(null)",
            error.description());
    // The status is set before the delegate is told, because resetPaymentModule refuses anything
    // but successful, canceled or no payment, and the delegate may call it from within the report.
    if (paymentInfo_) paymentInfo_->paymentStatus = canceled;
    orderProcessingService_->stopOrderObserving();
    endPayment([&](ZNLPaymentServiceDelegate& delegate) { delegate.didReceivePaymentError(*this, error, payment); });
}

// Only reports. The payment is neither ended nor changed, so it goes on as before the attempt.
void ZNLPaymentDefaultService::cancellationFailed(const PaymentInfo& payment, const Error& error) {
    ZNL_LOG(info, payment, "Payment cancellation failed: {}", error.description());
    if (const auto delegate = this->delegate()) delegate->didReceivePaymentCancellationFailed(*this, error, payment);
}

void ZNLPaymentDefaultService::endPayment(const std::function<void(ZNLPaymentServiceDelegate&)>& report) {
    // Remembered to notice a change made by the report. With token 7, a reset by the delegate
    // makes it 8 and a new payment 9; 9 differs from 7, so the reset below is skipped and the new
    // payment survives.
    const std::uint64_t token = paymentToken_;
    isEnding_ = true;
    finishPaymentOperations();
    // Without a delegate nothing is reported, but the payment is still reset below.
    if (const auto delegate = this->delegate()) report(*delegate);
    // The delegate may have reset, and begun the next payment.
    if (token == paymentToken_) reset();
}

// Clears everything that belongs to one payment; the configuration, delegate and last beacon entry
// stay. It does not stop the order observation, which callers do beforehand.
void ZNLPaymentDefaultService::reset() {
    finishPaymentOperations();
    // Called while paymentInfo_ and paymentToken_ are still those of the ending payment, whose
    // check-in it is to stop.
    endCheckIn();
    origin_ = ZNLStartingOrigin::none;
    paymentInfo_.reset();
    pendingPayment_.reset();
    paymentOptions_.reset();
    isOnlinePayment_ = true;
    isConfirming_ = false;
    isEnding_ = false;
    // Else the next payment's cancellation would be reported as this one's signing failure.
    onPaymentCancellationConfirmedByOrderProcessingService_ = nullptr;
    ++paymentToken_;
}

Result<> ZNLPaymentDefaultService::resetPaymentModule() {
    // No payment counts as canceled, so an idle module can be reset. A payment still waiting, for
    // example for its confirmation, is refused and has to be cancelled or finished first.
    const auto status = paymentInfo_ ? paymentInfo_->paymentStatus : canceled;
    if (status != successful && status != canceled) {
        return Failure(ZNLPaymentError::errorWithType(ZNLPaymentError::Type::invalidPaymentStatus));
    }
    orderProcessingService_->stopOrderObserving();
    smartBeaconService_->stopPairing();
    // Records the stop made just above, before reset calls endCheckIn for the same check-in.
    isBeaconPairingStopped_ = true;
    reset();
    return {};
}

}  // namespace zenop
