#pragma once

#include <atomic>
#include <map>
#include <memory>
#include <set>

#include <Platform/Core/Queues/Timer.h>
#include <Platform/Core/Utilities/Locked.h>
#include <ZenopLib/Modules/UserOnFileModule/ZNLUserOnFileService.h>

namespace zenop {

class ZNLUrlObserverProtocol;
class ZNLUserOnFileRegistrationObserver;
class ZNLUserOnFileRemoteService;

/// Does the work of a registration: signs the merchant's request, uploads the certificate, waits for the merchant and
/// cancels what has failed. Any thread; it answers as `ZNLUserOnFileService` does.
class ZNLUserOnFileRegistrationFunction : public std::enable_shared_from_this<ZNLUserOnFileRegistrationFunction> {
public:
    static constexpr Seconds defaultTimeout{30};

    /// No other service may use `urlObserver`.
    static std::shared_ptr<ZNLUserOnFileRegistrationFunction> create(
        std::shared_ptr<ZNLUserOnFileRemoteService> webService, std::shared_ptr<ZNLUrlObserverProtocol> urlObserver);

    std::shared_ptr<ZNLUserOnFileRemoteService> webService() const { return webService_.get(); }
    void setWebService(std::shared_ptr<ZNLUserOnFileRemoteService> service) { webService_.set(std::move(service)); }

    /// An observation that is running stays with the one it started on.
    std::shared_ptr<ZNLUrlObserverProtocol> urlObserver() const { return urlObserver_.get(); }
    void setUrlObserver(std::shared_ptr<ZNLUrlObserverProtocol> observer) { urlObserver_.set(std::move(observer)); }

    /// The time allowed for one observation.
    Seconds timeoutAfter() const { return timeoutAfter_; }
    void setTimeoutAfter(Seconds timeout) { timeoutAfter_ = timeout; }

    /// The observers that this function keeps alive, which are those of the observations that are running. Main queue.
    std::set<std::shared_ptr<ZNLUserOnFileRegistrationObserver>> notificationObservers() const {
        return notificationObservers_;
    }
    /// An observation ends as it would have, by its answer or its time-out, whether its observer is in the set or not.
    void setNotificationObservers(std::set<std::shared_ptr<ZNLUserOnFileRegistrationObserver>> observers) {
        notificationObservers_ = std::move(observers);
    }

    /// Only signs. The request's dates are the certificate's, which the signer may have cut short.
    static Result<ZNLUofRegistrationRequest> createRegistrationRequestWithUofRegistration(
        const ZNLUofRegistrationResponse& offer, const ZNLSigner& signer,
        const std::optional<ZNLSecurityCoreCSRConfiguration>& overloadedCSRConfiguration);

    /// Keeps this object alive until it has completed.
    void confirmRegistration(const ZNLUofRegistrationResponse& offer, const ZNLSigner& signer,
                             const std::optional<ZNLSecurityCoreCSRConfiguration>& overloadedCSRConfiguration,
                             ZNLCertificateUploadedHandler certificateUploadedHandler,
                             Completion<ZNLUofConnectionResponse> completion);

    /// Takes the long poll over from an observation that is still running, which can then only time out.
    void observeRegistrationWithUofConnectionUuid(Uuid uofConnectionUuid, Queue queue, Completion<> completion);

    /// Cancels the registration, unless the merchant's side has ended it, and gives the error to report for it.
    void cancelFailedRegistration(const ZNLUofRegistrationResponse& offer, const Error& registrationError,
                                  OnFailure completion);

    /// Succeeds with the offer itself.
    void cancelRegistration(const ZNLUofRegistrationResponse& offer, Completion<ZNLUofRegistrationResponse> completion);

private:
    ZNLUserOnFileRegistrationFunction(std::shared_ptr<ZNLUserOnFileRemoteService> webService,
                                      std::shared_ptr<ZNLUrlObserverProtocol> urlObserver);

    void awaitMerchant(const ZNLUofRegistrationResponse& offer, const ZNLUofConnectionResponse& connection,
                       Completion<ZNLUofConnectionResponse> completion);
    void startObservation(Uuid uofConnectionUuid, Completion<> completion);

    Locked<std::shared_ptr<ZNLUserOnFileRemoteService>> webService_;
    Locked<std::shared_ptr<ZNLUrlObserverProtocol>> urlObserver_;
    std::atomic<Seconds> timeoutAfter_ = defaultTimeout;

    /// Main queue.
    std::set<std::shared_ptr<ZNLUserOnFileRegistrationObserver>> notificationObservers_;
    /// The running observations, each with its time-out. Main queue.
    std::map<std::shared_ptr<ZNLUserOnFileRegistrationObserver>, Timer> observations_;
};

}  // namespace zenop
