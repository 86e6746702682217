// The factory's services: the payment core, which is built together, and those built alone.

#include <ZenopLib/Commons/Operation/BlockingOperationQueue.h>
#include <ZenopLib/Commons/UrlObserver/ZNLUrlObserver.h>
#include <ZenopLib/Modules/AppUrlModule/ZNLAppUrlService.h>
#include <ZenopLib/Modules/BnplModule/ZNLBnplService.h>
#include <ZenopLib/Modules/CodeResolverModule/ZNLCodeResolverDefaultService.h>
#include <ZenopLib/Modules/CodeResolverModule/ZNLCodeResolverWebService.h>
#include <ZenopLib/Modules/CodeResolverModule/ZNLOperationProcessor.h>
#include <ZenopLib/Modules/NotificationModule/ZNLNotificationDefaultService.h>
#include <ZenopLib/Modules/OrderProcessingModule/ZNLOrderProcessingDefaultService.h>
#include <ZenopLib/Modules/PaymentModule/ZNLPaymentDefaultService.h>
#include <ZenopLib/Modules/RemoteConfigurationModule/ZNLRemoteConfigurationDefaultService.h>
#include <ZenopLib/Modules/SecurityCoreModule/ZNLSecurityCoreConfiguration.h>
#include <ZenopLib/Modules/SecurityCoreModule/ZNLSignatureProviderDefaultService.h>
#include <ZenopLib/Modules/SmartBeaconModule/BluetoothService.h>
#include <ZenopLib/Modules/SmartBeaconModule/ZNLSmartBeaconDefaultService.h>
#include <ZenopLib/Modules/SmartBeaconModule/ZNLSmartBeaconPairingDataSource.h>
#include <ZenopLib/Modules/UserOnFileModule/ZNLUserOnFileDefaultService.h>
#include <ZenopLib/ZNLZenopLibraryFactory.h>

namespace zenop {
// Wires the payment core in one pass and keeps it, beside several services built alone, in one
// holder behind servicesLock_. initializeServices fills the empty slots in dependency order, so a
// service put in place earlier is kept and handed to those built after it. Getters of core
// services run that pass when their own slot is empty, and reinitializeServices empties the core
// slots and runs it again. These calls nest while the lock is held, so servicesLock_ must let its
// owning thread take it again.
struct ZNLZenopLibraryFactory::Services {
    std::shared_ptr<ZNLPaymentServiceInternal> paymentService;
    std::shared_ptr<ZNLSignatureProviderService> securityCoreService;
    std::shared_ptr<ZNLSmartBeaconService> smartBeaconService;
    std::shared_ptr<ZNLOrderProcessingService> orderProcessingService;
    std::shared_ptr<ZNLNotificationDefaultService> notificationService;
    std::shared_ptr<ZNLCodeResolverDefaultService> codeResolverService;
    std::shared_ptr<ZNLUserOnFileService> userOnFileService;
    std::shared_ptr<ZNLRemoteConfigurationService> remoteConfigurationService;
    std::shared_ptr<ZNLAppUrlService> appUrlService;
    std::shared_ptr<ZNLOperationProcessing> operationProcessor;
    std::shared_ptr<ZNLBnplService> bnplService;
    std::shared_ptr<const ZNLPaymentServiceConfiguration> paymentServiceConfiguration;
    std::shared_ptr<BluetoothServiceProtocol> bluetoothService;
};

// Gives the body the one Services object under the lock. Nested calls reach the same object, so a
// slot filled by initializeServices is visible at once to the getter that called it through its
// own services reference. A body that returns nothing works too, as the deduced return type is
// then void.
template <class Body>
auto ZNLZenopLibraryFactory::withServices(Body&& body) const {
    const std::lock_guard lock(servicesLock_);
    if (!services_) services_ = std::make_shared<Services>();
    return body(*services_);
}

// May be called again at any time: a filled slot is left alone. The order of the blocks matters,
// because later ones pass on slots that earlier ones have filled, such as the remote configuration
// for the code resolver, or the notification and user services for order processing.
void ZNLZenopLibraryFactory::initializeServices() {
    withServices([&](Services& services) {
        const auto scheme = getBackendServiceScheme();
        const auto unauthorized = getUnauthorizedBackendServiceScheme();
        // One queue is shared by the code resolver, the user service and the payment service built
        // in this pass.
        const auto queue = BlockingOperationQueue::blockingOperationQueue();
        // Comes first, since the code resolver is built with this service and the observer
        // registrations below are made on it. A null slot here would be dereferenced at the first
        // of those registrations.
        if (!services.remoteConfigurationService) {
            services.remoteConfigurationService = ZNLRemoteConfigurationDefaultService::create(scheme, unauthorized);
        }
        if (!services.codeResolverService) {
            services.codeResolverService = std::make_shared<ZNLCodeResolverDefaultService>(
                std::make_shared<ZNLCodeResolverWebService>(scheme), queue, services.remoteConfigurationService);
        }
        // Stands outside the check above so that a code resolver put in place by
        // setCodeResolverService is registered as an observer as well.
        services.remoteConfigurationService->addRemoteConfigurationObserver(services.codeResolverService);
        if (!services.notificationService) {
            services.notificationService = std::make_shared<ZNLNotificationDefaultService>(scheme);
        }
        if (!services.userOnFileService) {
            // The same web service goes to the user service and to both of its functions, the
            // connection and the registration one.
            const auto webService = std::make_shared<ZNLUserOnFileWebService>(scheme);
            services.userOnFileService = std::make_shared<ZNLUserOnFileDefaultService>(
                webService, queue, std::make_shared<ZNLUserOnFileConnectionFunction>(webService),
                ZNLUserOnFileRegistrationFunction::create(
                    webService, createUrlObserverWithBackendService(scheme, services.remoteConfigurationService)));
        }
        // Needs the notification and user services from the blocks above. It gets a URL observer
        // of its own, as createUrlObserverWithBackendService makes a new one on each call.
        if (!services.orderProcessingService) {
            services.orderProcessingService = ZNLOrderProcessingDefaultService::create(
                services.notificationService, services.userOnFileService,
                createUrlObserverWithBackendService(scheme, services.remoteConfigurationService), scheme);
        }
        if (!services.smartBeaconService) {
            // Kept in a local of the concrete type, because the steps below use it as a
            // configuration observer and as the target of setBeaconDelegate, while the slot holds
            // only the ZNLSmartBeaconService interface.
            const auto smartBeacon = std::make_shared<ZNLSmartBeaconDefaultService>(scheme);
            services.smartBeaconService = smartBeacon;
            services.remoteConfigurationService->addRemoteConfigurationObserver(smartBeacon);
            // Hands over the current configuration directly, so the beacon service starts from it
            // and need not wait for the next change.
            smartBeacon->remoteConfigurationDidChange(*services.remoteConfigurationService);
            services.paymentServiceConfiguration = std::make_shared<const ZNLPaymentServiceConfiguration>(
                ZNLPaymentServiceConfiguration::defaultConfiguration());
            // An injected payment service is kept, with whatever beacon side it was given.
            if (!services.paymentService) {
                // Built inside the beacon block because it takes the concrete beacon service made
                // just above, together with the order processing service and the shared queue.
                const auto payment = ZNLPaymentDefaultService::create(
                    services.paymentServiceConfiguration, scheme, smartBeacon, services.orderProcessingService, queue);
                payment->setBackEndPairingDataSource(std::make_shared<ZNLSmartBeaconPairingDefaultDataSource>(scheme));
                // The link back from beacon to payment is made only when the configuration has
                // useBeacon set. It has to follow both constructions, since each side needs the
                // other to exist.
                if (services.paymentServiceConfiguration->useBeacon) smartBeacon->setBeaconDelegate(payment);
                services.paymentService = payment;
            }
        }
        // Fills the storage holder under the same lock. It throws when the local store cannot be
        // built, and the exception passes through to whichever getter started the initialisation.
        initializePersistence();
        // An injected service is the observer too; it has been checked to be one.
        services.orderProcessingService->setOrderObserver(
            std::dynamic_pointer_cast<ZNLOrderObserver>(services.paymentService));
    });
}

// Replaces the payment core with newly built services. An injected payment service is dropped
// along with the rest, and a default one takes its place. The signature, app URL, BNPL and
// Bluetooth slots are not touched, and neither is the persistence service, so
// initializePersistence returns early in the new pass. Callers that still hold an old shared_ptr
// keep the old instance alive.
void ZNLZenopLibraryFactory::reinitializeServices() {
    withServices([&](Services& services) {
        services.remoteConfigurationService.reset();
        services.codeResolverService.reset();
        services.notificationService.reset();
        services.userOnFileService.reset();
        services.orderProcessingService.reset();
        services.smartBeaconService.reset();
        services.paymentService.reset();
        // The processor was built with the old code resolver and a dispatcher for the old payment
        // service, so it goes as well. The new pass does not rebuild it; the next
        // operationProcessor call does.
        services.operationProcessor.reset();
        // The migration slot lives in the storage holder, whose type is defined in another source
        // file, so it is cleared through a method and not directly here.
        dropMigrationService();
    });
    initializeServices();
}

// An injected or set service is returned at once, without starting the initialisation. Otherwise
// the nested call fills the slot before it is read on the next line.
std::shared_ptr<ZNLPaymentServiceInternal> ZNLZenopLibraryFactory::getPaymentService() {
    return withServices([&](Services& services) {
        if (!services.paymentService) initializeServices();
        return services.paymentService;
    });
}

std::shared_ptr<ZNLSmartBeaconService> ZNLZenopLibraryFactory::getSmartBeaconService() {
    return withServices([&](Services& services) {
        if (!services.smartBeaconService) initializeServices();
        return services.smartBeaconService;
    });
}

// Despite the plain name this is not a passive read: an empty slot starts the whole
// initialisation, with its storage and migrations. The same holds for notificationService,
// userOnFileService and remoteConfigurationService, unlike the const readers further down.
std::shared_ptr<ZNLCodeResolverDefaultService> ZNLZenopLibraryFactory::codeResolverService() {
    return withServices([&](Services& services) {
        if (!services.codeResolverService) initializeServices();
        return services.codeResolverService;
    });
}

std::shared_ptr<ZNLNotificationDefaultService> ZNLZenopLibraryFactory::notificationService() {
    return withServices([&](Services& services) {
        if (!services.notificationService) initializeServices();
        return services.notificationService;
    });
}

// The same instance as notificationService gives, seen through its push interface.
std::shared_ptr<ZNLNotificationServicePush> ZNLZenopLibraryFactory::getNotificationServicePush() {
    return notificationService();
}

std::shared_ptr<ZNLUserOnFileService> ZNLZenopLibraryFactory::userOnFileService() {
    return withServices([&](Services& services) {
        if (!services.userOnFileService) initializeServices();
        return services.userOnFileService;
    });
}

std::shared_ptr<ZNLRemoteConfigurationService> ZNLZenopLibraryFactory::remoteConfigurationService() {
    withServices([&](Services& services) {
        if (!services.remoteConfigurationService) initializeServices();
    });
    return withServices([](Services& services) { return services.remoteConfigurationService; });
}

// Uses the configuration present at the first request, or a default one stored then. Once the slot
// is filled, by this method or by injection, the service is returned as it is and the
// configuration no longer affects it here.
std::shared_ptr<ZNLSignatureProviderService> ZNLZenopLibraryFactory::getSignatureProviderService() {
    return withServices([&](Services& services) {
        // The default is stored in securityCoreConfiguration_ itself, so
        // securityCoreConfiguration() below reads the same object that later callers will see.
        // This has to happen before the service is constructed.
        securityCoreConfiguration_.with([](std::shared_ptr<const ZNLSecurityCoreConfiguration>& configuration) {
            if (!configuration) configuration = std::make_shared<ZNLSecurityCoreDefaultConfiguration>();
        });
        if (!services.securityCoreService) {
            services.securityCoreService =
                std::make_shared<ZNLSignatureProviderDefaultService>(securityCoreConfiguration());
        }
        return services.securityCoreService;
    });
}

std::shared_ptr<ZNLOperationProcessing> ZNLZenopLibraryFactory::operationProcessor() {
    return withServices([&](Services& services) {
        if (!services.operationProcessor) {
            // Fetched in a statement of its own, because on a fresh factory it runs the
            // initialisation. With both slots empty, codeResolverService fills the core first, and
            // operationDispatcher then finds the user and payment services ready.
            auto resolver = codeResolverService();
            services.operationProcessor =
                std::make_shared<ZNLOperationProcessor>(getAppUrlService(), std::move(resolver), operationDispatcher());
        }
        return services.operationProcessor;
    });
}

// Needs neither the backend nor the payment core, so asking for it starts no initialisation.
std::shared_ptr<ZNLAppUrlService> ZNLZenopLibraryFactory::getAppUrlService() {
    return withServices([](Services& services) {
        if (!services.appUrlService) services.appUrlService = std::make_shared<ZNLAppUrlDefaultService>();
        return services.appUrlService;
    });
}

// Built alone with the backend scheme of the first request, and kept when the core is
// reinitialised.
std::shared_ptr<ZNLBnplService> ZNLZenopLibraryFactory::getBnplService() {
    return withServices([&](Services& services) {
        if (!services.bnplService)
            services.bnplService = std::make_shared<ZNLBnplDefaultService>(getBackendServiceScheme());
        return services.bnplService;
    });
}

// Makes a new dispatcher on each call; only the processor that receives one is kept in a slot.
std::shared_ptr<ZNLOperationDispatcher> ZNLZenopLibraryFactory::operationDispatcher() {
    // Asked before any initialisation, it would otherwise get no payment service.
    const auto userOnFile = userOnFileService();
    // paymentService() merely reads its slot. The user service is fetched in a separate statement
    // because C++ leaves the evaluation order of arguments open: written inline, the payment slot
    // could be read while it is still null.
    return std::make_shared<ZNLOperationDispatcher>(paymentService(), userOnFile);
}

// The remote configuration parameter is unnamed and unused: the observer polls with the default
// configuration whatever is passed.
std::shared_ptr<ZNLUrlObserver> ZNLZenopLibraryFactory::createUrlObserverWithBackendService(
    std::shared_ptr<ZNLBackendService> backendService, const std::shared_ptr<ZNLRemoteConfigurationService>&) {
    return ZNLUrlObserver::create(std::move(backendService),
                                  ZNLUrlObserverConfiguration::defaultPollingConfiguration());
}

// The service must also be a ZNLOrderObserver, since initializeServices casts it to one and
// attaches it to order processing. Checking here makes a wrong type fail at injection and not
// later as a null observer. A null service passes this check and goes on to setOnce.
void ZNLZenopLibraryFactory::injectCustomPaymentService(std::shared_ptr<ZNLPaymentServiceInternal> service) {
    if (service && !std::dynamic_pointer_cast<ZNLOrderObserver>(service)) {
        throw ZNLZenopLibraryFactoryException("ZNLModuleException.InvalidModule",
                                              "Invalid data provided for argument %@.", "PaymentService");
    }
    withServices([&](Services& services) { setOnce(services.paymentService, std::move(service), "PaymentService"); });
}

// A service injected here stays through reinitializeServices, which does not clear this slot.
void ZNLZenopLibraryFactory::injectCustomSignatureProviderService(
    std::shared_ptr<ZNLSignatureProviderService> service) {
    withServices([&](Services& services) {
        setOnce(services.securityCoreService, std::move(service), "SignatureProviderService");
    });
}

// A plain read that can return null before the core is built. Code that needs a service calls
// getPaymentService.
std::shared_ptr<ZNLPaymentServiceInternal> ZNLZenopLibraryFactory::paymentService() const {
    return withServices([](Services& services) { return services.paymentService; });
}

void ZNLZenopLibraryFactory::setPaymentService(std::shared_ptr<ZNLPaymentServiceInternal> service) {
    withServices([&](Services& services) { services.paymentService = std::move(service); });
}

// Builds the default on first request, unless setBluetoothService has filled the slot before.
std::shared_ptr<BluetoothServiceProtocol> ZNLZenopLibraryFactory::bluetoothService() {
    return withServices([](Services& services) {
        if (!services.bluetoothService) services.bluetoothService = std::make_shared<BluetoothService>();
        return services.bluetoothService;
    });
}

void ZNLZenopLibraryFactory::setBluetoothService(std::shared_ptr<BluetoothServiceProtocol> service) {
    withServices([&](Services& services) { services.bluetoothService = std::move(service); });
}

// Returns null before the beacon service exists, where getSmartBeaconService would start the
// initialisation.
std::shared_ptr<ZNLSmartBeaconService> ZNLZenopLibraryFactory::smartBeaconService() const {
    return withServices([](Services& services) { return services.smartBeaconService; });
}

void ZNLZenopLibraryFactory::setSmartBeaconService(std::shared_ptr<ZNLSmartBeaconService> service) {
    withServices([&](Services& services) { services.smartBeaconService = std::move(service); });
}

std::shared_ptr<ZNLOrderProcessingService> ZNLZenopLibraryFactory::orderProcessingService() const {
    return withServices([](Services& services) { return services.orderProcessingService; });
}

std::shared_ptr<ZNLSignatureProviderService> ZNLZenopLibraryFactory::securityCoreService() const {
    return withServices([](Services& services) { return services.securityCoreService; });
}

std::shared_ptr<ZNLAppUrlService> ZNLZenopLibraryFactory::appUrlService() const {
    return withServices([](Services& services) { return services.appUrlService; });
}

std::shared_ptr<ZNLBnplService> ZNLZenopLibraryFactory::bnplService() const {
    return withServices([](Services& services) { return services.bnplService; });
}

// Set before the initialisation, this service is the one given to the payment service built there,
// and it receives the order observer at the end of that pass.
void ZNLZenopLibraryFactory::setOrderProcessingService(std::shared_ptr<ZNLOrderProcessingService> service) {
    withServices([&](Services& services) { services.orderProcessingService = std::move(service); });
}

void ZNLZenopLibraryFactory::setSecurityCoreService(std::shared_ptr<ZNLSignatureProviderService> service) {
    withServices([&](Services& services) { services.securityCoreService = std::move(service); });
}

void ZNLZenopLibraryFactory::setAppUrlService(std::shared_ptr<ZNLAppUrlService> service) {
    withServices([&](Services& services) { services.appUrlService = std::move(service); });
}

void ZNLZenopLibraryFactory::setBnplService(std::shared_ptr<ZNLBnplService> service) {
    withServices([&](Services& services) { services.bnplService = std::move(service); });
}

// Affects only what is built afterwards: an order processing service that already exists was
// constructed with the earlier notification service. Null empties the slot, and the next
// notificationService call fills it again.
void ZNLZenopLibraryFactory::setNotificationService(std::shared_ptr<ZNLNotificationDefaultService> service) {
    withServices([&](Services& services) { services.notificationService = std::move(service); });
}

void ZNLZenopLibraryFactory::setCodeResolverService(std::shared_ptr<ZNLCodeResolverDefaultService> service) {
    withServices([&](Services& services) { services.codeResolverService = std::move(service); });
}

// Like the notification service, it reaches order processing only if it is set before that service
// is built.
void ZNLZenopLibraryFactory::setUserOnFileService(std::shared_ptr<ZNLUserOnFileService> service) {
    withServices([&](Services& services) { services.userOnFileService = std::move(service); });
}

// Set before the initialisation, this service is used for the code resolver and takes both
// observer registrations, the resolver's and the beacon service's.
void ZNLZenopLibraryFactory::setRemoteConfigurationService(std::shared_ptr<ZNLRemoteConfigurationService> service) {
    withServices([&](Services& services) { services.remoteConfigurationService = std::move(service); });
}

// With null, the next operationProcessor call builds a new one from the resolver and payment
// service of that moment.
void ZNLZenopLibraryFactory::setOperationProcessor(std::shared_ptr<ZNLOperationProcessing> processor) {
    withServices([&](Services& services) { services.operationProcessor = std::move(processor); });
}

// Null until the beacon service has been built or a configuration has been set.
std::shared_ptr<const ZNLPaymentServiceConfiguration> ZNLZenopLibraryFactory::paymentServiceConfiguration() const {
    return withServices([](Services& services) { return services.paymentServiceConfiguration; });
}

// The value stays until initializeServices next builds a beacon service, which stores the default
// configuration in this slot.
void ZNLZenopLibraryFactory::setPaymentServiceConfiguration(
    std::shared_ptr<const ZNLPaymentServiceConfiguration> configuration) {
    withServices([&](Services& services) { services.paymentServiceConfiguration = std::move(configuration); });
}

}  // namespace zenop
