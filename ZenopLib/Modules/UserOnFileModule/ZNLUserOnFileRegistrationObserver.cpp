#include <ZenopLib/Modules/UserOnFileModule/ZNLUserOnFileRegistrationObserver.h>

#include <ZenopLib/Commons/Coding/DataInitializable.h>
#include <ZenopLib/Commons/Errors/ZNLError.h>
#include <ZenopLib/Modules/BackendCommunicationModule/ZNLBackendResponse.h>
#include <ZenopLib/Modules/UserOnFileModule/ZNLUserOnFileRequests.h>

namespace zenop {

std::shared_ptr<ZNLUserOnFileRegistrationObserver> ZNLUserOnFileRegistrationObserver::create(
    std::shared_ptr<ZNLUrlObserverProtocol> urlObserver) {
    std::shared_ptr<ZNLUserOnFileRegistrationObserver> observer(new ZNLUserOnFileRegistrationObserver);
    observer->setUrlObserver(std::move(urlObserver));
    return observer;
}

void ZNLUserOnFileRegistrationObserver::setUrlObserver(std::shared_ptr<ZNLUrlObserverProtocol> urlObserver) {
    urlObserver_ = std::move(urlObserver);
    urlObserver_->setDelegate(weak_from_this());
}

void ZNLUserOnFileRegistrationObserver::observeUofConnection(Uuid uofConnectionUuid, CompletionBlock completion) {
    uofConnectionUuid_ = uofConnectionUuid;
    appState_ = ZNLUofConnectionRegistrationState::unknown;
    completionBlock_ = std::move(completion);
    pollingUrlObserver_ = urlObserver_;
    pollingUrlObserver_->startObservingWithRequest(
        std::make_shared<ZNLMonitorUofRegistrationHTTPRequest>(appState_, uofConnectionUuid));
}

void ZNLUserOnFileRegistrationObserver::stopObserving() {
    const auto polling = std::exchange(pollingUrlObserver_, nullptr);
    const auto& urlObserver = polling ? polling : urlObserver_;
    if (urlObserver->delegate().get() == this) urlObserver->stopObserving();
    uofConnectionUuid_.reset();
    completionBlock_ = nullptr;
}

bool ZNLUserOnFileRegistrationObserver::didReceiveResponse(ZNLUrlObserverProtocol& observer,
                                                           const ZNLBackendResponse& response) {
    const auto answer = fromData<ZNLMonitorUofRegistrationResponse>(response.getRawData());
    if (!answer) {
        didFailedWithError(observer, znlErrorWithCode(ZNLErrorCode::parsing, answer.error().userInfo()));
        return false;
    }
    const auto& state = answer->uofConnectionRegistrationState;
    if (!state) return false;

    report(state->registrationState == ZNLUofConnectionRegistrationState::successful, std::nullopt);
    return true;
}

void ZNLUserOnFileRegistrationObserver::didFailedWithError(ZNLUrlObserverProtocol&, const Error& error) {
    report(false, error);
}

void ZNLUserOnFileRegistrationObserver::report(bool success, const std::optional<Error>& error) {
    const CompletionBlock completion = std::exchange(completionBlock_, nullptr);
    stopObserving();
    if (completion) completion(success, error);
}

}  // namespace zenop
