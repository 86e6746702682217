#include <Fauxnet/World/MockServices.h>

#include <Fauxnet/Commons/Internal/Diagnostics.h>

namespace fauxnet {
namespace {

struct Resource {
    std::string_view name;
    std::string_view text;
};

constexpr Resource resources[] = {
    {
        "mock_accountLimits-all",
#include <mock_accountLimits-all.inc>
    },
    {
        "mock_accountLimits-none",
#include <mock_accountLimits-none.inc>
    },
    {
        "mock_accountLimits-some",
#include <mock_accountLimits-some.inc>
    },
    {
        "mock_financialAccounts-oneEach",
#include <mock_financialAccounts-oneEach.inc>
    },
    {
        "mock_userInformation",
#include <mock_userInformation.inc>
    },
    {
        "mock_validFundings",
#include <mock_validFundings.inc>
    },
};

}  // namespace

std::string MockServices::loadJSON(std::string_view name) {
    for (const Resource& resource : resources) {
        if (resource.name == name) return std::string(resource.text);
    }
    fatalError(fmt::format("There is no resource {}.json.", name));
}

void MockServices::route(Method method, std::string_view pattern, std::shared_ptr<EndpointService> service) {
    server().setService(pattern, method, std::move(service));
}

void MockServices::route(Method method, std::string_view pattern, EndpointResponseService::Handler handler) {
    server().setHandler(pattern, method, std::move(handler));
}

void MockServices::route(Method method, std::initializer_list<std::string_view> patterns,
                         const std::shared_ptr<EndpointService>& service) {
    for (const std::string_view pattern : patterns) {
        route(method, pattern, service);
    }
}

}  // namespace fauxnet
