#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <Platform/Core/Utilities/Locked.h>
#include <ZenopLib/Commons/Errors/ZNLException.h>

namespace zenop {

class ZNLBackendService;
class ZNLBackendServiceConfiguration;
class ZNLLogging;
class ZNLSecurityCoreConfiguration;

/// What the factory throws when it is used in the wrong order.
class ZNLZenopLibraryFactoryException : public ZNLException {
public:
    using ZNLException::ZNLException;
};

/// The host's entry into the library: it is configured once and then hands out every service. Any thread.
class ZNLZenopLibraryFactory {
public:
    using BackendConfiguration = std::shared_ptr<const ZNLBackendServiceConfiguration>;
    using BackendServices = std::vector<std::pair<BackendConfiguration, std::shared_ptr<ZNLBackendService>>>;

    /// The factory of the process, which is never destroyed.
    static ZNLZenopLibraryFactory& sharedInstance();
    static const std::string& znlVersion();

    ZNLZenopLibraryFactory();

    std::shared_ptr<ZNLLogging> logging() const { return logging_.get(); }
    void setLogging(std::shared_ptr<ZNLLogging> logging) { logging_.set(std::move(logging)); }

    // Configurations. Each can be set once, and a second time throws.

    /// The authorised backend, which every service uses.
    BackendConfiguration backendServiceSchemeConfiguration() const { return schemeConfiguration_.get(); }
    void setBackendServiceSchemeConfiguration(BackendConfiguration configuration);

    /// Only for the application-update check.
    BackendConfiguration backendServiceUnauthorizedSchemeConfiguration() const {
        return unauthorizedSchemeConfiguration_.get();
    }
    void setBackendServiceUnauthorizedSchemeConfiguration(BackendConfiguration configuration);

    /// Only for the host's own calls.
    BackendConfiguration backendServiceIssuerConfiguration() const { return issuerConfiguration_.get(); }
    void setBackendServiceIssuerConfiguration(BackendConfiguration configuration);

    std::shared_ptr<const ZNLSecurityCoreConfiguration> securityCoreConfiguration() const {
        return securityCoreConfiguration_.get();
    }
    void setSecurityCoreConfiguration(std::shared_ptr<const ZNLSecurityCoreConfiguration> configuration);

    // Transports: one per configuration, made on first use. The getters throw when the configuration is absent.

    std::shared_ptr<ZNLBackendService> getBackendServiceScheme();
    std::shared_ptr<ZNLBackendService> getUnauthorizedBackendServiceScheme();
    std::shared_ptr<ZNLBackendService> getBackendServiceIssuer();
    std::shared_ptr<ZNLBackendService> getCustomBackendServiceForConfiguration(
        const BackendConfiguration& configuration);

    // Services that already have a transport keep it.
    void setCustomBackendService(std::shared_ptr<ZNLBackendService> service, const BackendConfiguration& configuration);
    void removeBackendService(const std::shared_ptr<ZNLBackendService>& service);
    void removeBackendServiceWithConfiguration(const BackendConfiguration& configuration);

    BackendServices backendServices() const { return backendServices_.get(); }
    void setBackendServices(BackendServices services) { backendServices_.set(std::move(services)); }

private:
    Locked<std::shared_ptr<ZNLLogging>> logging_;
    Locked<BackendConfiguration> schemeConfiguration_;
    Locked<BackendConfiguration> unauthorizedSchemeConfiguration_;
    Locked<BackendConfiguration> issuerConfiguration_;
    Locked<std::shared_ptr<const ZNLSecurityCoreConfiguration>> securityCoreConfiguration_;
    Locked<BackendServices> backendServices_;
};

}  // namespace zenop
