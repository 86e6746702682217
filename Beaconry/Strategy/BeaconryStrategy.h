#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include <Beaconry/Records/BLEDeviceTable.h>
#include <Beaconry/Strategy/BeaconryContext.h>
#include <Platform/Core/Queues/Queue.h>
#include <Platform/Core/Utilities/Locked.h>

namespace beaconry {

/// What the strategy finds, told on the processing queue.
class BeaconryStrategyDelegate {
public:
    virtual ~BeaconryStrategyDelegate() = default;

    virtual void didDetectCloseProximityToBeacon(const std::shared_ptr<BLEBeaconEntry>& beacon) = 0;
    virtual void setBeaconForPairing(const std::shared_ptr<BLEBeaconEntry>& beacon) = 0;
    virtual void didDetectBeacon(const std::shared_ptr<BLEBeaconEntry>& beacon, float rssi, bool shouldPair) = 0;
    virtual void didFeedFilterWithSignalStrength(double signalStrength,
                                                 const std::shared_ptr<BLEBeaconEntry>& beacon) = 0;
    virtual void didDesignateBeaconForManualPairing(const std::shared_ptr<BLEBeaconEntry>& beacon,
                                                    std::uint64_t nofCandidates, double stdDev, double avg,
                                                    double barrier) = 0;
};

/// Decides from the signal of every beacon which one the phone is held against. This base decides nothing.
class BeaconryStrategy {
public:
    /// The table is the manager's own, not a copy.
    BeaconryStrategy(platform::Queue processingQueue, std::shared_ptr<BLEDeviceTable> devices);
    virtual ~BeaconryStrategy() = default;

    /// Called for every accepted advertisement, on the processing queue, under the table's lock.
    virtual void processRssiValue(float rssi, const std::shared_ptr<BLEBeaconEntry>& device);
    virtual void startScanning();
    virtual void stopScanning();
    /// The latest decision, or null.
    virtual std::shared_ptr<BeaconryContext> pairingContext() const;

    std::shared_ptr<BeaconryStrategyDelegate> pairingStrategyDelegate() const { return delegate_.get().lock(); }
    void setPairingStrategyDelegate(std::weak_ptr<BeaconryStrategyDelegate> delegate) {
        delegate_.set(std::move(delegate));
    }

    /// Service UUID text to the delta threshold in dB, twins included.
    std::map<std::string, double> beaconDeltaThresholds() const { return beaconDeltaThresholds_.get(); }
    void setBeaconDeltaThresholds(std::map<std::string, double> thresholds) {
        beaconDeltaThresholds_.set(std::move(thresholds));
    }

    const platform::Queue& bleProcessingQueue() const { return bleProcessingQueue_; }
    const std::shared_ptr<BLEDeviceTable>& devices() const { return devices_; }

private:
    const platform::Queue bleProcessingQueue_;
    const std::shared_ptr<BLEDeviceTable> devices_;
    platform::Locked<std::weak_ptr<BeaconryStrategyDelegate>> delegate_;
    platform::Locked<std::map<std::string, double>> beaconDeltaThresholds_;
};

}  // namespace beaconry
