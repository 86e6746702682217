#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <Platform/Core/Values/Uuid.h>
#include <ZenopLib/Commons/UrlObserver/ZNLUrlObserverProtocol.h>
#include <ZenopLib/Models/UserOnFile/ZNLUofRegistration.h>

namespace zenop {

/// Polls for the state of one registration, until the first answer that has one. Main queue.
class ZNLUserOnFileRegistrationObserver final : public ZNLUrlObserverDelegate,
                                                public std::enable_shared_from_this<ZNLUserOnFileRegistrationObserver> {
public:
    /// A state other than "SUCCESSFUL" is no success, but comes without an error.
    using CompletionBlock = std::function<void(bool success, const std::optional<Error>&)>;

    /// Takes the URL observer over from its present delegate.
    static std::shared_ptr<ZNLUserOnFileRegistrationObserver> create(
        std::shared_ptr<ZNLUrlObserverProtocol> urlObserver);

    /// The observation has ended when `completion` runs.
    void observeUofConnection(Uuid uofConnectionUuid, CompletionBlock completion);

    /// Drops the completion. A URL observer that has been taken over meanwhile goes on polling.
    void stopObserving();

    /// Polls for this observer, which is its delegate.
    const std::shared_ptr<ZNLUrlObserverProtocol>& urlObserver() const { return urlObserver_; }
    /// Takes `urlObserver` over for the next observation; one that is running stays with the one it started on.
    void setUrlObserver(std::shared_ptr<ZNLUrlObserverProtocol> urlObserver);
    /// The pending result; null when not observing.
    const CompletionBlock& completionBlock() const { return completionBlock_; }
    void setCompletionBlock(CompletionBlock completion) { completionBlock_ = std::move(completion); }
    /// The connection whose registration is observed; none when not observing.
    const std::optional<Uuid>& uofConnectionUuid() const { return uofConnectionUuid_; }
    void setUofConnectionUuid(std::optional<Uuid> uofConnectionUuid) { uofConnectionUuid_ = uofConnectionUuid; }
    /// The state that the polls report for the app; unknown when an observation starts.
    ZNLUofConnectionRegistrationState appState() const { return appState_; }
    void setAppState(ZNLUofConnectionRegistrationState appState) { appState_ = appState; }

    bool didReceiveResponse(ZNLUrlObserverProtocol& observer, const ZNLBackendResponse& response) override;
    void didFailedWithError(ZNLUrlObserverProtocol& observer, const Error& error) override;

private:
    ZNLUserOnFileRegistrationObserver() = default;

    void report(bool success, const std::optional<Error>& error);

    std::shared_ptr<ZNLUrlObserverProtocol> urlObserver_;
    /// The one that polls for the running observation.
    std::shared_ptr<ZNLUrlObserverProtocol> pollingUrlObserver_;
    std::optional<Uuid> uofConnectionUuid_;
    CompletionBlock completionBlock_;
    ZNLUofConnectionRegistrationState appState_ = ZNLUofConnectionRegistrationState::unknown;
};

}  // namespace zenop
