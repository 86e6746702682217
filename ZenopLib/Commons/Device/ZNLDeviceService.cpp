/*
 * Answers from the platform's device data.
 */
#include <ZenopLib/Commons/Device/ZNLDeviceService.h>

#include <Platform/Core/Device/Device.h>

namespace zenop {

std::string ZNLDeviceService::modelName() {
    return Device::machine();
}

bool ZNLDeviceService::hasNetworkConnectivity() {
    const auto path = Device::reachability();
    if (!path || !path->reachable) return false;
    // A connection made on demand counts only if the user need not step in; line by line below, a
    // cellular path passes even then.
    const bool connectsByItself = (path->connectsOnDemand || path->connectsOnTraffic) && !path->interventionRequired;
    return !path->connectionRequired || connectsByItself || path->cellular;
}

}  // namespace zenop
