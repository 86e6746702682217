/*
 * Turns a numeric pairing failure into a platform error: the code selects a fixed message, which
 * is packed with the optional reason and underlying error.
 */
#include <Beaconry/Records/BeaconryError.h>

#include <array>

namespace beaconry {
namespace {

// The position is the error code, so the order must not change. Entries 7 and 10 also serve codes
// outside the table.
constexpr std::array<std::string_view, 15> messages = {
    "Bluetooth was turned off during pairing.",
    "The app was put in the background while a pairing was in progress.",
    "Connecting the smart beacon has failed.",
    "A mandatory BLE service or characteristic was not found on the smart beacon.",
    "A write or read request failed while communicating with the smart beacon.",
    "The smartphone has been disconnected during pairing.",
    "Pairing failed because the previous pairing hasn't ended yet.",
    "Unknown error",
    "A Burst write request failed while communicating with the smart beacon.",
    "The pairing took too much time to complete.",
    "Pairing failed because there are multiple beacons in reach and the signal is ambiguous.",
    "Pairing failed because there are no beacons in range.",
    "Pairing failed because no beacon is strong enough to pair with.",
    "Pairing has been aborted.",
    "Pairing didn't start because the app has opted-out.",
};

}  // namespace

std::string beaconryErrorMessage(std::int64_t code) {
    // Tested before the cast below, which would turn a negative code into a huge index. So -1
    // gives "Unknown error", and 15 gives the text of code 10.
    if (code < 0) return std::string(messages[7]);
    return std::string(code > 14 ? messages[10] : messages[static_cast<std::size_t>(code)]);
}

// The error keeps the code it was given even when the message is a substitute: code 20 stays 20
// but reads like code 10.
platform::Error beaconryError(std::int64_t code, const std::optional<platform::Error>& osError,
                              const std::optional<std::string>& reason) {
    platform::Dictionary userInfo{{std::string(platform::Error::localizedDescriptionKey), beaconryErrorMessage(code)}};
    if (reason) userInfo.set(platform::Error::localizedFailureReasonKey, *reason);
    return {BeaconryErrorDomain, static_cast<int>(code), std::move(userInfo), osError};
}

}  // namespace beaconry
