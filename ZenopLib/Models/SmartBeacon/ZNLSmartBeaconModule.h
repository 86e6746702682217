#pragma once

#include <Platform/Core/Json/Model.h>
#include <ZenopLib/Commons/Prelude.h>
#include <ZenopLib/Models/Payment/ZNLPaymentEnumerations.h>

namespace zenop {

/// One beacon service that the phone scans for.
struct ZNLSmartbeaconInfo {
    /// The signal strength, in dBm and rounded like an amount, from which a beacon counts as close.
    Decimal rssiThreshold;
    Uuid smartbeaconUuid;
    ZNLPaymentMethod supportedPaymentMethod{};
};
void describe(Fields& fields, ZNLSmartbeaconInfo& info);

/// The remote configuration's section on checkout beacons.
struct ZNLSmartBeaconModule {
    std::optional<std::vector<ZNLSmartbeaconInfo>> smartbeaconInfoList;
};
void describe(Fields& fields, ZNLSmartBeaconModule& section);

}  // namespace zenop
