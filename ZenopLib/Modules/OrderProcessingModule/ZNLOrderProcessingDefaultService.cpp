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

SendOptions confirmationOptions() {
    return {.timeout = confirmationTimeout,
            .decodingError = [](const Error& error) { return parsingError(error, moduleName); }};
}

bool isInsufficientUserAuthorization(const Error& error) {
    const auto key = backendErrorMessageKey(error);
    return key && znl_isCaseInsensitiveEqualToString(*key, ZNLBackendMessageKeyForInsufficientUserAuthorization);
}

/// The order failure that an answer in the ERROR state stands for.
Error businessError(const ZNLPaymentInformationResponse& payment) {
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

    bool processNotification(const ZNLIosNotification& notification) override {
        const auto service = service_.lock();
        return service && service->processNotification(notification);
    }

private:
    const std::weak_ptr<ZNLOrderProcessingDefaultService> service_;
};

std::shared_ptr<ZNLOrderProcessingDefaultService> ZNLOrderProcessingDefaultService::create(
    const std::shared_ptr<ZNLNotificationService>& notificationService,
    std::shared_ptr<ZNLUserOnFileService> userOnFileService, std::shared_ptr<ZNLUrlObserverProtocol> urlObserver,
    std::shared_ptr<ZNLBackendService> backendService) {
    const std::shared_ptr<ZNLOrderProcessingDefaultService> service(new ZNLOrderProcessingDefaultService(
        std::move(userOnFileService), std::move(urlObserver), std::move(backendService)));
    if (service->urlObserver_) service->urlObserver_->setDelegate(service);
    service->pushDelegate_ = std::make_shared<PushDelegate>(service);
    service->notificationService_ = notificationService;
    if (notificationService) notificationService->addDelegate(service->pushDelegate_);
    return service;
}

ZNLOrderProcessingDefaultService::ZNLOrderProcessingDefaultService(
    std::shared_ptr<ZNLUserOnFileService> userOnFileService, std::shared_ptr<ZNLUrlObserverProtocol> urlObserver,
    std::shared_ptr<ZNLBackendService> backendService)
    : userOnFileService_(std::move(userOnFileService)),
      urlObserver_(std::move(urlObserver)),
      backendService_(std::move(backendService)) {}

ZNLOrderProcessingDefaultService::~ZNLOrderProcessingDefaultService() {
    if (const auto notificationService = notificationService_.lock())
        notificationService->removeDelegate(*pushDelegate_);
}

void ZNLOrderProcessingDefaultService::observePaymentOrder(const ZNLPaymentOrder& order, bool startPolling) {
    ++observation_;
    if (startPolling) {
        urlObserver_->startObservingWithRequest(
            std::make_shared<ZNLMonitorPairingHTTPRequest>(order.appState, order.isBnplEligible, order.pairingUuid));
    }
    appState_ = order.appState;
    pairingUuid_ = order.pairingUuid;
    isBnplEligible_ = order.isBnplEligible;
}

void ZNLOrderProcessingDefaultService::stopOrderObserving() {
    ++observation_;
    pairingUuid_.reset();
    urlObserver_->stopObserving();
}

bool ZNLOrderProcessingDefaultService::didReceiveResponse(ZNLUrlObserverProtocol& observer,
                                                          const ZNLBackendResponse& response) {
    auto answer = fromData<ZNLMonitorPairingResponse>(response.getRawData());
    if (!answer) {
        processError(znlErrorWithCode(ZNLErrorCode::parsing, answer.error().userInfo()));
        return false;
    }
    if (!answer->initiatePayment) return false;
    const ZNLPaymentInformationResponse payment = std::move(*answer->initiatePayment);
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

void ZNLOrderProcessingDefaultService::processFullPaymentResponse(const ZNLPaymentInformationResponse& payment) {
    const auto observer = orderObserver();
    switch (payment.status) {
        case canceled:
            urlObserver_->stopObserving();
            if (observer) observer->didReceiveOrderCancelled();
            break;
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
        case waitingAdditionalAuthorization:
        case waitingConfirmation:
        case waitingConfirmationWithCoupon:
            if (observer) observer->didReceiveOrderConfirmationNeeded(payment);
            break;
    }
}

void ZNLOrderProcessingDefaultService::processError(const Error& error) {
    ZNL_LOG(warning, orderProcess, "An error occured while processing an order: {}", error.description());
    std::optional<Error> translated;
    if (error.is<ZNLBackendRequestError>() &&
        !isZNLErrorWithCodes(error, {ZNLBackendErrorCode::timeout, ZNLBackendErrorCode::noInternetConnection})) {
        translated = ZNLBackendRequestErrorIntoOrderErrorTransformer::transformedValue(error);
    }
    if (const auto observer = orderObserver()) observer->didReceiveOrderFailed(translated.value_or(error));
}

void ZNLOrderProcessingDefaultService::processBnplError(const Error& error) {
    ZNL_LOG(warning, orderProcess, "An error occured while executing BNPL order: {}", error.description());
    std::optional<Error> translated;
    if (error.is<ZNLBackendRequestError>() &&
        !isZNLErrorWithCodes(error, {ZNLBackendErrorCode::timeout, ZNLBackendErrorCode::noInternetConnection})) {
        translated = ZNLBackendRequestErrorIntoOrderErrorTransformer::transformedValue(error);
    }
    if (const auto observer = orderObserver()) observer->didReceiveBnplOrderFailed(translated.value_or(error));
}

bool ZNLOrderProcessingDefaultService::processNotification(const ZNLIosNotification& notification) const {
    return notification.isOrderNotification() && pairingUuid_ && notification.schemeNotificationData &&
           notification.schemeNotificationData->pairingUuid == pairingUuid_;
}

std::uint64_t ZNLOrderProcessingDefaultService::prepareConfirmation() {
    urlObserver_->stopObserving();
    return observation_;
}

template <class Action>
void ZNLOrderProcessingDefaultService::report(std::uint64_t observation, Action&& action) {
    if (observation != observation_) {
        ZNL_LOG(info, orderProcess, "Ignoring an answer for an order that is no longer followed");
        return;
    }
    action();
}

void ZNLOrderProcessingDefaultService::confirmOrderWithConfirmationInfo(ZNLPaymentConfirmation confirmation) {
    const std::uint64_t observation = prepareConfirmation();
    backendService_->send<ZNLConfirmPaymentResponse>(
        ZNLConfirmPaymentHTTPRequest(std::move(confirmation)),
        [weak = weak_from_this(), observation](Result<ZNLConfirmPaymentResponse> result) {
            const auto self = weak.lock();
            if (!self) return;
            self->report(observation, [&] {
                if (!result) return self->processError(result.error());
                if (const auto observer = self->orderObserver()) {
                    observer->didReceiveOrderSucceededWithConfirmationResponse(*result);
                }
            });
        },
        confirmationOptions());
}

void ZNLOrderProcessingDefaultService::confirmOrderWithAdditionalAuthenticationConfirmationInfo(
    ZNLPaymentConfirmationWithAdditionalAuthentication confirmation) {
    const std::uint64_t observation = prepareConfirmation();
    backendService_->send<ZNLConfirmPaymentResponse>(
        ZNLConfirmWithAdditionalIssuerAuthenticationHTTPRequest(std::move(confirmation)),
        [weak = weak_from_this(), observation](Result<ZNLConfirmPaymentResponse> result) {
            const auto self = weak.lock();
            if (!self) return;
            self->report(observation, [&] {
                if (!result) return self->processError(result.error());
                if (const auto observer = self->orderObserver()) {
                    observer->didReceiveOrderSucceededWithConfirmationResponse(*result);
                }
            });
        },
        confirmationOptions());
}

void ZNLOrderProcessingDefaultService::confirmOrderWithBnplProduct(std::string bnplProductCode,
                                                                   ZNLPaymentConfirmation confirmation) {
    const std::uint64_t observation = prepareConfirmation();
    backendService_->send<ZNLConfirmPaymentWithBnplResponse>(
        ZNLConfirmPaymentWithBnplHTTPRequest({std::move(bnplProductCode), std::move(confirmation)}),
        [weak = weak_from_this(), observation](Result<ZNLConfirmPaymentWithBnplResponse> result) {
            const auto self = weak.lock();
            if (!self) return;
            self->report(observation, [&] {
                if (!result) return self->processBnplError(result.error());
                if (const auto observer = self->orderObserver()) {
                    observer->didReceiveOrderSucceededWithBnplResponse(*result);
                }
            });
        },
        confirmationOptions());
}

void ZNLOrderProcessingDefaultService::confirmOrderWithUofAndConfirmationInfo(
    ZNLPaymentConfirmation confirmation, std::shared_ptr<const ZNLSigner> uofSigner,
    std::optional<ZNLSecurityCoreCSRConfiguration> overloadedUofCSRConfiguration,
    ZNLCertificateUploadedHandler certificateUploadedHandler) {
    confirmCombined<ZNLConfirmWithUofHTTPRequest>(std::move(confirmation), uofSigner, overloadedUofCSRConfiguration,
                                                  std::move(certificateUploadedHandler));
}

void ZNLOrderProcessingDefaultService::confirmOrderWithUofAndAdditionalAuthenticationConfirmationInfo(
    ZNLPaymentConfirmationWithAdditionalAuthentication confirmation, std::shared_ptr<const ZNLSigner> uofSigner,
    std::optional<ZNLSecurityCoreCSRConfiguration> overloadedUofCSRConfiguration,
    ZNLCertificateUploadedHandler certificateUploadedHandler) {
    confirmCombined<ZNLConfirmWithUofAndAdditionalAuthenticationHTTPRequest>(
        std::move(confirmation), uofSigner, overloadedUofCSRConfiguration, std::move(certificateUploadedHandler));
}

template <class Request, class Confirmation>
void ZNLOrderProcessingDefaultService::confirmCombined(
    Confirmation confirmation, const std::shared_ptr<const ZNLSigner>& uofSigner,
    const std::optional<ZNLSecurityCoreCSRConfiguration>& overloadedUofCSRConfiguration,
    ZNLCertificateUploadedHandler certificateUploadedHandler) {
    std::optional<ZNLUofRegistrationRequest> registration;
    std::optional<ZNLSignedCertificate> certificate;
    if (uofSigner) {
        auto signedRequest = userOnFileService_->createRegistrationRequest(*uofSigner, overloadedUofCSRConfiguration);
        if (!signedRequest) {
            processError(signedRequest.error());
            userOnFileService_->cancelPendingRegistration();
            return;
        }
        certificate = ZNLSignedCertificate{.pemCertificate = signedRequest->signatureCertificate,
                                           .certificateFingerprint = signedRequest->signatureCertificateFingerprint,
                                           .creationDate = signedRequest->creationDate,
                                           .expirationDate = signedRequest->expirationDate};
        registration = std::move(*signedRequest);
    }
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

void ZNLOrderProcessingDefaultService::finishCombined(std::uint64_t observation,
                                                      const ZNLConfirmPaymentWithUofResponse& response,
                                                      const std::optional<ZNLSignedCertificate>& certificate,
                                                      const ZNLCertificateUploadedHandler& certificateUploadedHandler) {
    if (certificateUploadedHandler && response.uofConnectionDetails && certificate) {
        certificateUploadedHandler(*response.uofConnectionDetails, *certificate);
    }
    if (!response.uofConnectionDetails) {
        if (const auto observer = orderObserver()) observer->didReceiveOrderSucceededWithUofResponse(response);
        userOnFileService_->cancelPendingRegistration();
        return;
    }
    userOnFileService_->observeRegistration(
        response.uofConnectionDetails->uofConnectionUuid, Queue::main(),
        [weak = weak_from_this(), observation, response](Result<> outcome) {
            const auto self = weak.lock();
            if (!self) return;
            self->report(observation, [&] {
                const auto observer = self->orderObserver();
                if (!outcome) {
                    const Error& failure = outcome.error();
                    const Error error = znlErrorWithCode(failure.code(), failure.userInfo());
                    if (failure.code() == static_cast<int>(ZNLUserOnFileErrorCode::registrationCanceled)) {
                        if (observer) observer->didReceiveOrderCancelled();
                    } else {
                        self->processError(error);
                    }
                } else if (observer) {
                    observer->didReceiveOrderSucceededWithUofResponse(response);
                }
                self->userOnFileService_->cancelPendingRegistration();
            });
        });
}

}  // namespace zenop
