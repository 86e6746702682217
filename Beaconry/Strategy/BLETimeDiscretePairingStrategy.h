#pragma once

#include <cstdint>
#include <memory>
#include <mutex>

#include <Beaconry/Strategy/BeaconryStrategy.h>
#include <Beaconry/Timeline/BLETimeline.h>

namespace beaconry {

/// The strategy the manager uses. On a tick of 62 ms it turns each beacon's samples into one filtered value and asks
/// its classifier about close proximity; every fourth tick it looks for a beacon that is clearly the strongest and
/// strong enough. Ticks run on the processing queue; starting and stopping may come from any thread.
class BLETimeDiscretePairingStrategy final : public BeaconryStrategy,
                                             public std::enable_shared_from_this<BLETimeDiscretePairingStrategy> {
public:
    BLETimeDiscretePairingStrategy(platform::Queue processingQueue, std::shared_ptr<BLEDeviceTable> devices);
    ~BLETimeDiscretePairingStrategy() override;

    void processRssiValue(float rssi, const std::shared_ptr<BLEBeaconEntry>& device) override;
    void startScanning() override;
    void stopScanning() override;
    std::shared_ptr<BeaconryContext> pairingContext() const override { return pairingContext_.get(); }

    bool isScanning() const;

private:
    /// The work of one tick, on the processing queue.
    void beaconStatusUpdateTick();
    void scheduleTick();
    void feedFilters();
    void evaluateAvailability();

    mutable std::recursive_mutex mutex_;
    bool isScanning_ = false;
    std::shared_ptr<BLETimelineEvent> beaconStatusUpdateEvent_;
    /// Only the ticks touch it, one at a time.
    std::uint32_t beaconProximityTimerCtr_ = 0;
    platform::Locked<std::shared_ptr<BeaconryContext>> pairingContext_;
};

}  // namespace beaconry
