/*
 * Builds an entry for one peripheral from its configured service, keeps its advertised fields
 * current and renders it for logs and debug output. Manufacturer data passes through
 * updateFromManufacturerData, whose resulting version decides what the text methods show, such as
 * whether major and minor appear at all.
 */
#include <Beaconry/Records/BLEBeaconEntry.h>

#include <Beaconry/Timeline/BLELoggerInterface.h>

namespace beaconry {
namespace {

// Atomic, so that entries created on different threads still get distinct handles; the first is 0.
std::atomic<std::int64_t> handleCounter = 0;

}  // namespace

BLEBeaconEntry::BLEBeaconEntry(const BLEBeaconInfo& info, std::shared_ptr<platform::Peripheral> peripheral)
    : serviceUUID_(info.uuid),
      cbPeripheral_(std::move(peripheral)),
      filter_(std::make_unique<BLEKalmanRSSIFilter>()),
      classifier_(std::make_unique<BLESlopeRSSIClassifier>(static_cast<float>(info.thresholdDbm))),
      supportedPaymentMethod_(info.supportedPaymentMethod),
      handle_(handleCounter++) {
    bleLog(8, "BLEBeaconEntry init info={}", info.debugDescription());
}

BLEBeaconEntry::~BLEBeaconEntry() {
    bleLog(8, "BLEBeaconEntry dealloc uuid={}", serviceUUID_);
}

// Absent data means version 1, and data that is too short or has another prefix means version 0;
// both leave major, minor and the flag as they were. For example FA FA 01 01 02 00 10 03 gives
// major 0x0102 (258), minor 0x0010 (16) and, as bit 0 of 03 is set, long transaction support.
void BLEBeaconEntry::updateFromManufacturerData(const std::optional<platform::Bytes>& data) {
    if (!data) {
        beaconVersion_ = 1;
    } else if (data->size() >= 8 && (*data)[0] == 0xFA && (*data)[1] == 0xFA && (*data)[2] == 0x01) {
        major_ = static_cast<std::uint32_t>((*data)[3] << 8 | (*data)[4]);
        minor_ = static_cast<std::uint32_t>((*data)[5] << 8 | (*data)[6]);
        supportsLongTransactionID_ = ((*data)[7] & 0x01) != 0;
        // Stored after the numbers, so a reader that sees the 2 finds them already filled in.
        beaconVersion_ = 2;
    } else {
        beaconVersion_ = 0;
    }
}

std::string BLEBeaconEntry::beaconVersionString() const {
    switch (beaconVersion_) {
        case 2: return "2";
        case 1: return "1";
        default: return "?";
    }
}

std::string BLEBeaconEntry::description() const {
    const std::string numbers =
        beaconVersion_ == 2 ? fmt::format(", major: {:04X}, minor: {:04X}", major_.load(), minor_.load()) : "";
    return fmt::format("[Beacon UUID:{}{}, version:{}]", identifier().toString(), numbers, beaconVersionString());
}

platform::Dictionary BLEBeaconEntry::debugInfoState() const {
    platform::Dictionary state{
        {"h", handle_},
        {"identifier", cbPeripheral_ ? cbPeripheral_->identifier().toString() : "nil"},
        {"ma", major_.load()},
        {"mi", minor_.load()},
        {"v", beaconVersionString()},
    };
    if (filter_) state.set("f", filter_->debugInfoState());
    if (classifier_) state.set("c", classifier_->debugInfoState());
    return state;
}

}  // namespace beaconry
