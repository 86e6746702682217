/*
 * Supplies the neutral base of a strategy: it keeps the queue and the shared device table, and its
 * scanning calls only write a trace line. A subclass that overrides them does the real work.
 */
#include <Beaconry/Strategy/BeaconryStrategy.h>

#include <Beaconry/Records/BLEBeaconEntry.h>
#include <Beaconry/Timeline/BLELoggerInterface.h>

namespace beaconry {

BeaconryStrategy::BeaconryStrategy(platform::Queue processingQueue, std::shared_ptr<BLEDeviceTable> devices)
    : bleProcessingQueue_(std::move(processingQueue)), devices_(std::move(devices)) {}

void BeaconryStrategy::processRssiValue(float rssi, const std::shared_ptr<BLEBeaconEntry>& device) {
    // A null device is allowed and is logged as nil.
    bleLog(8, "BeaconryStrategy: processRssiValue:{:f} forDevice:{}", rssi,
           device ? device->identifier().toString() : "nil");
}

void BeaconryStrategy::startScanning() {
    bleLog(8, "BeaconryStrategy: startScanning");
}

void BeaconryStrategy::stopScanning() {
    bleLog(8, "BeaconryStrategy: stopScanning");
}

std::shared_ptr<BeaconryContext> BeaconryStrategy::pairingContext() const {
    // Null tells the caller that no decision exists.
    return nullptr;
}

}  // namespace beaconry
