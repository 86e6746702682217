#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <Platform/Core/Utilities/Locked.h>
#include <ZenopLib/Commons/Errors/ZNLException.h>

namespace zenop {

class ZNLAppUrlService;
class ZNLAttachmentService;
class ZNLBackendService;
class ZNLBackendServiceConfiguration;
class ZNLBnplService;
class ZNLCodeResolverDefaultService;
class ZNLContactBookService;
class ZNLLogging;
class ZNLLoyaltyService;
class ZNLMobileMarketingService;
class ZNLNotificationDefaultService;
class ZNLNotificationServicePush;
class ZNLOperationDispatcher;
class ZNLOperationProcessing;
class ZNLOrderObserver;
class ZNLOrderProcessingService;
class ZNLOrderService;
class ZNLP2PRemoteService;
class ZNLP2PService;
class ZNLPaymentServiceInternal;
class ZNLRemoteConfigurationService;
class ZNLSecurityCoreConfiguration;
class ZNLSignatureProviderService;
class ZNLSmartBeaconService;
class BluetoothServiceProtocol;
class ZNLUrlObserver;
class ZNLUserOnFileService;
class MigrationService;
class PersistenceService;
struct ZNLPaymentServiceConfiguration;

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

    /// Made with the factory, and never replaced.
    const std::shared_ptr<ZNLLogging>& logging() const { return logging_; }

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

    /// The host's contact book, which the marketing service needs. Set once; a second throws
    /// "ZNLModuleException.AlreadyInitialisedModule".
    std::shared_ptr<ZNLContactBookService> contactBookService() const;
    void setContactBookService(std::shared_ptr<ZNLContactBookService> service);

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

    // The payment core. The first request of any of these builds all of them together, in one order, over one new
    // blocking queue.

    std::shared_ptr<ZNLPaymentServiceInternal> getPaymentService();
    /// Made together with the payment service, whose beacon delegate it is; the host calls its `initialize`.
    std::shared_ptr<ZNLSmartBeaconService> getSmartBeaconService();
    std::shared_ptr<ZNLCodeResolverDefaultService> codeResolverService();
    std::shared_ptr<ZNLNotificationDefaultService> notificationService();
    std::shared_ptr<ZNLNotificationServicePush> getNotificationServicePush();
    std::shared_ptr<ZNLUserOnFileService> userOnFileService();
    std::shared_ptr<ZNLRemoteConfigurationService> remoteConfigurationService();
    /// Over the local object store, which the initialisation opens and migrates once per process. Throws
    /// "ZNLPaymentModuleException.FailedModuleInit" when not even a store in memory opens.
    std::shared_ptr<PersistenceService> getPersistenceService();

    /// Builds what is missing of the payment core. The payment service is made only together with a new smart-beacon
    /// service, so a payment service that was emptied beside a smart-beacon service stays empty.
    void initializeServices();

    /// Drops the payment core, the smart-beacon service and an injected payment service included, and builds it again.
    void reinitializeServices();

    // Services made alone on their first request.

    /// Fills in the default security-core configuration first, if none was set.
    std::shared_ptr<ZNLSignatureProviderService> getSignatureProviderService();
    std::shared_ptr<ZNLOperationProcessing> operationProcessor();
    std::shared_ptr<ZNLAppUrlService> getAppUrlService();
    std::shared_ptr<ZNLBnplService> getBnplService();
    /// Kept for the life of the factory, also through `reinitializeServices`; the host calls its `initialize`.
    std::shared_ptr<BluetoothServiceProtocol> bluetoothService();
    void setBluetoothService(std::shared_ptr<BluetoothServiceProtocol> service);
    /// Its records lie in "migrations.json" in the Library directory.
    std::shared_ptr<MigrationService> migrationService();
    std::shared_ptr<ZNLOrderService> getOrderService();
    std::shared_ptr<ZNLLoyaltyService> getLoyaltyService();
    /// Throws "ZNLModuleException.MissingModule" until the contact book service is set.
    std::shared_ptr<ZNLMobileMarketingService> getMobileMarketingService();

    /// A new one on every call, over the payment core.
    std::shared_ptr<ZNLOperationDispatcher> operationDispatcher();

    /// A new long-poller with the default polling; the second argument is not used.
    std::shared_ptr<ZNLUrlObserver> createUrlObserverWithBackendService(
        std::shared_ptr<ZNLBackendService> backendService,
        const std::shared_ptr<ZNLRemoteConfigurationService>& remoteConfigurationService);

    // Transfers between customers and their attachments, made alone on their first request and kept by
    // `reinitializeServices`.

    /// Over the scheme transport, with a web service of its own and `getAttachmentService`.
    std::shared_ptr<ZNLP2PService> getP2PService();
    /// A web service for the host's own calls: not the one of `getP2PService`, so their sends are not compared.
    std::shared_ptr<ZNLP2PRemoteService> getRemoteService();
    std::shared_ptr<ZNLAttachmentService> getAttachmentService();
    /// Accepted only before `getP2PService` made one; a second throws "ZNLModuleException.AlreadyInitialisedModule".
    void injectCustomP2PService(std::shared_ptr<ZNLP2PService> service);
    std::shared_ptr<ZNLP2PService> p2pService() const;
    void setP2PService(std::shared_ptr<ZNLP2PService> service);
    std::shared_ptr<ZNLP2PRemoteService> remoteService() const;
    void setRemoteService(std::shared_ptr<ZNLP2PRemoteService> service);
    std::shared_ptr<ZNLAttachmentService> p2pAttachmentService() const;
    void setP2PAttachmentService(std::shared_ptr<ZNLAttachmentService> service);

    // Replacements, accepted only before the service was first made; a second throws
    // "ZNLModuleException.AlreadyInitialisedModule".

    /// The service must also be a `ZNLOrderObserver`: it becomes the order processing's observer.
    void injectCustomPaymentService(std::shared_ptr<ZNLPaymentServiceInternal> service);
    void injectCustomSignatureProviderService(std::shared_ptr<ZNLSignatureProviderService> service);
    void injectCustomLoyaltyService(std::shared_ptr<ZNLLoyaltyService> service);
    void injectCustomMobileMarketingService(std::shared_ptr<ZNLMobileMarketingService> service);

    // Plain accessors, which make nothing.

    std::shared_ptr<ZNLPaymentServiceInternal> paymentService() const;
    void setPaymentService(std::shared_ptr<ZNLPaymentServiceInternal> service);
    std::shared_ptr<ZNLSmartBeaconService> smartBeaconService() const;
    void setSmartBeaconService(std::shared_ptr<ZNLSmartBeaconService> service);
    std::shared_ptr<ZNLOrderProcessingService> orderProcessingService() const;
    std::shared_ptr<ZNLSignatureProviderService> securityCoreService() const;
    std::shared_ptr<ZNLAppUrlService> appUrlService() const;
    std::shared_ptr<ZNLBnplService> bnplService() const;

    // Plain setters of what the getters above make, without any check.
    void setOrderProcessingService(std::shared_ptr<ZNLOrderProcessingService> service);
    void setSecurityCoreService(std::shared_ptr<ZNLSignatureProviderService> service);
    void setAppUrlService(std::shared_ptr<ZNLAppUrlService> service);
    void setBnplService(std::shared_ptr<ZNLBnplService> service);
    void setNotificationService(std::shared_ptr<ZNLNotificationDefaultService> service);
    void setCodeResolverService(std::shared_ptr<ZNLCodeResolverDefaultService> service);
    void setUserOnFileService(std::shared_ptr<ZNLUserOnFileService> service);
    void setRemoteConfigurationService(std::shared_ptr<ZNLRemoteConfigurationService> service);
    void setOperationProcessor(std::shared_ptr<ZNLOperationProcessing> processor);
    std::shared_ptr<const ZNLPaymentServiceConfiguration> paymentServiceConfiguration() const;
    void setPaymentServiceConfiguration(std::shared_ptr<const ZNLPaymentServiceConfiguration> configuration);
    std::shared_ptr<PersistenceService> persistenceService() const;
    void setPersistenceService(std::shared_ptr<PersistenceService> service);
    void setMigrationService(std::shared_ptr<MigrationService> service);
    std::shared_ptr<ZNLOrderService> orderService() const;
    void setOrderService(std::shared_ptr<ZNLOrderService> service);
    std::shared_ptr<ZNLLoyaltyService> loyaltyService() const;
    void setLoyaltyService(std::shared_ptr<ZNLLoyaltyService> service);
    std::shared_ptr<ZNLMobileMarketingService> mobileMarketingService() const;
    void setMobileMarketingService(std::shared_ptr<ZNLMobileMarketingService> service);

private:
    /// Puts `service` into `field`, which must still be empty.
    template <class T>
    static void setOnce(std::shared_ptr<T>& field, std::shared_ptr<T> service, std::string_view word) {
        if (field) throwAlreadyInitialised(word);
        field = std::move(service);
    }
    /// Throws "ZNLModuleException.AlreadyInitialisedModule" for the service that `word` names.
    [[noreturn]] static void throwAlreadyInitialised(std::string_view word);

    struct Services;
    struct StorageServices;

    /// Runs `body` with the storage, order, loyalty and marketing services, under the lock of `withServices`.
    template <class Body>
    auto withStorage(Body&& body) const;
    /// Step of the initialisation: opens the object store, makes the persistence service on it and migrates it.
    void initializePersistence();
    /// Dropped by `reinitializeServices`, so that the next request reads the records again.
    void dropMigrationService();

    /// Runs `body` under the lock of the services, which is re-entrant.
    template <class Body>
    auto withServices(Body&& body) const;

    const std::shared_ptr<ZNLLogging> logging_;
    Locked<BackendConfiguration> schemeConfiguration_;
    Locked<BackendConfiguration> unauthorizedSchemeConfiguration_;
    Locked<BackendConfiguration> issuerConfiguration_;
    Locked<std::shared_ptr<const ZNLSecurityCoreConfiguration>> securityCoreConfiguration_;
    Locked<BackendServices> backendServices_;

    mutable std::recursive_mutex servicesLock_;
    mutable std::shared_ptr<Services> services_;
    // Under `servicesLock_` too.
    mutable std::shared_ptr<StorageServices> storage_;

    struct P2PServices;
    /// Runs `body` under the lock of the services.
    template <class Body>
    auto withP2PServices(Body&& body) const;
    mutable std::shared_ptr<P2PServices> p2pServices_;
};

}  // namespace zenop
