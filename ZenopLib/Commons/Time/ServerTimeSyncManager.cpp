/*
 * Stores only how far the device's clock is ahead of the backend's, and subtracts that from the
 * device's present time to tell the backend's.
 */
#include <ZenopLib/Commons/Time/ServerTimeSyncManager.h>

#include <Platform/Core/Queues/Clock.h>

namespace zenop {

ServerTimeSyncManager& ServerTimeSyncManager::shared() {
    static ServerTimeSyncManager manager;
    return manager;
}

Date ServerTimeSyncManager::serverTime() const {
    return Clock::now() - deviceTimeOffset();
}

void ServerTimeSyncManager::updateDeviceTimeOffset(Date serverTime) {
    setDeviceTimeOffset(Clock::now() - serverTime);
}

}  // namespace zenop
