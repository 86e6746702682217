/*
 * Fills the record of a configured beacon service; the shorter constructors delegate to the
 * four-argument one.
 */
#include <Beaconry/Records/BLEBeaconInfo.h>

#include <fmt/format.h>

namespace beaconry {

// Inside the parentheses `uuid` is the parameter, which hides the member of that name.
BLEBeaconInfo::BLEBeaconInfo(std::string uuid, double thresholdDbm, double deltaThresholdDb,
                             std::uint64_t paymentMethod)
    : uuid(std::move(uuid)),
      supportedPaymentMethod(paymentMethod),
      thresholdDbm(thresholdDbm),
      deltaThresholdDb(deltaThresholdDb) {}

BLEBeaconInfo::BLEBeaconInfo(std::string uuid, double thresholdDbm, double deltaThresholdDb)
    : BLEBeaconInfo(std::move(uuid), thresholdDbm, deltaThresholdDb, 2) {}

// These levels put the availability barrier at -60.0 + -20.0 = -80.0 dBm.
BLEBeaconInfo::BLEBeaconInfo(std::string uuid) : BLEBeaconInfo(std::move(uuid), -60.0, -20.0, 2) {}

std::string BLEBeaconInfo::debugDescription() const {
    return fmt::format("BLEBeaconInfo@{}[uuid={}, threshold={:3.1f}, deltaThreshold={:3.1f}, paymentMethod={}]",
                       static_cast<const void*>(this), uuid, thresholdDbm, deltaThresholdDb, supportedPaymentMethod);
}

}  // namespace beaconry
