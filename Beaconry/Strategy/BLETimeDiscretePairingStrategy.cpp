/*
 * Runs a repeating tick that turns collected samples into pairing decisions. Samples only gather
 * in each beacon's bin until feedFilters empties the bins into the filters and lets the
 * classifiers report a sudden approach. Every fourth tick evaluateAvailability compares the
 * resulting estimates and looks for one clear winner. Both publish their result in
 * pairingContext_, where a close approach holds its place for a second. mutex_ guards the
 * scheduling state, while the device table's own lock guards filters, bins and classifiers.
 */
#include <Beaconry/Strategy/BLETimeDiscretePairingStrategy.h>

#include <vector>

#include <Beaconry/Records/BLEBeaconEntry.h>
#include <Beaconry/Timeline/BLELoggerInterface.h>

namespace beaconry {
namespace {

constexpr std::int32_t tickMilliseconds = 62;
// Added to the classifier's threshold when the service has no delta of its own: a threshold of -40
// gives a barrier of -60.
constexpr double defaultDeltaThreshold = -20.0;
// In dB: -50 against -61 is a clear lead, -50 against -60 is ambiguous.
constexpr double requiredLead = 11.0;
// In seconds, counted from the filter's last value.
constexpr double candidateFreshness = 4.0;

}  // namespace

BLETimeDiscretePairingStrategy::BLETimeDiscretePairingStrategy(platform::Queue processingQueue,
                                                               std::shared_ptr<BLEDeviceTable> devices)
    : BeaconryStrategy(std::move(processingQueue), std::move(devices)) {
    bleLog(8, "BLETimeDiscretePairingStrategy: initWithProcessingQueue:devices:");
}

BLETimeDiscretePairingStrategy::~BLETimeDiscretePairingStrategy() {
    BLETimeline::cancelEvent(beaconStatusUpdateEvent_);
    bleLog(8, "BLETimeDiscretePairingStrategy: dealloc");
}

void BLETimeDiscretePairingStrategy::processRssiValue(float rssi, const std::shared_ptr<BLEBeaconEntry>& device) {
    // Takes no lock itself, since the caller already holds the table's lock.
    if (device) device->signalBin().insertRssiValue(rssi);
}

void BLETimeDiscretePairingStrategy::startScanning() {
    const std::lock_guard lock(mutex_);
    if (isScanning_) return;
    // Cancels any event left over; the nested locking here is why mutex_ is recursive.
    stopScanning();
    isScanning_ = true;
    scheduleTick();
}

void BLETimeDiscretePairingStrategy::stopScanning() {
    const std::lock_guard lock(mutex_);
    BLETimeline::cancelEvent(std::exchange(beaconStatusUpdateEvent_, nullptr));
    isScanning_ = false;
}

bool BLETimeDiscretePairingStrategy::isScanning() const {
    const std::lock_guard lock(mutex_);
    return isScanning_;
}

void BLETimeDiscretePairingStrategy::scheduleTick() {
    const std::lock_guard lock(mutex_);
    BLETimeline::cancelEvent(beaconStatusUpdateEvent_);
    // The block holds the strategy weakly, so a pending tick does not keep it alive. This needs a
    // strategy owned by a shared_ptr; otherwise the weak pointer is empty and the tick does
    // nothing.
    beaconStatusUpdateEvent_ = BLETimeline::scheduleEvent("beaconStatusUpdateTick", tickMilliseconds,
                                                          bleProcessingQueue(), [weak = weak_from_this()] {
                                                              if (const auto strategy = weak.lock())
                                                                  strategy->beaconStatusUpdateTick();
                                                          });
}

void BLETimeDiscretePairingStrategy::beaconStatusUpdateTick() {
    {
        const std::lock_guard lock(mutex_);
        // Cancelling cannot call back a block already posted to the queue, so a tick that arrives
        // after the stop ends here.
        if (!isScanning_) return;
        // The next tick is set before the work, so the length of the work does not delay its
        // scheduling. The lock is released before the delegate is called.
        scheduleTick();
    }
    beaconProximityTimerCtr_ = (beaconProximityTimerCtr_ + 1) % 4;
    // Comes first so that the evaluation sees the estimates of this very tick.
    feedFilters();
    if (beaconProximityTimerCtr_ == 0) evaluateAvailability();
}

void BLETimeDiscretePairingStrategy::feedFilters() {
    const auto delegate = pairingStrategyDelegate();
    const auto& table = *devices();
    const std::lock_guard lock(table.mutex);
    std::shared_ptr<BLEBeaconEntry> closest;
    for (const auto& [identifier, entry] : table.devices) {
        BLERSSIFilter* filter = entry->filter();
        if (!filter) continue;
        BLESignalBin& bin = entry->signalBin();
        double value = bin.searchForRecentValidRssiValue();
        if (value == noSample) {
            // A beacon with more samples than the history holds has gone silent after a long run,
            // so its estimate starts afresh. One with fewer keeps its filter, and the -200.0 fed
            // below drags the estimate down.
            if (bin.age() > bin.historySize()) filter->reset();
            value = noEstimate;
        }
        // Must follow the search above, which also looks at the current samples.
        bin.clear();
        if (delegate) delegate->didFeedFilterWithSignalStrength(value, entry);
        const float filtered = filter->filterValue(value);
        if (filtered > noEstimate && filter->lastUpdate() >= 0) {
            // Runs for every beacon with an estimate, not just the strongest, because a classifier
            // keeps state from value to value.
            const bool trigger = entry->classifier() && entry->classifier()->classify(filtered);
            if (delegate) delegate->didDetectBeacon(entry, filtered, trigger);
            if (trigger && (!closest || filter->currentRSSI() > closest->filter()->currentRSSI())) closest = entry;
        }
    }
    if (!closest) return;
    // Lives for 1000 ms, so the evaluations in that time leave it in place. It is set before the
    // delegate is told, so the delegate can already read it.
    pairingContext_.set(
        BeaconryContext::createWithTimestamp(BLETimeline::currentTime(), 1000, table.devices, closest, 7));
    if (delegate) delegate->didDetectCloseProximityToBeacon(closest);
}

void BLETimeDiscretePairingStrategy::evaluateAvailability() {
    const auto delegate = pairingStrategyDelegate();
    const auto deltas = beaconDeltaThresholds();
    const auto barrierOf = [&](const BLEBeaconEntry& entry) {
        const auto delta = deltas.find(entry.serviceUUID());
        return static_cast<double>(entry.classifier() ? entry.classifier()->threshold() : 0.0F) +
               (delta == deltas.end() ? defaultDeltaThreshold : delta->second);
    };

    std::shared_ptr<BLEBeaconEntry> chosen;
    {
        const auto& table = *devices();
        const std::lock_guard lock(table.mutex);
        const double now = BLETimeline::currentTime();

        std::uint64_t count = 0;
        std::shared_ptr<BLEBeaconEntry> best;
        std::shared_ptr<BLEBeaconEntry> runnerUp;
        for (const auto& [identifier, entry] : table.devices) {
            const BLERSSIFilter* filter = entry->filter();
            if (!filter || now - filter->lastUpdate() >= candidateFreshness) continue;
            const double estimate = filter->currentRSSI();
            // Also drops a beacon whose filter was reset and fed -200.0, although its last update
            // is recent.
            if (!(estimate < 0.0 && estimate > noEstimate)) continue;
            ++count;
            if (!best || estimate > best->filter()->currentRSSI()) {
                // The former best moves down to second place: after -70, -50 and -60 the best is
                // -50 and the runner-up -60.
                runnerUp = std::exchange(best, entry);
            } else if (!runnerUp || estimate > runnerUp->filter()->currentRSSI()) {
                runnerUp = entry;
            }
        }

        // Stands unless a case below changes it, so it also covers a strongest beacon that fails
        // its barrier.
        std::int64_t reason = 12;
        double barrier = 0.0;
        if (count == 0) {
            reason = table.devices.empty() ? 11 : 12;
        } else if (count == 1) {
            barrier = barrierOf(*best);
            if (best->filter()->currentRSSI() > barrier) {
                chosen = best;
                reason = 7;
            }
        } else if (best->filter()->currentRSSI() >= runnerUp->filter()->currentRSSI() + requiredLead) {
            if (best->filter()->currentRSSI() >= barrierOf(*best)) {
                chosen = best;
                reason = 7;
            }
        } else {
            reason = 10;
        }

        const auto current = pairingContext_.get();
        // A lifetime of 0 lets the next evaluation replace this context, while a recent close
        // approach is kept.
        if (!current || !current->isAlive(now)) {
            pairingContext_.set(BeaconryContext::createWithTimestamp(now, 0, table.devices, chosen, reason));
        }
        if (delegate) delegate->didDesignateBeaconForManualPairing(chosen, count, 0.0, 0.0, count == 1 ? barrier : 0.0);
    }
    // Told after the table's lock is released, and with null when no beacon qualifies; the shared
    // pointer keeps the entry alive.
    if (delegate) delegate->setBeaconForPairing(chosen);
}

}  // namespace beaconry
