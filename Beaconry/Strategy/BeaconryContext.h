#pragma once

#include <cstdint>
#include <memory>

#include <Beaconry/Records/BLEDeviceTable.h>
#include <Platform/Core/Values/Value.h>

namespace beaconry {

/// A snapshot of one decision of the strategy: which beacon to pair with, or why none.
class BeaconryContext {
public:
    /// Copies the table; the entries themselves are shared.
    static std::shared_ptr<BeaconryContext> createWithTimestamp(double timestamp, std::int64_t timeToLiveMilliseconds,
                                                                const BLEDevices& devices,
                                                                std::shared_ptr<BLEBeaconEntry> beaconToPair,
                                                                std::int64_t noBeaconReason);

    BeaconryContext(double timestamp, std::int64_t timeToLive, BLEDevices devices,
                    std::shared_ptr<BLEBeaconEntry> beaconToPair, std::int64_t noBeaconReason);

    double timestamp() const { return timestamp_; }
    const std::shared_ptr<BLEBeaconEntry>& beaconToPair() const { return beaconToPair_; }
    /// 7 when a beacon was chosen; 10 ambiguous, 11 none in range, 12 none strong enough.
    std::int64_t noBeaconReason() const { return noBeaconReason_; }
    const BLEDevices& devices() const { return devices_; }
    std::int64_t timeToLive() const { return timeToLive_; }

    bool isAlive(double now) const;
    platform::Dictionary debugInfoState() const;

private:
    const double timestamp_;
    const std::int64_t timeToLive_;
    const BLEDevices devices_;
    const std::shared_ptr<BLEBeaconEntry> beaconToPair_;
    const std::int64_t noBeaconReason_;
};

}  // namespace beaconry
