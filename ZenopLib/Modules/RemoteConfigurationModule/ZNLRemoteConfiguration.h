#pragma once

#include <Platform/Core/Json/Model.h>
#include <ZenopLib/Commons/Prelude.h>
#include <ZenopLib/Models/SmartBeacon/ZNLSmartBeaconModule.h>
#include <ZenopLib/Modules/RemoteConfigurationModule/ZNLExperiment.h>
#include <ZenopLib/Modules/RemoteConfigurationModule/ZNLQrScannerModule.h>

namespace zenop {

/// The configuration as the library keeps it. Its JSON is the form of the stored file, whose keys and dates differ from
/// the backend's.
struct ZNLRemoteConfiguration {
    std::optional<ZNLExperimentsModule> experimentsModule;
    std::optional<ZNLQrScannerModule> qrScannerModule;
    std::optional<ZNLSmartBeaconModule> smartBeaconModule;
    /// When it was asked for, by the device's clock.
    Date updateDate;

    static Result<ZNLRemoteConfiguration> remoteConfigurationFromJSONData(ByteView data);
    Bytes encodeToJSON() const;
};
void describe(Fields& fields, ZNLRemoteConfiguration& configuration);

}  // namespace zenop
