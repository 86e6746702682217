#include <ZenopLib/Models/Payment/ZNLPairing.h>

#include <Platform/Core/Json/Coding.h>
#include <Platform/Core/Text/Format.h>

namespace zenop {

const WireNames& wireNames(ZNLPairingState) {
    using enum ZNLPairingState;
    static const WireNames names(
        "ZNLPairingState",
        {{cancelled, "CANCELLED"}, {expired, "EXPIRED"}, {initiated, "INITIATED"}, {paired, "PAIRED"}});
    return names;
}

void describe(Fields& fields, ZNLCreatePairingRequest& request) {
    fields.type("ZNLCreatePairingRequest");
    fields.required("beaconUuid", request.beaconUuid);
    fields.defaulted("lastBeaconSignal", request.lastBeaconSignal);
    fields.required("major", request.major);
    fields.required("minor", request.minor);
    fields.optional("beaconSignalTimestamps", request.beaconSignalTimestamps);
    fields.optional("beaconSignalValues", request.beaconSignalValues);
    fields.optional("challenge", request.challenge);
    fields.optional("preConfirmation", request.preConfirmation);
    fields.optional("response", request.response);
    fields.optional("trigger", request.trigger);
}

void describe(Fields& fields, ZNLCreatePairingResponse& pairing) {
    fields.type("ZNLCreatePairingResponse");
    fields.required("pairingState", pairing.pairingState);
    fields.required("pairingUuid", pairing.pairingUuid);
    fields.optional("beaconUuid", pairing.beaconUuid);
    fields.optional("branchName", pairing.branchName);
    fields.optional("merchantLogoUuid", pairing.merchantLogoUuid);
    fields.optional("merchantLoyalties", pairing.merchantLoyalties);
    fields.optional("merchantName", pairing.merchantName);
    fields.optional("merchantUuid", pairing.merchantUuid);
    fields.optional("orderUuid", pairing.orderUuid);
    fields.optional("terminalUuid", pairing.terminalUuid);
}

void describe(Fields& fields, ZNLMonitorPairingResponse& response) {
    fields.type("ZNLMonitorPairingResponse");
    fields.defaulted("pollingInterval", response.pollingInterval);
    fields.optional("initiatePayment", response.initiatePayment);
}

ZNLMonitorPairingHTTPRequest::ZNLMonitorPairingHTTPRequest(ZNLPaymentInformationResponseState appState,
                                                           bool bnplEligible, Uuid pairingUuid)
    : JSONRequest(RestMethodGet, "/smartphone/activenotificationservice/v16/monitorPairing"),
      appState(appState),
      bnplEligible(bnplEligible),
      pairingUuid(pairingUuid) {}

std::optional<QueryItems> ZNLMonitorPairingHTTPRequest::queryItems() const {
    return QueryItems{
        {"appState", textOf(appState)},
        {"bnplEligible", bnplEligible ? "true" : "false"},
        {"pairingUuid", pairingUuid.toString()},
    };
}

}  // namespace zenop
