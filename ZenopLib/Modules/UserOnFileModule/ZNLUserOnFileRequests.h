#pragma once

// The backend's calls for registrations and connections.

#include <ZenopLib/Models/UserOnFile/ZNLUofRegistration.h>
#include <ZenopLib/Wallet/Networking/JSONBodyRequest.h>

namespace zenop {

struct ZNLCreateUofRegistrationHTTPRequest : JSONBodyRequest<ZNLUofRegistrationRequest> {
    explicit ZNLCreateUofRegistrationHTTPRequest(Body body);
};

struct ZNLCancelUofRegistrationHTTPRequest : JSONRequest {
    explicit ZNLCancelUofRegistrationHTTPRequest(Uuid orderUuid);

    const Uuid orderUuid;
};

/// The long poll for the merchant's decision. `appState` is what the device knows so far.
struct ZNLMonitorUofRegistrationHTTPRequest : JSONRequest {
    ZNLMonitorUofRegistrationHTTPRequest(ZNLUofConnectionRegistrationState appState, Uuid uofConnectionUuid);

    std::optional<QueryItems> queryItems() const override;

    const ZNLUofConnectionRegistrationState appState;
    const Uuid uofConnectionUuid;
};

struct ZNLFindUofConnectionsHTTPRequest final : JSONRequest {
    ZNLFindUofConnectionsHTTPRequest();
};

struct ZNLUpdateUofConnectionsHTTPRequest : JSONBodyRequest<ZNLUofConnectionUpdateRequest> {
    ZNLUpdateUofConnectionsHTTPRequest(Body body, Uuid connectionUuid);

    const Uuid connectionUuid;
};

struct ZNLCancelUofConnectionHTTPRequest : JSONRequest {
    explicit ZNLCancelUofConnectionHTTPRequest(Uuid connectionUuid);

    const Uuid connectionUuid;
};

}  // namespace zenop
