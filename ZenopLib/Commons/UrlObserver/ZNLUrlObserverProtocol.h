#pragma once

#include <memory>

#include <Platform/Core/Errors/Error.h>
#include <ZenopLib/Commons/Prelude.h>

namespace zenop {

class HTTPRequest;
class ZNLUrlObserverProtocol;
struct ZNLBackendResponse;

/// Interprets the answers of a long poll. It may start, update or stop the observer from inside either call.
class ZNLUrlObserverDelegate {
public:
    virtual ~ZNLUrlObserverDelegate() = default;

    /// Returns whether it has what it waited for. That ends the polling, unless the answer has a "pollingInterval".
    virtual bool didReceiveResponse(ZNLUrlObserverProtocol& observer, const ZNLBackendResponse& response) = 0;

    /// The observer stops when this returns.
    virtual void didFailedWithError(ZNLUrlObserverProtocol& observer, const Error& error) = 0;
};

/// Repeats one long poll until its delegate has what it waits for, the caller stops it, or a failure ends it. At most
/// one poll is in flight or scheduled. Main queue.
class ZNLUrlObserverProtocol {
public:
    virtual ~ZNLUrlObserverProtocol() = default;

    virtual std::shared_ptr<ZNLUrlObserverDelegate> delegate() const = 0;
    virtual void setDelegate(std::weak_ptr<ZNLUrlObserverDelegate> delegate) = 0;
    virtual bool isPolling() const = 0;

    /// Sends the first poll at once.
    virtual void startObservingWithRequest(std::shared_ptr<const HTTPRequest> request) = 0;

    /// Cancels the present poll and, while polling, goes on with `request` after the last interval.
    virtual void updateObservingWithRequest(std::shared_ptr<const HTTPRequest> request) = 0;
    virtual void stopObserving() = 0;
};

}  // namespace zenop
