/*
 * Serves the configuration from memory, fills the memory from the file when it is empty, and
 * writes each new configuration through to the file.
 */
#include <ZenopLib/Modules/RemoteConfigurationModule/ZNLRemoteConfigurationStore.h>

#include <Platform/Core/Queues/Clock.h>
#include <ZenopLib/Commons/Logging/Log.h>

namespace zenop {

std::shared_ptr<const ZNLRemoteConfiguration> ZNLRemoteConfigurationStore::remoteConfiguration() const {
    if (auto current = current_.get()) return current;

    const auto contents = readFile(filePath_);
    if (!contents) return nullptr;
    auto stored = ZNLRemoteConfiguration::remoteConfigurationFromJSONData(*contents);
    if (!stored) {
        ZNL_LOG(debug, generic, "No persisted configuration found at path {}.", filePath_.string());
        return nullptr;
    }
    // If two threads read the file at once, the first to get here sets the object and the second
    // returns that same one.
    return current_.with([&](auto& current) {
        // One that was set while the file was being read is newer.
        if (!current) current = std::make_shared<const ZNLRemoteConfiguration>(std::move(*stored));
        return current;
    });
}

void ZNLRemoteConfigurationStore::setRemoteConfiguration(std::shared_ptr<const ZNLRemoteConfiguration> configuration) {
    // Must come before the move below, which leaves `configuration` null. The pointer passed in
    // must not be null either, as it is dereferenced here.
    const Bytes contents = configuration->encodeToJSON();
    current_.set(std::move(configuration));
    if (!writeFileAtomically(filePath_, contents)) {
        ZNL_LOG(error, generic, "Failed to archive remote configuration to path {}.", filePath_.string());
    }
}

Seconds ZNLRemoteConfigurationStore::remoteConfigurationAge() const {
    const auto configuration = remoteConfiguration();
    return configuration ? Clock::now() - configuration->updateDate : Seconds::max();
}

}  // namespace zenop
