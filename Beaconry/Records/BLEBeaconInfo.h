#pragma once

#include <cstdint>
#include <string>

namespace beaconry {

/// One configured beacon service, as the host's configuration gives it.
struct BLEBeaconInfo {
    /// The 128-bit service UUID as text; the key under which the info is configured.
    std::string uuid;
    /// Copied into every entry of the service and never read here.
    std::uint64_t supportedPaymentMethod = 2;
    /// The close-proximity level in dBm, and the base of the availability barrier.
    double thresholdDbm = -60.0;
    /// Added to the threshold to form the availability barrier.
    double deltaThresholdDb = -20.0;

    BLEBeaconInfo(std::string uuid, double thresholdDbm, double deltaThresholdDb, std::uint64_t paymentMethod);
    BLEBeaconInfo(std::string uuid, double thresholdDbm, double deltaThresholdDb);
    explicit BLEBeaconInfo(std::string uuid);

    std::string debugDescription() const;
};

}  // namespace beaconry
