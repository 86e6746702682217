#pragma once

#include <string>

#include <ZenopLib/Commons/Prelude.h>

namespace zenop {

/// What device this is and whether it is online. Any thread.
struct ZNLDeviceService {
    /// The hardware's machine identifier, not a marketing name.
    static std::string modelName();

    /// Whether the network can be used without the user having to do something first.
    static bool hasNetworkConnectivity();
};

}  // namespace zenop
