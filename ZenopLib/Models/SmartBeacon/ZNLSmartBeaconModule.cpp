#include <ZenopLib/Models/SmartBeacon/ZNLSmartBeaconModule.h>

#include <ZenopLib/Commons/Coding/Coding.h>

namespace zenop {

void describe(Fields& fields, ZNLSmartbeaconInfo& info) {
    fields.type("ZNLSmartbeaconInfo");
    fields.required("rssiThreshold", info.rssiThreshold, asMoney);
    fields.required("smartbeaconUuid", info.smartbeaconUuid);
    fields.defaulted("supportedPaymentMethod", info.supportedPaymentMethod);
}

void describe(Fields& fields, ZNLSmartBeaconModule& section) {
    fields.type("ZNLSmartBeaconModule");
    fields.ifPresent("smartbeaconInfoList", section.smartbeaconInfoList);
}

}  // namespace zenop
