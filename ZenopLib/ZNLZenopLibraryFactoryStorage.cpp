// The factory's local storage, orders, loyalty and marketing: the persistence service, which the initialisation
// builds, and the services built alone on their first request.

#include <Platform/Core/Environment/Directories.h>
#include <ZenopLib/Commons/Logging/Log.h>
#include <ZenopLib/Modules/LoyaltyModule/ZNLLoyaltyService.h>
#include <ZenopLib/Modules/MigrationModule/MigrationService.h>
#include <ZenopLib/Modules/MigrationModule/Migrations/InactiveUsersSupportMigration.h>
#include <ZenopLib/Modules/MobileMarketingModule/ZNLContactBookService.h>
#include <ZenopLib/Modules/MobileMarketingModule/ZNLMobileMarketingService.h>
#include <ZenopLib/Modules/MobileMarketingModule/ZNLMobileMarketingWebService.h>
#include <ZenopLib/Modules/MobileMarketingModule/ZNLPlaceholderProcessor.h>
#include <ZenopLib/Modules/OrderModule/ZNLOrderService.h>
#include <ZenopLib/Modules/PersistenceModule/CoreData/CoreDataStackBuilder.h>
#include <ZenopLib/Modules/PersistenceModule/Services/PersistenceService.h>
#include <ZenopLib/ZNLZenopLibraryFactory.h>

namespace zenop {
// Opens the local store as part of the factory's initialisation, migrates it, and builds the
// order, loyalty and marketing services alone on their first request. The slots sit in a holder of
// their own but under the same servicesLock_ as the payment core, so the two groups can call into
// each other in either direction without a second lock to order. getPersistenceService starts the
// full initialisation, which comes back here through initializePersistence. Mobile marketing is
// the one service with a precondition: a contact book must be set first.
struct ZNLZenopLibraryFactory::StorageServices {
    std::shared_ptr<ZNLContactBookService> contactBookService;
    std::shared_ptr<PersistenceService> persistenceService;
    std::shared_ptr<ZNLOrderService> orderService;
    std::shared_ptr<ZNLLoyaltyService> loyaltyService;
    std::shared_ptr<ZNLMobileMarketingService> mobileMarketingService;
    std::shared_ptr<MigrationService> migrationService;
};

// Same pattern as the payment core's holder: one object, made on first use, lent to the body under
// the lock. If a body throws, as initializePersistence and getMobileMarketingService can, the
// lock_guard still releases the lock.
template <class Body>
auto ZNLZenopLibraryFactory::withStorage(Body&& body) const {
    const std::lock_guard lock(servicesLock_);
    if (!storage_) storage_ = std::make_shared<StorageServices>();
    return body(*storage_);
}

// Called at the end of each initialisation pass, but does its work only while the persistence slot
// is empty. The order is fixed: build the stack, wrap it in the service, then run migrations on
// the service's main context.
void ZNLZenopLibraryFactory::initializePersistence() {
    withStorage([&](StorageServices& storage) {
        // A service set beforehand is taken as ready: no store is built, and no migration is run
        // on it here.
        if (storage.persistenceService) return;
        auto builder = CoreDataStackBuilder::makeDefaultBuilder();
        // Has to be set before build(), which makes the stack from the builder's settings.
        builder.shouldDeleteDatabaseFileOnMigrationFailure = true;
        const auto stack = builder.build();
        // build() returns either a stack or an error. Without a stack there is nothing to persist
        // to, so the failure is thrown with the error's description and the slot stays empty.
        if (!stack) {
            throw ZNLZenopLibraryFactoryException("ZNLPaymentModuleException.FailedModuleInit",
                                                  "Failed to initialize %@",
                                                  "CoreDataStack with Error: " + stack.error().description());
        }
        const auto persistence = PersistenceDefaultService::makePersistenceDefaultService(*stack);
        storage.persistenceService = persistence;

        // A store in memory starts empty in the new numbering, and nothing of it outlives the process.
        if ((*stack)->isThrowAway()) return;
        // Takes the same lock again on this thread and builds the migration service if its slot is
        // empty.
        const auto migrations = migrationService();
        const auto inactiveUsers = std::make_shared<InactiveUsersSupportMigration>(persistence->mainContext());
        // A store whose migration is recorded is already in the new numbering: its mark keeps it there even when the
        // record is lost later.
        if (migrations->hasMigrationRecord(inactiveUsers->id())) {
            // A failed mark is logged and nothing more: the initialisation goes on with the store
            // as it is.
            if (const auto marked = inactiveUsers->markStore(); !marked) {
                ZNL_APP_LOG(error, "Failed to mark the migrated store: {}", marked.error().localizedDescription());
            }
        }
        // Runs whether or not a record was found above; the marking step does not replace it.
        migrations->executeMigrations({inactiveUsers});
    });
}

// Lets reinitializeServices clear a slot whose holder type is complete only in this source file.
// The next migrationService call builds a new service on the same file path.
void ZNLZenopLibraryFactory::dropMigrationService() {
    withStorage([](StorageServices& storage) { storage.migrationService.reset(); });
}

std::shared_ptr<ZNLContactBookService> ZNLZenopLibraryFactory::contactBookService() const {
    return withStorage([](StorageServices& storage) { return storage.contactBookService; });
}

// Has to be called before the first getMobileMarketingService that builds the default service,
// which takes the contact book in its constructor.
void ZNLZenopLibraryFactory::setContactBookService(std::shared_ptr<ZNLContactBookService> service) {
    withStorage([&](StorageServices& storage) {
        setOnce(storage.contactBookService, std::move(service), "ContactBookService");
    });
}

// An empty slot starts the whole initialisation and not just the storage part, so the payment core
// is built as well. The nested pass fills the slot that the next line returns.
std::shared_ptr<PersistenceService> ZNLZenopLibraryFactory::getPersistenceService() {
    return withStorage([&](StorageServices& storage) {
        if (!storage.persistenceService) initializeServices();
        return storage.persistenceService;
    });
}

// Builds on demand although it has no get in its name. The records file sits directly in the
// library directory: for a library path of /data/Library it is /data/Library/migrations.json.
std::shared_ptr<MigrationService> ZNLZenopLibraryFactory::migrationService() {
    return withStorage([](StorageServices& storage) {
        if (!storage.migrationService) {
            storage.migrationService =
                std::make_shared<MigrationDefaultService>(Directories::path(Directory::library) / "migrations.json");
        }
        return storage.migrationService;
    });
}

// Built with the backend scheme of the first request and then kept; reinitializeServices does not
// clear it, nor the loyalty and marketing services.
std::shared_ptr<ZNLOrderService> ZNLZenopLibraryFactory::getOrderService() {
    return withStorage([&](StorageServices& storage) {
        if (!storage.orderService)
            storage.orderService = std::make_shared<ZNLOrderDefaultService>(getBackendServiceScheme());
        return storage.orderService;
    });
}

std::shared_ptr<ZNLLoyaltyService> ZNLZenopLibraryFactory::getLoyaltyService() {
    return withStorage([&](StorageServices& storage) {
        if (!storage.loyaltyService) {
            storage.loyaltyService = std::make_shared<ZNLLoyaltyDefaultService>(getBackendServiceScheme());
        }
        return storage.loyaltyService;
    });
}

std::shared_ptr<ZNLMobileMarketingService> ZNLZenopLibraryFactory::getMobileMarketingService() {
    return withStorage([&](StorageServices& storage) {
        // Checked before the contact book, so an injected or set marketing service is returned
        // even when no contact book was given.
        if (storage.mobileMarketingService) return storage.mobileMarketingService;
        // The contact book has no default to fall back on, so its absence is an error for the
        // caller and not a reason to build one.
        if (!storage.contactBookService) {
            throw ZNLZenopLibraryFactoryException("ZNLModuleException.MissingModule",
                                                  "Required module: '%@' was not initialized.", "ContactBookService");
        }
        storage.mobileMarketingService = std::make_shared<ZNLMobileMarketingDefaultService>(
            std::make_shared<ZNLMobileMarketingDefaultWebService>(getBackendServiceScheme()),
            std::make_shared<ZNLPlaceholderDefaultProcessor>(), storage.contactBookService);
        return storage.mobileMarketingService;
    });
}

// An injected service fills the slot that getLoyaltyService checks, so no default is built while
// it is there.
void ZNLZenopLibraryFactory::injectCustomLoyaltyService(std::shared_ptr<ZNLLoyaltyService> service) {
    withStorage(
        [&](StorageServices& storage) { setOnce(storage.loyaltyService, std::move(service), "LoyaltyService"); });
}

void ZNLZenopLibraryFactory::injectCustomMobileMarketingService(std::shared_ptr<ZNLMobileMarketingService> service) {
    withStorage([&](StorageServices& storage) {
        setOnce(storage.mobileMarketingService, std::move(service), "MobileMarketingService");
    });
}

// A plain read: null before the initialisation, and it never starts one.
std::shared_ptr<PersistenceService> ZNLZenopLibraryFactory::persistenceService() const {
    return withStorage([](StorageServices& storage) { return storage.persistenceService; });
}

// Called before the initialisation, it makes initializePersistence return at once.
void ZNLZenopLibraryFactory::setPersistenceService(std::shared_ptr<PersistenceService> service) {
    withStorage([&](StorageServices& storage) { storage.persistenceService = std::move(service); });
}

// Set before the initialisation, this service is the one that checks the record and runs the
// migrations. reinitializeServices drops it again.
void ZNLZenopLibraryFactory::setMigrationService(std::shared_ptr<MigrationService> service) {
    withStorage([&](StorageServices& storage) { storage.migrationService = std::move(service); });
}

std::shared_ptr<ZNLOrderService> ZNLZenopLibraryFactory::orderService() const {
    return withStorage([](StorageServices& storage) { return storage.orderService; });
}

// Null empties the slot, and the next getOrderService builds a default service.
void ZNLZenopLibraryFactory::setOrderService(std::shared_ptr<ZNLOrderService> service) {
    withStorage([&](StorageServices& storage) { storage.orderService = std::move(service); });
}

std::shared_ptr<ZNLLoyaltyService> ZNLZenopLibraryFactory::loyaltyService() const {
    return withStorage([](StorageServices& storage) { return storage.loyaltyService; });
}

void ZNLZenopLibraryFactory::setLoyaltyService(std::shared_ptr<ZNLLoyaltyService> service) {
    withStorage([&](StorageServices& storage) { storage.loyaltyService = std::move(service); });
}

std::shared_ptr<ZNLMobileMarketingService> ZNLZenopLibraryFactory::mobileMarketingService() const {
    return withStorage([](StorageServices& storage) { return storage.mobileMarketingService; });
}

// Overwrites the slot directly, with no contact book needed. After null, getMobileMarketingService
// builds the default again and requires the contact book.
void ZNLZenopLibraryFactory::setMobileMarketingService(std::shared_ptr<ZNLMobileMarketingService> service) {
    withStorage([&](StorageServices& storage) { storage.mobileMarketingService = std::move(service); });
}

}  // namespace zenop
