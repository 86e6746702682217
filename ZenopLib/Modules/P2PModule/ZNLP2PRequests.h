/*
 * Gives each P2P backend call a type of its own, whose constructor takes what varies and leaves
 * the verb and path to the implementation. Calls with a body build on JSONBodyRequest and the
 * settings calls on JSONRequest. ZNLP2PWebService creates one per operation and hands it to the
 * backend service.
 */
#pragma once

// The backend's calls for transfers between customers and for their settings.

#include <ZenopLib/Modules/P2PModule/ZNLP2PModels.h>
#include <ZenopLib/Wallet/Networking/JSONBodyRequest.h>

namespace zenop {

struct ZNLSendMoneyP2PHTTPRequest final : JSONBodyRequest<ZNLP2PSendMoneyRequest> {
    explicit ZNLSendMoneyP2PHTTPRequest(Body body);
};

struct ZNLRequestMoneyP2PHTTPRequest final : JSONBodyRequest<ZNLP2PRequestMoneyRequest> {
    explicit ZNLRequestMoneyP2PHTTPRequest(Body body);
};

struct ZNLRequestMoneyGroupP2PHTTPRequest final : JSONBodyRequest<ZNLP2PGroupRequestMoneyRequest> {
    explicit ZNLRequestMoneyGroupP2PHTTPRequest(Body body);
};

// The order is passed beside the body, because the body has no field for it.
struct ZNLAcceptMoneyP2PHTTPRequest final : JSONBodyRequest<ZNLP2PAcceptRequestMoneyRequest> {
    ZNLAcceptMoneyP2PHTTPRequest(Body body, Uuid orderUuid);

    const Uuid orderUuid;
};

// One type serves all the status actions; which one is meant is decided by the state in the body,
// not by the path.
struct ZNLUpdateP2PStatusHTTPRequest final : JSONBodyRequest<ZNLP2PUpdateStatusRequest> {
    ZNLUpdateP2PStatusHTTPRequest(Body body, Uuid orderUuid);

    const Uuid orderUuid;
};

struct ZNLGetP2PSettingsHTTPRequest final : JSONRequest {
    ZNLGetP2PSettingsHTTPRequest();
};

/// The settings travel in the query, each as "true" or "false".
struct ZNLSetP2PSettingsHTTPRequest final : JSONRequest {
    ZNLSetP2PSettingsHTTPRequest(bool isDefaultReceivingAccount, bool isP2PEnabled);

    // Computed from the two flags below at each call.
    std::optional<QueryItems> queryItems() const override;

    const bool isDefaultReceivingAccount;
    const bool isP2PEnabled;
};

}  // namespace zenop
