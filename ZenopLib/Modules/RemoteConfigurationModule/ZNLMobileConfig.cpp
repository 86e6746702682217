/*
 * Describes the JSON of the mobile configuration call: the device value that is sent and the three
 * sections that come back.
 */
#include <ZenopLib/Modules/RemoteConfigurationModule/ZNLMobileConfig.h>

#include <Platform/Core/Json/Coding.h>

namespace zenop {

void describe(Fields& fields, ZNLMobileDeviceCharacteristics& device) {
    fields.type("ZNLMobileDeviceCharacteristics");
    fields.ifPresent("deviceCharacteristic", device.deviceCharacteristic);
}

void describe(Fields& fields, ZNLMobileConfigResponse& response) {
    fields.type("ZNLMobileConfigResponse");
    // The answer's section keys are listed in two spellings, with a capital first letter and
    // without.
    fields.optional({"ExperimentsModule", "experimentsModule"}, response.experimentsModule);
    fields.optional({"QrScannerModule", "qrScannerModule"}, response.qrScannerModule);
    fields.optional({"SmartBeaconModule", "smartBeaconModule"}, response.smartBeaconModule);
}

}  // namespace zenop
