#pragma once

#include <functional>
#include <optional>
#include <string>

#include <Platform/Core/Utilities/Subscription.h>

namespace platform {

/// The state of the device's way to the internet.
struct Reachability {
    bool reachable = false;
    bool cellular = false;

    /// The way exists, but has to be connected first; the fields below say how.
    bool connectionRequired = false;
    bool connectsOnDemand = false;
    bool connectsOnTraffic = false;
    bool interventionRequired = false;
};

/// The hardware that the app runs on. Any thread.
class Device {
public:
    /// The system's name for the machine, such as "aarch64".
    static std::string machine();

    /// Nothing when the system does not tell. The default calls any connected interface but loopback reachable.
    static std::optional<Reachability> reachability();

    /// Puts `source` in the default's place while the token lives, for a host that knows its network better.
    static Subscription replaceReachabilitySource(std::function<std::optional<Reachability>()> source);
};

}  // namespace platform
