#include <Platform/Core/Device/Device.h>

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>
#include <sys/utsname.h>

#include <Platform/Core/Utilities/Handle.h>
#include <Platform/Core/Utilities/Locked.h>

namespace platform {
namespace {

using ReachabilitySource = std::function<std::optional<Reachability>()>;

bool leadsOutside(const ifaddrs& interface) {
    if (!interface.ifa_addr) return false;
    const auto family = interface.ifa_addr->sa_family;
    const auto state = interface.ifa_flags & (IFF_UP | IFF_RUNNING | IFF_LOOPBACK);
    return (family == AF_INET || family == AF_INET6) && state == (IFF_UP | IFF_RUNNING);
}

std::optional<Reachability> systemReachability() {
    ifaddrs* first = nullptr;
    if (getifaddrs(&first) != 0) return std::nullopt;
    const Handle<ifaddrs, freeifaddrs> interfaces(first);

    for (const ifaddrs* interface = first; interface; interface = interface->ifa_next) {
        if (leadsOutside(*interface)) return Reachability{.reachable = true};
    }
    return Reachability{};
}

Locked<ReachabilitySource>& reachabilitySource() {
    static Locked<ReachabilitySource> source(systemReachability);
    return source;
}

}  // namespace

std::string Device::machine() {
    utsname system{};
    uname(&system);
    return system.machine;
}

std::optional<Reachability> Device::reachability() {
    return reachabilitySource().get()();
}

Subscription Device::replaceReachabilitySource(ReachabilitySource source) {
    return Subscription(
        [previous = reachabilitySource().exchange(std::move(source))] { reachabilitySource().set(previous); });
}

}  // namespace platform
