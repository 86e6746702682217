#pragma once

#include <Platform/Core/Json/Model.h>
#include <ZenopLib/Commons/Prelude.h>
#include <ZenopLib/Models/SmartBeacon/ZNLSmartBeaconModule.h>
#include <ZenopLib/Modules/RemoteConfigurationModule/ZNLExperiment.h>
#include <ZenopLib/Modules/RemoteConfigurationModule/ZNLQrScannerModule.h>

namespace zenop {

/// The configuration as the library keeps it. Its JSON is the form of the stored file, whose keys and dates differ from
/// the backend's. A host may derive from it; the store writes the file with `encodeToJSON()`.
class ZNLRemoteConfiguration {
public:
    /// For decoding, which fills the fields.
    ZNLRemoteConfiguration() = default;
    ZNLRemoteConfiguration(std::optional<ZNLExperimentsModule> experimentsModule,
                           std::optional<ZNLQrScannerModule> qrScannerModule,
                           std::optional<ZNLSmartBeaconModule> smartBeaconModule, Date updateDate);
    ZNLRemoteConfiguration(const ZNLRemoteConfiguration&) = default;
    ZNLRemoteConfiguration(ZNLRemoteConfiguration&&) = default;
    ZNLRemoteConfiguration& operator=(const ZNLRemoteConfiguration&) = default;
    ZNLRemoteConfiguration& operator=(ZNLRemoteConfiguration&&) = default;
    virtual ~ZNLRemoteConfiguration() = default;

    static Result<ZNLRemoteConfiguration> remoteConfigurationFromJSONData(ByteView data);
    /// The compact text of `encode()`.
    virtual Bytes encodeToJSON() const;
    /// The stored form as a value.
    virtual Value encode() const;

    std::optional<ZNLExperimentsModule> experimentsModule;
    std::optional<ZNLQrScannerModule> qrScannerModule;
    std::optional<ZNLSmartBeaconModule> smartBeaconModule;
    /// When it was asked for, by the device's clock.
    Date updateDate;
};
void describe(Fields& fields, ZNLRemoteConfiguration& configuration);

}  // namespace zenop
