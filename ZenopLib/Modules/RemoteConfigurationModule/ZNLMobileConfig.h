/*
 * Pairs the POST request for the remote configuration with the shape of its answer. The request
 * carries the device characteristics as its JSON body.
 */
#pragma once

// The call that fetches the remote configuration.

#include <Platform/Core/Json/Model.h>
#include <ZenopLib/Commons/Prelude.h>
#include <ZenopLib/Models/SmartBeacon/ZNLSmartBeaconModule.h>
#include <ZenopLib/Modules/RemoteConfigurationModule/ZNLExperiment.h>
#include <ZenopLib/Modules/RemoteConfigurationModule/ZNLQrScannerModule.h>
#include <ZenopLib/Wallet/Networking/JSONBodyRequest.h>

namespace zenop {

struct ZNLMobileDeviceCharacteristics {
    std::optional<std::string> deviceCharacteristic;
};
void describe(Fields& fields, ZNLMobileDeviceCharacteristics& device);

struct ZNLGetMobileConfigHTTPRequest : JSONBodyRequest<ZNLMobileDeviceCharacteristics> {
    explicit ZNLGetMobileConfigHTTPRequest(Body body)
        : JSONBodyRequest(RestMethodPost, "/smartphone/service/v22/mobile/config", std::move(body)) {}
};

// ZNLRemoteConfigurationDefaultService moves these sections into a new ZNLRemoteConfiguration.
// Nothing is merged with the previous one, so a section missing here is missing afterwards too.
struct ZNLMobileConfigResponse {
    std::optional<ZNLExperimentsModule> experimentsModule;
    std::optional<ZNLQrScannerModule> qrScannerModule;
    std::optional<ZNLSmartBeaconModule> smartBeaconModule;
};
void describe(Fields& fields, ZNLMobileConfigResponse& response);

}  // namespace zenop
