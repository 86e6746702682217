// The factory's entry, its configurations and its transports.

#include <ZenopLib/ZNLZenopLibraryFactory.h>

#include <algorithm>

#include <ZenopLib/Commons/Logging/ZNLLogging.h>
#include <ZenopLib/Commons/Version.h>
#include <ZenopLib/Modules/BackendCommunicationModule/ZNLBackendDefaultService.h>

namespace zenop {
namespace {

using BackendConfiguration = ZNLZenopLibraryFactory::BackendConfiguration;
using BackendServices = ZNLZenopLibraryFactory::BackendServices;

constexpr std::string_view backendAlreadyConfigured = "BackendModule.configurationAlreadySet";
constexpr std::string_view securityCoreAlreadyConfigured = "SecurityCoreModule.configurationAlreadySet";

template <class T>
void configureOnce(Locked<std::shared_ptr<T>>& field, std::shared_ptr<T> value, std::string_view exceptionName) {
    field.with([&](std::shared_ptr<T>& stored) {
        if (stored) {
            throw ZNLZenopLibraryFactoryException(
                exceptionName, "The configuration object has already been set, it can not be changed afterwards.");
        }
        stored = std::move(value);
    });
}

void requirePresent(const BackendConfiguration& configuration) {
    if (configuration) return;
    throw ZNLZenopLibraryFactoryException(
        "BackendModule.exception.invalidConfig",
        "To initialize the BackendCommunicationModule a ZNLBackendServiceConfiguration object is needed.");
}

auto keyedBy(const ZNLBackendServiceConfiguration& configuration) {
    return [&](const BackendServices::value_type& entry) { return entry.first->isEqual(configuration); };
}

}  // namespace

ZNLZenopLibraryFactory& ZNLZenopLibraryFactory::sharedInstance() {
    static auto& factory = *new ZNLZenopLibraryFactory;
    return factory;
}

void ZNLZenopLibraryFactory::throwAlreadyInitialised(std::string_view word) {
    throw ZNLZenopLibraryFactoryException("ZNLModuleException.AlreadyInitialisedModule",
                                          "Module was already initialised, %@ can only be initialised once", word);
}

const std::string& ZNLZenopLibraryFactory::znlVersion() {
    return zenop::znlVersion();
}

ZNLZenopLibraryFactory::ZNLZenopLibraryFactory() : logging_(std::make_shared<ZNLLogging>()) {}

void ZNLZenopLibraryFactory::setBackendServiceSchemeConfiguration(BackendConfiguration configuration) {
    configureOnce(schemeConfiguration_, std::move(configuration), backendAlreadyConfigured);
}

void ZNLZenopLibraryFactory::setBackendServiceUnauthorizedSchemeConfiguration(BackendConfiguration configuration) {
    configureOnce(unauthorizedSchemeConfiguration_, std::move(configuration), backendAlreadyConfigured);
}

void ZNLZenopLibraryFactory::setBackendServiceIssuerConfiguration(BackendConfiguration configuration) {
    configureOnce(issuerConfiguration_, std::move(configuration), backendAlreadyConfigured);
}

void ZNLZenopLibraryFactory::setSecurityCoreConfiguration(
    std::shared_ptr<const ZNLSecurityCoreConfiguration> configuration) {
    configureOnce(securityCoreConfiguration_, std::move(configuration), securityCoreAlreadyConfigured);
}

std::shared_ptr<ZNLBackendService> ZNLZenopLibraryFactory::getBackendServiceScheme() {
    return getCustomBackendServiceForConfiguration(backendServiceSchemeConfiguration());
}

std::shared_ptr<ZNLBackendService> ZNLZenopLibraryFactory::getUnauthorizedBackendServiceScheme() {
    return getCustomBackendServiceForConfiguration(backendServiceUnauthorizedSchemeConfiguration());
}

std::shared_ptr<ZNLBackendService> ZNLZenopLibraryFactory::getBackendServiceIssuer() {
    return getCustomBackendServiceForConfiguration(backendServiceIssuerConfiguration());
}

std::shared_ptr<ZNLBackendService> ZNLZenopLibraryFactory::getCustomBackendServiceForConfiguration(
    const BackendConfiguration& configuration) {
    requirePresent(configuration);
    return backendServices_.with([&](BackendServices& services) {
        const auto entry = std::ranges::find_if(services, keyedBy(*configuration));
        if (entry != services.end()) return entry->second;
        return services.emplace_back(configuration, ZNLBackendDefaultService::create(configuration)).second;
    });
}

void ZNLZenopLibraryFactory::setCustomBackendService(std::shared_ptr<ZNLBackendService> service,
                                                     const BackendConfiguration& configuration) {
    requirePresent(configuration);
    backendServices_.with([&](BackendServices& services) {
        std::erase_if(services, keyedBy(*configuration));
        if (service) services.emplace_back(configuration, std::move(service));
    });
}

void ZNLZenopLibraryFactory::removeBackendService(const std::shared_ptr<ZNLBackendService>& service) {
    backendServices_.with([&](BackendServices& services) {
        const auto entry = std::ranges::find(services, service, &BackendServices::value_type::second);
        if (entry != services.end()) services.erase(entry);
    });
}

void ZNLZenopLibraryFactory::removeBackendServiceWithConfiguration(const BackendConfiguration& configuration) {
    if (configuration) setCustomBackendService(nullptr, configuration);
}

}  // namespace zenop
