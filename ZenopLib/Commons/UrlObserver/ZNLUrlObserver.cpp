/*
 * Keeps one long poll going by sending the same request object again and again, with either a call
 * in flight or a timer waiting between sends. Each outcome ends in one of two ways:
 * scheduleNextPoll sets the timer for another round, or stopObserving clears the state. The
 * pointer in currentBackendRequest_ doubles as the identity of the present poll, so late outcomes
 * of a replaced request are dropped. The delegate may call back into the observer, which is why
 * the state is brought up to date before it is called and checked again afterwards.
 */
#include <ZenopLib/Commons/UrlObserver/ZNLUrlObserver.h>

#include <Platform/Core/Queues/Clock.h>
#include <Platform/Core/Utilities/Weak.h>
#include <ZenopLib/Commons/Logging/Log.h>
#include <ZenopLib/Modules/BackendCommunicationModule/ZNLBackendRequestError.h>
#include <ZenopLib/Modules/BackendCommunicationModule/ZNLBackendService.h>

namespace zenop {
namespace {

using Milliseconds = std::chrono::duration<double, std::milli>;

// A time-out, a lost connection or a cancellation may earn another poll. With any other code
// handleFailure tells the delegate and stops.
bool isTransient(const Error& error) {
    using enum ZNLBackendErrorCode;
    const auto code = static_cast<ZNLBackendErrorCode>(error.code());
    return code == timeout || code == noInternetConnection || code == cancelled;
}

}  // namespace

void describe(Fields& fields, UrlObserverResponse& response) {
    fields.type("UrlObserverResponse");
    fields.ifPresent("pollingInterval", response.pollingInterval);
}

// The constructor is private, out of reach of std::make_shared, hence the plain new. Ownership by
// a shared_ptr is what enable_shared_from_this relies on.
std::shared_ptr<ZNLUrlObserver> ZNLUrlObserver::create(std::shared_ptr<ZNLBackendService> backendService,
                                                       ZNLUrlObserverConfiguration configuration) {
    return std::shared_ptr<ZNLUrlObserver>(new ZNLUrlObserver(std::move(backendService), configuration));
}

ZNLUrlObserver::ZNLUrlObserver(std::shared_ptr<ZNLBackendService> backendService,
                               ZNLUrlObserverConfiguration configuration)
    : backendService_(std::move(backendService)), configuration_(configuration) {}

void ZNLUrlObserver::startObservingWithRequest(std::shared_ptr<const HTTPRequest> request) {
    const auto backendRequest = HTTPRequestTransformer::znlRawBackendRequest(std::move(request));
    replaceRequest(backendRequest);
    // Set before the send, because a completion that finds isPolling_ false is ignored.
    isPolling_ = true;
    executeRequest(backendRequest);
}

// While not polling, this only stores the request: scheduleNextPoll returns early and nothing is
// sent.
void ZNLUrlObserver::updateObservingWithRequest(std::shared_ptr<const HTTPRequest> request) {
    replaceRequest(HTTPRequestTransformer::znlRawBackendRequest(std::move(request)));
    scheduleNextPoll();
}

// Forgetting the interval and the last success lets a later start begin afresh, with the
// configured delay and no retry window yet.
void ZNLUrlObserver::stopObserving() {
    replaceRequest(nullptr);
    lastPollingInterval_.reset();
    lastSuccessfulPolling_.reset();
    isPolling_ = false;
}

void ZNLUrlObserver::replaceRequest(std::shared_ptr<ZNLBackendRequest> request) {
    nextPoll_.cancel();
    // The flag belonged to the old request. Left set, it would make scheduleNextPoll refuse the
    // new one.
    isInFlight_ = false;
    // The member is exchanged before the cancel, so a completion that arrives during cancelRequest
    // no longer matches the current request and is dropped.
    if (const auto previous = std::exchange(currentBackendRequest_, std::move(request))) {
        backendService_->cancelRequest(previous, false);
    }
}

void ZNLUrlObserver::executeRequest(const std::shared_ptr<ZNLBackendRequest>& request) {
    // Another request may be sent too, but it leaves the timer and the in-flight flag of the
    // current one alone.
    if (request == currentBackendRequest_) {
        nextPoll_.cancel();
        isInFlight_ = true;
    }
    const auto didComplete = [this, request](const auto& response, const std::optional<Error>& error) {
        if (!isPolling_ || request != currentBackendRequest_) return;
        // Cleared before the handlers run, since scheduleNextPoll does nothing while a poll is in
        // flight.
        isInFlight_ = false;
        if (error) return handleFailure(*error);
        if (!response) return handleAnswer({});
        handleAnswer(*response);
    };
    request->setOptionalTimeout(configuration_.pollingTimeout);
    backendService_->executeRequest(request, whileAlive(*this, didComplete));
}

void ZNLUrlObserver::handleAnswer(const ZNLBackendResponse& response) {
    const auto answer = fromData<UrlObserverResponse>(response.getRawData());
    if (!answer) {
        const Error error = znlErrorWithCode<PlainError>(
            ZNLErrorCode::parsing,
            {{std::string(Error::debugDescriptionKey), "Unable to instantiate UrlObserverResponse"}});
        ZNL_APP_LOG(error, "{}", error);
        return handleFailure(error);
    }

    lastSuccessfulPolling_ = Clock::now();
    const auto listener = delegate();
    const bool isSatisfied = listener && listener->didReceiveResponse(*this, response);
    if (isSatisfied && !answer->pollingInterval) return stopObserving();

    // A "pollingInterval" of 2500 becomes 2.5 seconds and stays in force for later polls whose
    // answers name none.
    if (answer->pollingInterval) lastPollingInterval_ = Milliseconds(*answer->pollingInterval);
    // This copes with what the delegate did meanwhile: after a stop isPolling_ is false, after a
    // new start a poll is in flight, and after an update the timer is simply set again.
    scheduleNextPoll();
}

void ZNLUrlObserver::handleFailure(const Error& error) {
    if (shouldRetry(error)) return scheduleNextPoll();
    if (const auto listener = delegate()) listener->didFailedWithError(*this, error);
    stopObserving();
}

// Before the first success there is no limit on transient failures. After it the window counts
// from the latest success: with a pollingTimeout of 30 seconds, a lost connection 12 seconds after
// an answer is retried, one after 31 seconds is not.
bool ZNLUrlObserver::shouldRetry(const Error& error) const {
    if (!isTransient(error)) return false;
    return !lastSuccessfulPolling_ || Clock::now() - *lastSuccessfulPolling_ <= configuration_.pollingTimeout;
}

/// Takes the place of a poll that is already scheduled. The timer clamps whatever delay the backend named.
void ZNLUrlObserver::scheduleNextPoll() {
    if (!isPolling_ || isInFlight_) return;
    nextPoll_ = Timer::once(Queue::main(), lastPollingInterval_.value_or(configuration_.pollingInterval),
                            whileAlive(*this, [this, request = currentBackendRequest_] { executeRequest(request); }));
}

}  // namespace zenop
