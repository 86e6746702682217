/*
 * Turns the configured beacon services into the map that the beacon library takes, converting each
 * entry and keying it by its upper-case UUID. The payment method is renumbered on the way, since
 * the two sides count differently.
 */
#include <ZenopLib/Modules/SmartBeaconModule/ZNLSmartbeaconInfoTransformer.h>

#include <Platform/Core/Text/Unicode.h>

namespace zenop {

std::uint64_t ZNLSmartbeaconInfoToBLEBeaconInfoTransformer::blePaymentMethod(const ZNLSmartbeaconInfo& info) const {
    switch (static_cast<int>(info.supportedPaymentMethod)) {
        case 0:
        case 1: return 2;  // none and ALL: online and offline
        case 2: return 0;  // OFFLINE
        // Covers 3 and up as well as negative values: a method that is not listed above counts as
        // online only.
        default: return 1;
    }
}

std::optional<beaconry::BLEBeaconInfo> ZNLSmartbeaconInfoToBLEBeaconInfoTransformer::transformedValue(
    const ZNLSmartbeaconInfo& info) const {
    return beaconry::BLEBeaconInfo(toUpper(info.smartbeaconUuid.toString()), info.rssiThreshold.toDouble(),
                                   ZNLSmartbeaconDeltaThresholdDb, blePaymentMethod(info));
}

std::optional<std::map<std::string, beaconry::BLEBeaconInfo>>
ZNLSmartbeaconInfoToBLEBeaconInfoListTransformer::transformedValue(
    const std::optional<std::vector<ZNLSmartbeaconInfo>>& infos) const {
    // No list stays distinct from an empty one, which gives an empty map.
    if (!infos) return std::nullopt;
    std::map<std::string, beaconry::BLEBeaconInfo> result;
    for (const auto& info : *infos) {
        auto transformed = itemTransformer_.transformedValue(info);
        if (!transformed) continue;
        // Built before `transformed` is moved into the map, as it reads the UUID from it.
        std::string key = toUpper(transformed->uuid);
        if (key.empty()) continue;
        result.insert_or_assign(std::move(key), std::move(*transformed));
    }
    return result;
}

}  // namespace zenop
