#pragma once

#include <memory>

#include <Platform/Core/Files/Files.h>
#include <Platform/Core/Utilities/Locked.h>
#include <ZenopLib/Modules/RemoteConfigurationModule/ZNLRemoteConfiguration.h>

namespace zenop {

/// Keeps the remote configuration in memory and in a file. Trouble with the file is only logged. Any thread may read;
/// one at a time may write.
class ZNLRemoteConfigurationStore {
public:
    explicit ZNLRemoteConfigurationStore(Path filePath) : filePath_(std::move(filePath)) {}

    const Path& filePath() const { return filePath_; }

    /// Null when there is none. Until there is one in memory, every call tries the file.
    std::shared_ptr<const ZNLRemoteConfiguration> remoteConfiguration() const;

    /// It is the current one from now on, even if the file cannot be written. The file holds its `encodeToJSON()`.
    void setRemoteConfiguration(std::shared_ptr<const ZNLRemoteConfiguration> configuration);

    /// By the device's clock, so it may be negative. Without a configuration it is the largest there is.
    Seconds remoteConfigurationAge() const;

private:
    const Path filePath_;
    mutable Locked<std::shared_ptr<const ZNLRemoteConfiguration>> current_;
};

}  // namespace zenop
