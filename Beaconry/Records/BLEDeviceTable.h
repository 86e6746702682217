#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace beaconry {

class BLEBeaconEntry;

/// Peripheral identifier text to entry.
using BLEDevices = std::map<std::string, std::shared_ptr<BLEBeaconEntry>>;

/// The manager's device table, which the strategy shares. Its lock is re-entrant, and guards the entries' signal
/// objects too.
struct BLEDeviceTable {
    mutable std::recursive_mutex mutex;
    BLEDevices devices;
};

}  // namespace beaconry
