/*
 * Sorts failures into the library's smart-beacon error codes by way of a small integer type. A
 * beacon library code is first mapped to a type, the type then to a code, and the error is built
 * with the original failure as its parent. Numbers that either step does not know end as
 * `unknown`, so no input is rejected.
 */
#include <ZenopLib/Modules/SmartBeaconModule/ZNLSmartBeaconError.h>

#include <array>

namespace zenop {

ZNLSmartBeaconErrorCode ZNLSmartBeaconError::codeForType(int type) {
    using enum ZNLSmartBeaconErrorCode;
    switch (type) {
        case 0: return bluetoothTurnedOff;
        case 1: return appInBackground;
        case 2: return connection;
        case 3: return discovery;
        case 4: return communication;
        case 5: return disconnected;
        case 6: return refused;
        case 10: return severalBeaconsInReach;
        case 11: return noBeaconInRange;
        case 12: return noBeaconStrongEnough;
        case 15: return incompatibleBeacon;
        case 16: return other;
        default: return unknown;
    }
}

Error ZNLSmartBeaconError::errorWithType(int type, std::optional<Error> parentError) {
    return znlErrorWithCode<ZNLSmartBeaconError>(codeForType(type), {}, std::move(parentError));
}

int ZNLSmartBeaconError::errorTypeFromBeaconryManagerErrorType(std::int64_t code) {
    // Indexed by the beacon library's code. Code 9 gives type 4 and so `communication`, while 7,
    // 8, 13 and 14 give types that `codeForType` has no case for, hence `unknown`.
    static constexpr std::array<int, 15> types{0, 1, 2, 3, 4, 5, 6, 7, 7, 4, 10, 11, 12, 13, 14};
    if (code < 0 || code >= static_cast<std::int64_t>(types.size())) return 7;
    return types[static_cast<std::size_t>(code)];
}

Error ZNLSmartBeaconError::errorWithBLEType(std::int64_t code, std::optional<Error> parentError) {
    return errorWithType(errorTypeFromBeaconryManagerErrorType(code), std::move(parentError));
}

}  // namespace zenop
