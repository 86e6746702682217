/*
 * Follows one paired payment order at a time. Backend answers come in through the URL observer's
 * delegate methods and pushes through a nested delegate, and the outcomes go out to an order
 * observer that is held weakly. A counter ties the two directions together: a confirmation takes
 * the current count from prepareConfirmation, and report compares it when the answer comes back.
 * If an order was confirmed under observation 3 and a new one has since made it 4, the late answer
 * is dropped.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include <ZenopLib/Commons/UrlObserver/ZNLUrlObserverProtocol.h>
#include <ZenopLib/Modules/NotificationModule/ZNLNotificationService.h>
#include <ZenopLib/Modules/OrderProcessingModule/ZNLOrderProcessingService.h>

namespace zenop {

// Just shared pointers to it appear in this header, so the incomplete type is enough here.
class ZNLBackendService;

/// Keeps no payment, only the pairing it follows, the state last seen and the buy-now-pay-later eligibility. Main
/// queue.
///
/// It holds the notification service weakly, and takes itself off it when it goes.
class ZNLOrderProcessingDefaultService final : public ZNLOrderProcessingService,
                                               public ZNLUrlObserverDelegate,
                                               public std::enable_shared_from_this<ZNLOrderProcessingDefaultService> {
public:
    /// Becomes the observer's delegate and one of the notification service's.
    static std::shared_ptr<ZNLOrderProcessingDefaultService> create(
        const std::shared_ptr<ZNLNotificationService>& notificationService,
        std::shared_ptr<ZNLUserOnFileService> userOnFileService, std::shared_ptr<ZNLUrlObserverProtocol> urlObserver,
        std::shared_ptr<ZNLBackendService> backendService);
    // Weak references to the object have expired by the time this runs, and shared_from_this would
    // throw, so taking the service off its notifier cannot go through a pointer to itself.
    ~ZNLOrderProcessingDefaultService() override;

    // Begins a new observation, which also voids the answers still under way for the earlier one,
    // as they carry the older count.
    void observePaymentOrder(const ZNLPaymentOrder& order, bool startPolling) override;
    void stopOrderObserving() override;

    void confirmOrderWithConfirmationInfo(ZNLPaymentConfirmation confirmation) override;
    void confirmOrderWithAdditionalAuthenticationConfirmationInfo(
        ZNLPaymentConfirmationWithAdditionalAuthentication confirmation) override;
    void confirmOrderWithUofAndConfirmationInfo(
        ZNLPaymentConfirmation confirmation, std::shared_ptr<const ZNLSigner> uofSigner,
        std::optional<ZNLSecurityCoreCSRConfiguration> overloadedUofCSRConfiguration,
        ZNLCombinedCertificateUploadedHandler certificateUploadedHandler) override;
    void confirmOrderWithUofAndAdditionalAuthenticationConfirmationInfo(
        ZNLPaymentConfirmationWithAdditionalAuthentication confirmation, std::shared_ptr<const ZNLSigner> uofSigner,
        std::optional<ZNLSecurityCoreCSRConfiguration> overloadedUofCSRConfiguration,
        ZNLCombinedCertificateUploadedHandler certificateUploadedHandler) override;
    void confirmOrderWithBnplProduct(std::string bnplProductCode, ZNLPaymentConfirmation confirmation) override;

    // Null once the observer is gone or when none was set, so the result must be tested before
    // use.
    std::shared_ptr<ZNLOrderObserver> orderObserver() const override { return orderObserver_.lock(); }
    // Does not keep the observer alive; whoever sets it has to own it for as long as it wants to
    // hear of outcomes.
    void setOrderObserver(std::weak_ptr<ZNLOrderObserver> observer) override { orderObserver_ = std::move(observer); }

    bool didReceiveResponse(ZNLUrlObserverProtocol& observer, const ZNLBackendResponse& response) override;
    void didFailedWithError(ZNLUrlObserverProtocol& observer, const Error& error) override;

    /// Claims the order pushes of the followed pairing, and does nothing else with them.
    bool processNotification(const ZNLIosNotification& notification) const;

    std::optional<Uuid> pairingUuid() const { return pairingUuid_; }
    ZNLPaymentInformationResponseState appState() const { return appState_; }
    bool isBnplEligible() const { return isBnplEligible_; }
    const std::shared_ptr<ZNLUrlObserverProtocol>& urlObserver() const { return urlObserver_; }
    const std::shared_ptr<ZNLBackendService>& backendService() const { return backendService_; }
    const std::shared_ptr<ZNLUserOnFileService>& userOnFileService() const { return userOnFileService_; }

private:
    // An incomplete type is enough for the shared pointer below. As a nested class it may use the
    // private members of the service.
    class PushDelegate;

    // Private, so that objects come from create and are owned by a shared pointer, without which
    // weak_from_this yields nothing. The notification service is not passed in, since a shared
    // pointer to this object cannot exist before the constructor has returned.
    ZNLOrderProcessingDefaultService(std::shared_ptr<ZNLUserOnFileService> userOnFileService,
                                     std::shared_ptr<ZNLUrlObserverProtocol> urlObserver,
                                     std::shared_ptr<ZNLBackendService> backendService);

    void processFullPaymentResponse(const ZNLPaymentInformationResponse& payment);
    // Has the same signature as processBnplError, so that either can be handed to confirmPlain as
    // its failure handler.
    void processError(const Error& error);
    void processBnplError(const Error& error);

    /// Stops the poll and returns the observation, by which the answer is checked to be still wanted.
    std::uint64_t prepareConfirmation();

    /// Runs `action` with the observer, unless the observation has changed since `observation` began.
    template <class Action>
    void report(std::uint64_t observation, Action&& action);

    // Both types can be deduced at the call, Request from the argument and Response from the
    // observer method. That method is where a success ends, while onFailure decides which kind of
    // failure is reported.
    template <class Response, class Request>
    void confirmPlain(Request request, void (ZNLOrderObserver::*onSuccess)(const Response&),
                      void (ZNLOrderProcessingDefaultService::*onFailure)(const Error&));

    // Request occurs in no parameter, so the caller has to name it, whereas Confirmation is
    // deduced. One body can thus serve confirmations with and without additional authentication.
    template <class Request, class Confirmation>
    void confirmCombined(Confirmation confirmation, const std::shared_ptr<const ZNLSigner>& uofSigner,
                         const std::optional<ZNLSecurityCoreCSRConfiguration>& overloadedUofCSRConfiguration,
                         ZNLCombinedCertificateUploadedHandler certificateUploadedHandler);
    // Takes the observation the confirmation began under, not the current one, so that a stale
    // result can still be recognised. The certificate may be empty.
    void finishCombined(std::uint64_t observation, const ZNLConfirmPaymentWithUofResponse& response,
                        const std::optional<ZNLSignedCertificate>& certificate,
                        const ZNLCombinedCertificateUploadedHandler& certificateUploadedHandler);

    bool isBnplEligible_ = false;
    std::weak_ptr<ZNLOrderObserver> orderObserver_;
    // Weak, so every use has to lock it and cope with a notification service that has already
    // gone.
    std::weak_ptr<ZNLNotificationService> notificationService_;
    std::shared_ptr<PushDelegate> pushDelegate_;
    const std::shared_ptr<ZNLUserOnFileService> userOnFileService_;
    const std::shared_ptr<ZNLUrlObserverProtocol> urlObserver_;
    const std::shared_ptr<ZNLBackendService> backendService_;
    std::optional<Uuid> pairingUuid_;
    // Canceled is also the value before any order was observed, so it proves nothing by itself;
    // read it together with pairingUuid_, which starts out empty.
    ZNLPaymentInformationResponseState appState_ = ZNLPaymentInformationResponseState::canceled;

    /// Counts the observations, which every observe and stop ends.
    std::uint64_t observation_ = 0;
};

}  // namespace zenop
