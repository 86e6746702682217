#pragma once

// The remote configuration's beacon services, as the beacon library is configured with them. One way only; any
// thread.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <Beaconry/Records/BLEBeaconInfo.h>
#include <ZenopLib/Models/SmartBeacon/ZNLSmartBeaconModule.h>

namespace zenop {

/// The delta threshold of every configured service, in dB.
inline constexpr double ZNLSmartbeaconDeltaThresholdDb = -20.0;

/// One beacon service.
struct ZNLSmartbeaconInfoToBLEBeaconInfoTransformer {
    std::optional<beaconry::BLEBeaconInfo> transformedValue(const ZNLSmartbeaconInfo& info) const;

    /// The beacon library's method: 0 offline only, 1 online only, 2 both.
    std::uint64_t blePaymentMethod(const ZNLSmartbeaconInfo& info) const;
};

/// The whole list, keyed by the upper-case text of each service's UUID; a later service of the same UUID wins.
class ZNLSmartbeaconInfoToBLEBeaconInfoListTransformer {
public:
    explicit ZNLSmartbeaconInfoToBLEBeaconInfoListTransformer(ZNLSmartbeaconInfoToBLEBeaconInfoTransformer transformer)
        : itemTransformer_(transformer) {}

    /// Nothing without a list.
    std::optional<std::map<std::string, beaconry::BLEBeaconInfo>> transformedValue(
        const std::optional<std::vector<ZNLSmartbeaconInfo>>& infos) const;

    const ZNLSmartbeaconInfoToBLEBeaconInfoTransformer& itemTransformer() const { return itemTransformer_; }

private:
    ZNLSmartbeaconInfoToBLEBeaconInfoTransformer itemTransformer_;
};

}  // namespace zenop
