/*
 * Follows one payment at a time and carries out its confirmation. Polling answers arrive in
 * didReceiveResponse and run through processFullPaymentResponse, which stops the polling on a
 * final state and tells the order observer. A confirmation stops the polling first and then
 * reports its own answer. The counter observation_ guards those reports: starting or stopping to
 * follow an order raises it, and a confirmation's answer that carries an older number is dropped.
 * The combined confirmations can also carry a registration, and where connection details come
 * back, success is reported only once that registration ends.
 */
#include <ZenopLib/Modules/OrderProcessingModule/ZNLOrderProcessingDefaultService.h>

#include <ZenopLib/Commons/Errors/ZNLBackendError.h>
#include <ZenopLib/Commons/Errors/ZNLErrorBody.h>
#include <ZenopLib/Commons/Helpers/Helpers.h>
#include <ZenopLib/Commons/Logging/Log.h>
#include <ZenopLib/Models/Orders/ZNLOrderError.h>
#include <ZenopLib/Models/Payment/ZNLPairing.h>
#include <ZenopLib/Modules/BackendCommunicationModule/ZNLBackendService.h>

namespace zenop {
namespace {

using enum ZNLPaymentInformationResponseState;

constexpr Seconds confirmationTimeout{30};
constexpr std::string_view moduleName = "OrderProcessingModule";

// Shared by the plain and the combined confirmations, so both wait at most 30 seconds and mark an
// undecodable answer with this module's name.
SendOptions confirmationOptions() {
    return {.timeout = confirmationTimeout,
            .decodingError = [](const Error& error) { return parsingError(error, moduleName); }};
}

// An error without a message key counts as false. In confirmCombined that means the pending
// registration is cancelled.
bool isInsufficientUserAuthorization(const Error& error) {
    const auto key = backendErrorMessageKey(error);
    return key && znl_isCaseInsensitiveEqualToString(*key, ZNLBackendMessageKeyForInsufficientUserAuthorization);
}

/// The order error of a transport error whose message key the order module knows; time-outs and lost connections stay
/// as they are.
Error translated(const Error& error) {
    if (!error.is<ZNLBackendRequestError>() ||
        isZNLErrorWithCodes(error, {ZNLBackendErrorCode::timeout, ZNLBackendErrorCode::noInternetConnection})) {
        return error;
    }
    // A key that the transformer does not know gives no value, and the error then goes on
    // unchanged instead of being lost.
    return ZNLBackendRequestErrorIntoOrderErrorTransformer::transformedValue(error).value_or(error);
}

/// The order failure that an answer in the ERROR state stands for.
Error businessError(const ZNLPaymentInformationResponse& payment) {
    // An absent error code becomes an empty key, so the user info below has both entries in either
    // case. The key appears twice: on its own and within the body's dictionary.
    ZNLErrorBody body{.messageKey = payment.errorCode.value_or(""), .message = payment.errorText};
    return znlErrorWithCode<ZNLOrderError>(
        ZNLBackendErrorCode::business,
        {{std::string(ZNLErrorKey), body.messageKey},
         {std::string(ZNLNetworkingOperationFailingURLResponseJsonErrorKey), body.toDictionary()}});
}

}  // namespace

/// What the notification service holds, so that it does not keep the order processing alive.
class ZNLOrderProcessingDefaultService::PushDelegate final : public ZNLNotificationServiceDelegate {
public:
    explicit PushDelegate(std::weak_ptr<ZNLOrderProcessingDefaultService> service) : service_(std::move(service)) {}

    // Answers false once the service is gone. The locked pointer keeps the service alive until the
    // call has returned.
    bool processNotification(const ZNLIosNotification& notification) override {
        const auto service = service_.lock();
        return service && service->processNotification(notification);
    }

private:
    const std::weak_ptr<ZNLOrderProcessingDefaultService> service_;
};

// Wiring happens here and not in the constructor, because the delegates need a pointer to a
// service that a shared_ptr already owns. The confirmations depend on the same ownership through
// weak_from_this.
std::shared_ptr<ZNLOrderProcessingDefaultService> ZNLOrderProcessingDefaultService::create(
    const std::shared_ptr<ZNLNotificationService>& notificationService,
    std::shared_ptr<ZNLUserOnFileService> userOnFileService, std::shared_ptr<ZNLUrlObserverProtocol> urlObserver,
    std::shared_ptr<ZNLBackendService> backendService) {
    const std::shared_ptr<ZNLOrderProcessingDefaultService> service(new ZNLOrderProcessingDefaultService(
        std::move(userOnFileService), std::move(urlObserver), std::move(backendService)));
    if (service->urlObserver_) service->urlObserver_->setDelegate(service);
    service->pushDelegate_ = std::make_shared<PushDelegate>(service);
    service->notificationService_ = notificationService;
    // The push delegate has to exist before it is registered. Without a notification service the
    // object still works, but it receives no pushes.
    if (notificationService) notificationService->addDelegate(service->pushDelegate_);
    return service;
}

ZNLOrderProcessingDefaultService::ZNLOrderProcessingDefaultService(
    std::shared_ptr<ZNLUserOnFileService> userOnFileService, std::shared_ptr<ZNLUrlObserverProtocol> urlObserver,
    std::shared_ptr<ZNLBackendService> backendService)
    : userOnFileService_(std::move(userOnFileService)),
      urlObserver_(std::move(urlObserver)),
      backendService_(std::move(backendService)) {}

// The notification service may be gone before this object, hence the lock. If it is still there,
// create has set pushDelegate_, so the dereference holds.
ZNLOrderProcessingDefaultService::~ZNLOrderProcessingDefaultService() {
    if (const auto notificationService = notificationService_.lock())
        notificationService->removeDelegate(*pushDelegate_);
}

void ZNLOrderProcessingDefaultService::observePaymentOrder(const ZNLPaymentOrder& order, bool startPolling) {
    // Makes answers to confirmations of the previous order stale: one sent under number 4 finds 5
    // here and is dropped.
    ++observation_;
    if (startPolling) {
        urlObserver_->startObservingWithRequest(
            std::make_shared<ZNLMonitorPairingHTTPRequest>(order.appState, order.isBnplEligible, order.pairingUuid));
    }
    // Kept even when no polling starts, since processNotification needs the pairing to recognise
    // the order's pushes.
    appState_ = order.appState;
    pairingUuid_ = order.pairingUuid;
    isBnplEligible_ = order.isBnplEligible;
}

// Raising the counter silences confirmations still under way. Clearing the pairing makes
// processNotification refuse further pushes and keeps a late polling answer from updating the
// observed request.
void ZNLOrderProcessingDefaultService::stopOrderObserving() {
    ++observation_;
    pairingUuid_.reset();
    urlObserver_->stopObserving();
}

// Returns true only when the answer held a payment that was processed. An undecodable answer is
// reported as a failure, while an answer without payment information is passed over silently;
// neither stops the polling here.
bool ZNLOrderProcessingDefaultService::didReceiveResponse(ZNLUrlObserverProtocol& observer,
                                                          const ZNLBackendResponse& response) {
    auto answer = fromData<ZNLMonitorPairingResponse>(response.getRawData());
    if (!answer) {
        processError(znlErrorWithCode(ZNLErrorCode::parsing, answer.error().userInfo()));
        return false;
    }
    if (!answer->initiatePayment) return false;
    const ZNLPaymentInformationResponse payment = std::move(*answer->initiatePayment);
    // The polling request carries the app state, so a new status needs a new request. If the state
    // was waitingConfirmation and the answer says successful, the request is replaced first and
    // the payment processed afterwards, so that the stop for a final state comes last. Without a
    // pairing, appState_ stays as it was too.
    if (payment.status != appState_ && pairingUuid_) {
        appState_ = payment.status;
        observer.updateObservingWithRequest(
            std::make_shared<ZNLMonitorPairingHTTPRequest>(appState_, isBnplEligible_, *pairingUuid_));
    }
    processFullPaymentResponse(payment);
    return true;
}

void ZNLOrderProcessingDefaultService::didFailedWithError(ZNLUrlObserverProtocol&, const Error& error) {
    processError(error);
}

// Final states stop the polling before the observer is told. In the other order, an observer that
// starts following the next payment from within its callback would have that new polling stopped.
void ZNLOrderProcessingDefaultService::processFullPaymentResponse(const ZNLPaymentInformationResponse& payment) {
    const auto observer = orderObserver();
    switch (payment.status) {
        case canceled:
            urlObserver_->stopObserving();
            if (observer) observer->didReceiveOrderCancelled();
            break;
        // The polling goes on, and the observer hears nothing of this state.
        case customerPaired:
            ZNL_LOG(warning, orderProcess, "Ignore payment response with payment type <{}>.",
                    static_cast<int>(payment.status));
            break;
        case error:
            urlObserver_->stopObserving();
            processError(businessError(payment));
            break;
        case successful:
            urlObserver_->stopObserving();
            if (observer) observer->didReceiveOrderSucceededWithInformationResponse(payment);
            break;
        // These states leave the polling running, so the observer can be asked for the same
        // confirmation again with a later answer. A confirmation ends that through
        // prepareConfirmation.
        case waitingAdditionalAuthorization:
        case waitingConfirmation:
        case waitingConfirmationWithCoupon:
            if (observer) observer->didReceiveOrderConfirmationNeeded(payment);
            break;
    }
}

// The log gets the error as it came and the observer gets the translated one. Polling is not
// stopped here, so a caller that wants it ended does so itself, as the ERROR state does.
void ZNLOrderProcessingDefaultService::processError(const Error& error) {
    ZNL_LOG(warning, orderProcess, "An error occured while processing an order: {}", error.description());
    if (const auto observer = orderObserver()) observer->didReceiveOrderFailed(translated(error));
}

// Differs from processError in the callback it reaches, so that the observer can tell a failed
// BNPL confirmation from other failures.
void ZNLOrderProcessingDefaultService::processBnplError(const Error& error) {
    ZNL_LOG(warning, orderProcess, "An error occured while executing BNPL order: {}", error.description());
    if (const auto observer = orderObserver()) observer->didReceiveBnplOrderFailed(translated(error));
}

// Only tells whether the push belongs to the followed pairing and changes nothing. After
// stopOrderObserving there is no pairing, and the answer is false.
bool ZNLOrderProcessingDefaultService::processNotification(const ZNLIosNotification& notification) const {
    return notification.isOrderNotification() && pairingUuid_ && notification.schemeNotificationData &&
           notification.schemeNotificationData->pairingUuid == pairingUuid_;
}

// Stops the polling without raising the counter, so the confirmation's answer still matches the
// number returned here. Only observePaymentOrder or stopOrderObserving makes it stale. The pairing
// is kept as well, so pushes for the order are still recognised.
std::uint64_t ZNLOrderProcessingDefaultService::prepareConfirmation() {
    urlObserver_->stopObserving();
    return observation_;
}

// Runs the action before returning or not at all, which is why callers may capture their locals by
// reference.
template <class Action>
void ZNLOrderProcessingDefaultService::report(std::uint64_t observation, Action&& action) {
    if (observation != observation_) {
        ZNL_LOG(info, orderProcess, "Ignoring an answer for an order that is no longer followed");
        return;
    }
    action();
}

// The two member pointers choose where the answer goes: onSuccess names the observer's callback,
// onFailure the service's own error path. The request holds the service weakly, so a pending
// confirmation does not keep it alive. The observer is looked up when the answer arrives, so one
// replaced in the meantime is not called.
template <class Response, class Request>
void ZNLOrderProcessingDefaultService::confirmPlain(Request request,
                                                    void (ZNLOrderObserver::*onSuccess)(const Response&),
                                                    void (ZNLOrderProcessingDefaultService::*onFailure)(const Error&)) {
    const std::uint64_t observation = prepareConfirmation();
    backendService_->send<Response>(
        std::move(request),
        [weak = weak_from_this(), observation, onSuccess, onFailure](Result<Response> result) {
            const auto self = weak.lock();
            if (!self) return;
            self->report(observation, [&] {
                if (!result) return ((*self).*onFailure)(result.error());
                if (const auto observer = self->orderObserver()) ((*observer).*onSuccess)(*result);
            });
        },
        confirmationOptions());
}

void ZNLOrderProcessingDefaultService::confirmOrderWithConfirmationInfo(ZNLPaymentConfirmation confirmation) {
    confirmPlain(ZNLConfirmPaymentHTTPRequest(std::move(confirmation)),
                 &ZNLOrderObserver::didReceiveOrderSucceededWithConfirmationResponse,
                 &ZNLOrderProcessingDefaultService::processError);
}

void ZNLOrderProcessingDefaultService::confirmOrderWithAdditionalAuthenticationConfirmationInfo(
    ZNLPaymentConfirmationWithAdditionalAuthentication confirmation) {
    confirmPlain(ZNLConfirmWithAdditionalIssuerAuthenticationHTTPRequest(std::move(confirmation)),
                 &ZNLOrderObserver::didReceiveOrderSucceededWithConfirmationResponse,
                 &ZNLOrderProcessingDefaultService::processError);
}

// Failures take processBnplError here, unlike the other confirmations, which report through
// processError.
void ZNLOrderProcessingDefaultService::confirmOrderWithBnplProduct(std::string bnplProductCode,
                                                                   ZNLPaymentConfirmation confirmation) {
    confirmPlain(ZNLConfirmPaymentWithBnplHTTPRequest({std::move(bnplProductCode), std::move(confirmation)}),
                 &ZNLOrderObserver::didReceiveOrderSucceededWithBnplResponse,
                 &ZNLOrderProcessingDefaultService::processBnplError);
}

void ZNLOrderProcessingDefaultService::confirmOrderWithUofAndConfirmationInfo(
    ZNLPaymentConfirmation confirmation, std::shared_ptr<const ZNLSigner> uofSigner,
    std::optional<ZNLSecurityCoreCSRConfiguration> overloadedUofCSRConfiguration,
    ZNLCombinedCertificateUploadedHandler certificateUploadedHandler) {
    confirmCombined<ZNLConfirmWithUofHTTPRequest>(std::move(confirmation), uofSigner, overloadedUofCSRConfiguration,
                                                  std::move(certificateUploadedHandler));
}

void ZNLOrderProcessingDefaultService::confirmOrderWithUofAndAdditionalAuthenticationConfirmationInfo(
    ZNLPaymentConfirmationWithAdditionalAuthentication confirmation, std::shared_ptr<const ZNLSigner> uofSigner,
    std::optional<ZNLSecurityCoreCSRConfiguration> overloadedUofCSRConfiguration,
    ZNLCombinedCertificateUploadedHandler certificateUploadedHandler) {
    confirmCombined<ZNLConfirmWithUofAndAdditionalAuthenticationHTTPRequest>(
        std::move(confirmation), uofSigner, overloadedUofCSRConfiguration, std::move(certificateUploadedHandler));
}

// Both combined confirmations end here and differ in the request and confirmation types. Without a
// signer the payment is confirmed with no registration and the handler later gets no certificate.
// If the registration request cannot be created, nothing is sent, the polling is left as it was
// and the handler is not called.
template <class Request, class Confirmation>
void ZNLOrderProcessingDefaultService::confirmCombined(
    Confirmation confirmation, const std::shared_ptr<const ZNLSigner>& uofSigner,
    const std::optional<ZNLSecurityCoreCSRConfiguration>& overloadedUofCSRConfiguration,
    ZNLCombinedCertificateUploadedHandler certificateUploadedHandler) {
    std::optional<ZNLUofRegistrationRequest> registration;
    std::optional<ZNLSignedCertificate> certificate;
    if (uofSigner) {
        auto signedRequest = userOnFileService_->createRegistrationRequest(*uofSigner, overloadedUofCSRConfiguration);
        if (!signedRequest) {
            processError(signedRequest.error());
            userOnFileService_->cancelPendingRegistration();
            return;
        }
        // Copied out before the move below, because the handler needs the certificate after the
        // request has taken the registration.
        certificate = ZNLSignedCertificate{.pemCertificate = signedRequest->signatureCertificate,
                                           .certificateFingerprint = signedRequest->signatureCertificateFingerprint,
                                           .creationDate = signedRequest->creationDate,
                                           .expirationDate = signedRequest->expirationDate};
        registration = std::move(*signedRequest);
    }
    // Comes after the registration request is ready, so that a failure there does not end the
    // polling.
    const std::uint64_t observation = prepareConfirmation();
    backendService_->send<ZNLConfirmPaymentWithUofResponse>(
        Request({std::move(confirmation), std::move(registration)}),
        [weak = weak_from_this(), observation, certificate = std::move(certificate),
         handler = std::move(certificateUploadedHandler)](Result<ZNLConfirmPaymentWithUofResponse> result) {
            const auto self = weak.lock();
            if (!self) return;
            // A late answer leaves the offer alone: it may already be the next payment's.
            if (observation != self->observation_) return;
            if (!result) {
                const Error error = result.error();
                self->processError(error);
                // The offer stays for the confirmation with the additional authentication that the issuer asks for.
                if (!isInsufficientUserAuthorization(error)) self->userOnFileService_->cancelPendingRegistration();
                return;
            }
            self->finishCombined(observation, *result, certificate, handler);
        },
        confirmationOptions());
}

// Runs after a successful confirmation that is still current. The handler is called first, with or
// without connection details, and so before the observer learns of the success.
void ZNLOrderProcessingDefaultService::finishCombined(
    std::uint64_t observation, const ZNLConfirmPaymentWithUofResponse& response,
    const std::optional<ZNLSignedCertificate>& certificate,
    const ZNLCombinedCertificateUploadedHandler& certificateUploadedHandler) {
    if (certificateUploadedHandler) certificateUploadedHandler(response.uofConnectionDetails, certificate);
    // Without connection details there is no registration to wait for, so success is reported at
    // once and the pending registration is dropped.
    if (!response.uofConnectionDetails) {
        if (const auto observer = orderObserver()) observer->didReceiveOrderSucceededWithUofResponse(response);
        userOnFileService_->cancelPendingRegistration();
        return;
    }
    // The payment is confirmed by now, but its report waits for the registration's outcome. The
    // response is captured by value, since the reference ends with this call.
    userOnFileService_->observeRegistration(
        response.uofConnectionDetails->uofConnectionUuid, Queue::main(),
        [weak = weak_from_this(), observation, response](Result<> outcome) {
            const auto self = weak.lock();
            if (!self) return;
            // The number is checked a second time because another order may have been followed
            // while the registration ran. A stale outcome then also skips the cancellation below,
            // which could otherwise hit the next payment's registration.
            self->report(observation, [&] {
                const auto observer = self->orderObserver();
                if (!outcome) {
                    const Error& failure = outcome.error();
                    // With the error beneath, where the failing address lies that names the cancellation's reason.
                    const Error error = znlErrorWithCode(failure.code(), failure.userInfo(), failure.cause());
                    // A cancelled registration reaches the observer as a cancelled order and not
                    // as a failed one, and it bypasses the failure log in processError.
                    if (failure.code() == static_cast<int>(ZNLUserOnFileErrorCode::registrationCanceled)) {
                        if (observer) observer->didReceiveOrderCancelled();
                    } else {
                        self->processError(error);
                    }
                } else if (observer) {
                    observer->didReceiveOrderSucceededWithUofResponse(response);
                }
                // Reached after success, cancellation and failure alike, and also when there is no
                // observer, so a current outcome leaves no registration pending.
                self->userOnFileService_->cancelPendingRegistration();
            });
        });
}

}  // namespace zenop
