/*
 * Holds one decision together with the devices known at that moment. Its fields are set once in
 * the constructor and are const, so a context can be handed around while the strategy publishes a
 * newer one.
 */
#include <Beaconry/Strategy/BeaconryContext.h>

#include <Beaconry/Records/BLEBeaconEntry.h>

namespace beaconry {

std::shared_ptr<BeaconryContext> BeaconryContext::createWithTimestamp(double timestamp,
                                                                      std::int64_t timeToLiveMilliseconds,
                                                                      const BLEDevices& devices,
                                                                      std::shared_ptr<BLEBeaconEntry> beaconToPair,
                                                                      std::int64_t noBeaconReason) {
    return std::make_shared<BeaconryContext>(timestamp, timeToLiveMilliseconds, devices, std::move(beaconToPair),
                                             noBeaconReason);
}

BeaconryContext::BeaconryContext(double timestamp, std::int64_t timeToLive, BLEDevices devices,
                                 std::shared_ptr<BLEBeaconEntry> beaconToPair, std::int64_t noBeaconReason)
    : timestamp_(timestamp),
      timeToLive_(timeToLive),
      devices_(std::move(devices)),
      beaconToPair_(std::move(beaconToPair)),
      noBeaconReason_(noBeaconReason) {}

bool BeaconryContext::isAlive(double now) const {
    // With a lifetime of 1000 ms, a context from 100.0 is alive at 100.9 and expired at 101.5. A
    // timeline set back to before the timestamp gives a negative age, which counts as alive.
    return !(now - timestamp_ > static_cast<double>(timeToLive_) * 0.001);
}

platform::Dictionary BeaconryContext::debugInfoState() const {
    platform::List beacons;
    // The entries are shared with the table, so they describe themselves as they are now, not as
    // they were at the decision.
    for (const auto& [identifier, entry] : devices_)
        beacons.emplace_back(entry->debugInfoState());
    return {{"t", static_cast<std::int64_t>(timestamp_ * 1000)}, {"beacons", std::move(beacons)}};
}

}  // namespace beaconry
