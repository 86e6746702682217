// Payments that the backend still holds from an earlier run of the app.

#include <Platform/Core/Text/Unicode.h>
#include <ZenopLib/Commons/Logging/Log.h>
#include <ZenopLib/Models/Payment/ZNLPaymentError.h>
#include <ZenopLib/Modules/PaymentModule/ZNLPaymentDefaultService.h>

namespace zenop {
namespace {

using enum ZNLPaymentInformationResponseState;

Error pendingPaymentError(std::string reason) {
    // Logged first, because the next statement moves the string into the error and leaves nothing
    // dependable to read.
    ZNL_LOG(error, payment, "{}", reason);
    return znlErrorWithCode<ZNLPaymentError>(ZNLPaymentErrorCode::pendingPayment,
                                             {{std::string(Error::localizedFailureReasonKey), std::move(reason)}});
}

}  // namespace

// Built on first use, so a service set beforehand is kept. After setting null, the next call
// builds a default one on the same backend service.
std::shared_ptr<ZNLPendingPaymentService> ZNLPaymentDefaultService::pendingPaymentService() {
    if (!pendingPaymentService_) pendingPaymentService_ = std::make_shared<ZNLPendingPaymentService>(backendService_);
    return pendingPaymentService_;
}

void ZNLPaymentDefaultService::setPendingPaymentService(std::shared_ptr<ZNLPendingPaymentService> service) {
    pendingPaymentService_ = std::move(service);
}

void ZNLPaymentDefaultService::checkForPendingPayment(std::function<void(PaymentInfo)> completion) {
    // The callback holds this object weakly, so a request under way does not keep it alive. If it
    // is gone by then, the completion still runs, with null.
    pendingPaymentService()->getPendingPaymentWithCompletionHandler(
        [weak = weak_from_this(), completion = std::move(completion)](PaymentInfo payment, std::optional<Error> error) {
            const auto self = weak.lock();
            // Also drops the backend's payment when another one became current while the request
            // was running. The error is not passed on, so a caller cannot tell a failed request
            // from having nothing pending.
            if (!self || !payment || error || self->paymentInfo_) {
                if (completion) completion(nullptr);
                return;
            }
            // The status is derived from the identifiers: with an order UUID the payment resumes
            // at waitingConfirmation, with a pairing alone at customerPaired.
            payment->paymentStatus = payment->orderUuid ? waitingConfirmation : customerPaired;
            payment->isOnlinePayment = true;
            // Stored before the completion runs, so the callback can already restore or cancel.
            // Both sides share one object, so clearing isPending later shows in each.
            self->pendingPayment_ = payment;
            ZNL_LOG(info, payment, "Check for pending payment found a pending payment with order UUID: {}",
                    textOf(payment->orderUuid));
            if (completion) completion(payment);
        });
}

void ZNLPaymentDefaultService::checkForPendingPaymentIfNeeded() {
    if (!configuration_->isPaymentRecoveryEnabled) {
        ZNL_LOG(info, payment, "Check for pending payment is not needed: pending payment recovery is disabled");
        return;
    }
    checkForPendingPayment([weak = weak_from_this()](const PaymentInfo& payment) {
        const auto self = weak.lock();
        if (!self || !payment) return;
        if (const auto delegate = self->delegate()) delegate->didDetectPendingPayment(*self, payment);
    });
}

Result<> ZNLPaymentDefaultService::restorePendingPayment(const PaymentInfo& payment, bool isBnplEligible) {
    if (!payment || !payment->pairingUuid) {
        // Without a pairing there is nothing to follow. The payment comes from the backend, so this is no programming
        // error of the host's, and it is refused rather than thrown.
        ZNL_LOG(error, payment, "Restore payment failed due to missing pairing UUID");
        return Failure(Error(ZNLErrorDomain, static_cast<int>(ZNLPaymentErrorCode::invalidPaymentInfo),
                             {{std::string(Error::localizedFailureReasonKey),
                               replaceAll(ZNLPaymentModuleExceptionInvalidArgumentReason, "%@", "PairingUuid")}}));
    }
    // The checks from here to the start of the operation leave pendingPayment_ as it is when they
    // refuse, so the caller may try again.
    if (!pendingPayment_) {
        return Failure(pendingPaymentError(fmt::format(
            "Cannot restore payment <{}> because no there is no pending payment.", textOf(payment->orderUuid))));
    }
    // Compared only when the given payment names an order. With B pending, a payment for A is
    // refused, while one without an order UUID passes. If the pending payment has no order, one
    // naming A is refused too.
    if (payment->orderUuid && payment->orderUuid != pendingPayment_->orderUuid) {
        return Failure(pendingPaymentError(
            fmt::format("Cannot restore payment due to an invalid order UUID: <{}> was specified but <{}> was pending.",
                        textOf(payment->orderUuid), textOf(pendingPayment_->orderUuid))));
    }
    // Tested before a new operation is started: restoring the payment that already runs counts as
    // success and leaves the running one untouched.
    if (hasPaymentInProgress() && isCurrentPayment(payment)) {
        ZNL_LOG(info, payment, "The payment <{}|{}> is already in progress, restoring it will have no effect.",
                textOf(payment->pairingUuid), textOf(payment->orderUuid));
        payment->isPending = false;
        pendingPayment_.reset();
        return {};
    }
    // Comes before any state changes, so a refusal here keeps both the current and the pending
    // payment as they were.
    if (auto started = startPaymentOperation(); !started) return started;
    ZNL_LOG(info, payment, "Now restoring payment <{}|{}>…", textOf(payment->pairingUuid), textOf(payment->orderUuid));
    payment->isPending = false;
    paymentInfo_ = payment;
    paymentSource_ = payment->source;
    pendingPayment_.reset();
    isOnlinePayment_ = payment->isOnlinePayment;
    // Options that are already there keep their other values; only the BNPL flag is replaced.
    if (paymentOptions_) {
        paymentOptions_->isBnplEligible = isBnplEligible;
    } else {
        paymentOptions_ = ZNLPaymentOptions::make(isBnplEligible);
    }
    // Comes last, so that the current payment, its source and its options are all in place when
    // following begins.
    startObserving(payment);
    return {};
}

Result<> ZNLPaymentDefaultService::cancelPendingPayment(const PaymentInfo& payment) {
    // Read with a null check, because the refusal below covers a null payment as well and still
    // prints this value.
    const std::optional<Uuid> orderUuid = payment ? payment->orderUuid : std::nullopt;
    if (!pendingPayment_ || !payment) {
        return Failure(pendingPaymentError(
            fmt::format("Cannot cancel payment <{}> because no there is no pending payment.", textOf(orderUuid))));
    }
    if (orderUuid && orderUuid != pendingPayment_->orderUuid) {
        return Failure(pendingPaymentError(
            fmt::format("Cannot cancel payment due to an invalid order UUID: <{}> was specified but <{}> was pending.",
                        textOf(orderUuid), textOf(pendingPayment_->orderUuid))));
    }
    // Cancelling takes an operation as well, since the pending payment first becomes the current
    // one and is then cancelled like it.
    if (auto started = startPaymentOperation(); !started) return started;
    payment->isPending = false;
    paymentInfo_ = payment;
    paymentSource_ = payment->source;
    pendingPayment_.reset();
    // Its outcome is not part of the returned result: success here means that the cancellation was
    // begun.
    cancelPayment(payment, ZNLPaymentCancellationFailureReason::manualCancel);
    return {};
}

// Pairing and order must both agree, and a missing identifier matches only another missing one.
// Pairing P without an order is therefore not the same payment as pairing P with order A.
bool ZNLPaymentDefaultService::isCurrentPayment(const PaymentInfo& payment) const {
    if (!payment || !paymentInfo_) return false;
    const auto& pairing = payment->pairingUuid;
    const auto& currentPairing = paymentInfo_->pairingUuid;
    // Presence is compared first, so both values exist whenever they are dereferenced.
    if (pairing.has_value() != currentPairing.has_value() || (pairing && *pairing != *currentPairing)) return false;
    const auto& order = payment->orderUuid;
    const auto& currentOrder = paymentInfo_->orderUuid;
    if (order.has_value() != currentOrder.has_value()) return false;
    return !order || *order == *currentOrder;
}

}  // namespace zenop
