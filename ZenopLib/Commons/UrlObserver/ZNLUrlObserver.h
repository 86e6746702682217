#pragma once

#include <memory>
#include <optional>

#include <Platform/Core/Json/Model.h>
#include <Platform/Core/Queues/Timer.h>
#include <ZenopLib/Commons/UrlObserver/ZNLUrlObserverProtocol.h>

namespace zenop {

class ZNLBackendRequest;
class ZNLBackendService;

struct ZNLUrlObserverConfiguration {
    static ZNLUrlObserverConfiguration defaultPollingConfiguration() { return {Seconds(1), Seconds(30)}; }

    /// The delay between polls until the backend names one.
    Seconds pollingInterval;

    /// The time-out of a poll, and how long after an answer transient failures are put up with.
    Seconds pollingTimeout;
};

/// All that the observer reads of an answer.
struct UrlObserverResponse {
    /// In milliseconds.
    std::optional<double> pollingInterval;
};

void describe(Fields& fields, UrlObserverResponse& response);

/// The long-poller over a backend service. Main queue.
class ZNLUrlObserver final : public ZNLUrlObserverProtocol, public std::enable_shared_from_this<ZNLUrlObserver> {
public:
    static std::shared_ptr<ZNLUrlObserver> create(
        std::shared_ptr<ZNLBackendService> backendService,
        ZNLUrlObserverConfiguration configuration = ZNLUrlObserverConfiguration::defaultPollingConfiguration());

    std::shared_ptr<ZNLUrlObserverDelegate> delegate() const override { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<ZNLUrlObserverDelegate> delegate) override { delegate_ = std::move(delegate); }
    bool isPolling() const override { return isPolling_; }

    void startObservingWithRequest(std::shared_ptr<const HTTPRequest> request) override;
    void updateObservingWithRequest(std::shared_ptr<const HTTPRequest> request) override;
    void stopObserving() override;

    /// Sends one poll. Its outcome counts only while `request` is the current one.
    void executeRequest(const std::shared_ptr<ZNLBackendRequest>& request);

private:
    ZNLUrlObserver(std::shared_ptr<ZNLBackendService> backendService, ZNLUrlObserverConfiguration configuration);

    void replaceRequest(std::shared_ptr<ZNLBackendRequest> request);
    void handleAnswer(const ZNLBackendResponse& response);
    void handleFailure(const Error& error);
    bool shouldRetry(const Error& error) const;
    void scheduleNextPoll();

    std::weak_ptr<ZNLUrlObserverDelegate> delegate_;
    bool isPolling_ = false;
    const std::shared_ptr<ZNLBackendService> backendService_;
    const ZNLUrlObserverConfiguration configuration_;
    std::shared_ptr<ZNLBackendRequest> currentBackendRequest_;
    std::optional<Seconds> lastPollingInterval_;
    std::optional<Date> lastSuccessfulPolling_;

    // The current request is in flight, or scheduled, or neither.
    bool isInFlight_ = false;
    Timer nextPoll_;
};

}  // namespace zenop
