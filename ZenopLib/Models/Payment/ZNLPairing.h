#pragma once

// A pairing ties a payment to the customer's phone on the backend.

#include <Platform/Core/Json/Model.h>
#include <ZenopLib/Commons/Prelude.h>
#include <ZenopLib/Models/Payment/ZNLPaymentConfirmation.h>

namespace zenop {

enum class ZNLPairingState {
    cancelled = 0,
    expired = 1,
    initiated = 2,
    paired = 3,
};
const WireNames& wireNames(ZNLPairingState);

/// Asks for a pairing with the checkout whose beacon the phone has authenticated.
struct ZNLCreatePairingRequest {
    /// The beacon's service UUID.
    Uuid beaconUuid;
    std::int64_t lastBeaconSignal = 0;
    std::int64_t major = 0;
    std::int64_t minor = 0;
    std::optional<std::vector<std::int64_t>> beaconSignalTimestamps;
    std::optional<std::vector<std::int64_t>> beaconSignalValues;
    std::optional<std::string> challenge;
    /// A confirmation that was signed in advance.
    std::optional<ZNLPaymentConfirmation> preConfirmation;
    /// The beacon's answer to the challenge.
    std::optional<std::string> response;
    std::optional<std::string> trigger;
};
void describe(Fields& fields, ZNLCreatePairingRequest& request);

struct ZNLCreatePairingResponse {
    ZNLPairingState pairingState{};
    Uuid pairingUuid;
    std::optional<Uuid> beaconUuid;
    std::optional<std::string> branchName;
    std::optional<Uuid> merchantLogoUuid;
    std::optional<std::vector<ZNLMerchantLoyaltyResponse>> merchantLoyalties;
    std::optional<std::string> merchantName;
    std::optional<Uuid> merchantUuid;
    /// Present when the checkout has already created the order.
    std::optional<Uuid> orderUuid;
    std::optional<Uuid> terminalUuid;
};
void describe(Fields& fields, ZNLCreatePairingResponse& pairing);

struct ZNLCreatePairingHTTPRequest : JSONBodyRequest<ZNLCreatePairingRequest> {
    explicit ZNLCreatePairingHTTPRequest(Body body)
        : JSONBodyRequest(RestMethodPost, "/smartphone/service/v22/pairings", std::move(body)) {}
};

/// One answer of the pairing's long poll.
struct ZNLMonitorPairingResponse {
    /// Milliseconds until the next poll.
    std::int64_t pollingInterval = 0;
    std::optional<ZNLPaymentInformationResponse> initiatePayment;
};
void describe(Fields& fields, ZNLMonitorPairingResponse& response);

/// The long poll that follows a paired payment. `appState` is the status that the app knows.
struct ZNLMonitorPairingHTTPRequest : JSONRequest {
    ZNLMonitorPairingHTTPRequest(ZNLPaymentInformationResponseState appState, bool bnplEligible, Uuid pairingUuid);

    std::optional<QueryItems> queryItems() const override;

    const ZNLPaymentInformationResponseState appState;
    const bool bnplEligible;
    const Uuid pairingUuid;
};

}  // namespace zenop
