#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace beaconry {

class BLEBeaconEntry;

/// What the manager tells the host's side about the beacons around, always on the main queue. The manager holds its
/// delegate weakly.
class BLEScanningManagerDelegate {
public:
    virtual ~BLEScanningManagerDelegate() = default;

    /// The phone is held against a beacon, which has just become the one available for pairing.
    virtual void didDetectCloseProximity() = 0;

    /// On every tick, for every beacon, with the value fed to its filter (-200.0 without a recent sample).
    virtual void didFeedFilterWithSignalStrength(double /*signalStrength*/,
                                                 const std::shared_ptr<BLEBeaconEntry>& /*beacon*/) {}

    /// On every tick, for every beacon whose filter gave an estimate.
    virtual void didDetectBeacon(const std::shared_ptr<BLEBeaconEntry>& /*beacon*/, const std::string& /*service*/,
                                 float /*rssi*/, bool /*availableForPairing*/) {}

    /// After every availability evaluation; `barrier` only for a single candidate, else 0.0.
    virtual void didDesignateBeaconForManualPairing(const std::shared_ptr<BLEBeaconEntry>& /*beacon*/,
                                                    std::uint64_t /*nofCandidates*/, double /*stdDev*/, double /*avg*/,
                                                    double /*barrier*/) {}

    /// The beacon fell silent and left the device table.
    virtual void didRemoveBeacon(const std::shared_ptr<BLEBeaconEntry>& /*beacon*/) {}
};

}  // namespace beaconry
