#pragma once

#include <cstdint>
#include <optional>

#include <ZenopLib/Commons/Errors/ZNLError.h>

namespace zenop {

enum class ZNLSmartBeaconErrorCode {
    unknown = 1000,
    skipped = 1001,
    failed = 1002,
    incompatibleBeacon = 1003,
    bluetoothTurnedOff = 1004,
    appInBackground = 1005,
    connection = 1006,
    discovery = 1007,
    communication = 1008,
    disconnected = 1009,
    refused = 1010,
    noBeaconInRange = 1011,
    noBeaconStrongEnough = 1012,
    severalBeaconsInReach = 1013,
    other = 1014,
};

/// The failures of a check-in at a beacon, in the library's domain. Any thread.
struct ZNLSmartBeaconError {
    static constexpr ErrorClass errorClass{"ZNLSmartBeaconError", &ZNLError::errorClass};

    /// The type of the smart-beacon service's own failure: a beacon that cannot serve the payment decided on.
    static constexpr int incompatibleBeaconType = 15;
    /// The type of a pairing asked for before the service was initialised: no beacon in range.
    static constexpr int noBeaconInRangeType = 11;

    /// The code of the type; 1000 for a type outside the table.
    static ZNLSmartBeaconErrorCode codeForType(int type);

    /// The error of `type`, with `parentError` as its underlying error.
    static Error errorWithType(int type, std::optional<Error> parentError = std::nullopt);

    /// The beacon library's error `code` converted, with that library's error as parent.
    static Error errorWithBLEType(std::int64_t code, std::optional<Error> parentError);

    /// The type of a beacon library's code.
    static int errorTypeFromBeaconryManagerErrorType(std::int64_t code);
};

}  // namespace zenop
