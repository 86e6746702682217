#pragma once

#include <atomic>

#include <Platform/Core/Time/Date.h>
#include <ZenopLib/Commons/Prelude.h>

namespace zenop {

/// The backend's clock, as last told by the "Date" field of an answer; until then the device's. Any thread.
class ServerTimeSyncManager {
public:
    static ServerTimeSyncManager& shared();

    Date serverTime() const;

    /// Takes `serverTime` as the backend's time at this moment.
    void updateDeviceTimeOffset(Date serverTime);

    /// How far the device is ahead of the backend.
    Seconds deviceTimeOffset() const { return deviceTimeOffset_; }
    void setDeviceTimeOffset(Seconds offset) { deviceTimeOffset_ = offset; }

private:
    ServerTimeSyncManager() = default;

    std::atomic<Seconds> deviceTimeOffset_{Seconds::zero()};
};

}  // namespace zenop
