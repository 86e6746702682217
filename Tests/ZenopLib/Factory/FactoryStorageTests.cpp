/*
 * Runs factories against a store on disk to see what survives a reinitialisation and what survives
 * a new launch. A launch is a fresh factory over the same directories, so whatever a second one
 * finds must have come from the files. The tests prepare the store and the migration record by
 * hand, start a launch and read the order states back. Others check which services are built on
 * request, which may be injected, and that a service can be set only before the factory has one.
 */
#include <fstream>

#include <gmock/gmock.h>

#include <Platform/Core/Environment/Directories.h>
#include <Platform/Core/Text/Format.h>
#include <Tests/ZenopLib/Modules/PaymentModule/PaymentFixture.h>
#include <ZenopLib/Modules/LoyaltyModule/ZNLLoyaltyService.h>
#include <ZenopLib/Modules/MigrationModule/Migrations/InactiveUsersSupportMigration.h>
#include <ZenopLib/Modules/MobileMarketingModule/ZNLContactBookService.h>
#include <ZenopLib/Modules/MobileMarketingModule/ZNLMobileMarketingService.h>
#include <ZenopLib/Modules/OrderModule/ZNLOrderService.h>
#include <ZenopLib/Modules/PersistenceModule/CoreData/CoreDataStackBuilder.h>
#include <ZenopLib/Modules/PersistenceModule/Services/PersistenceService.h>
#include <ZenopLib/ZNLZenopLibraryFactory.h>

namespace tests {
namespace {

using namespace zenop;
using testing::ElementsAre;

// Knows no contact at all; the tests need it only as an object to hand to the factory and
// recognise again.
class NoContacts final : public ZNLContactBookService {
public:
    std::optional<std::string> contactDisplayNameWithPhoneNumber(std::string_view) override { return std::nullopt; }
};

/// A factory as a host configures it, one per launch.
class Launch {
public:
    // Both configurations are set before the factory is asked for any service.
    Launch(const std::shared_ptr<ZNLBackendServiceConfiguration>& scheme,
           const std::shared_ptr<ZNLBackendServiceConfiguration>& unauthorized) {
        factory.setBackendServiceSchemeConfiguration(scheme);
        factory.setBackendServiceUnauthorizedSchemeConfiguration(unauthorized);
    }

    ZNLZenopLibraryFactory factory;
};

class FactoryStorageTest : public BackendTest {
protected:
    // The directories stay the same from call to call, so a second launch meets the store and
    // records left by the first.
    std::unique_ptr<Launch> launch() { return std::make_unique<Launch>(configuration, configurationFor(unauthorized)); }

    // Works only for the default service: for another implementation the cast gives null, which is
    // dereferenced here.
    static std::shared_ptr<CoreDataStack> stackOf(const std::shared_ptr<PersistenceService>& persistence) {
        return std::dynamic_pointer_cast<PersistenceDefaultService>(persistence)->coreDataStack();
    }

    /// Stores orders with these states, as an earlier launch left them.
    void storeStates(std::initializer_list<std::int32_t> states) {
        // Builds the service without a factory, so no migration runs and the rows keep the given
        // states until a launch opens them.
        const auto persistence = PersistenceDefaultService::makePersistenceDefaultService(
            valueOf(CoreDataStackBuilder::makeDefaultBuilder().build()));
        for (const std::int32_t state : states) {
            const auto row = persistence->transactionStore()->newObject();
            row->setOrderStateValue(state);
            // The date is derived from the state, so 36, 37 and 79 lie at 36, 37 and 79 seconds
            // after the epoch. A migration changes the state but not this date, which keeps the
            // order of the rows known.
            row->setCreationDate(dateSince1970(state));
        }
        persistence->transactionStore()->save();
    }

    static std::vector<std::int32_t> states(PersistenceService& persistence) {
        auto request = persistence.transactionStore()->newFetchRequest();
        // Without a sort order the rows could come back in any sequence, and the comparisons with
        // fixed lists would not hold.
        request.sortDescriptors = {{"creationDate"}};
        std::vector<std::int32_t> values;
        for (const auto& row : persistence.transactionStore()->fetch(request))
            values.push_back(row->orderStateValue());
        return values;
    }

    ScriptedBackend& unauthorized = addBackend();
    const Path storeFile = Directories::path(Directory::applicationSupport) / "Zenop.sqlite";
    const Path records = Directories::path(Directory::library) / "migrations.json";
};

TEST_F(FactoryStorageTest, TheInitialisationOpensTheStoreAndMigratesItOnce) {
    storeStates({36, 37, 79});
    // The launch owns the factory, so it must stay alive for as long as the reference to the
    // factory is used.
    const auto first = launch();
    auto& factory = first->factory;
    const auto persistence = factory.getPersistenceService();
    ASSERT_NE(persistence, nullptr);
    // This accessor builds nothing itself. A payment service found here shows that asking for
    // persistence ran the whole initialisation.
    EXPECT_NE(factory.paymentService(), nullptr);
    EXPECT_EQ(factory.persistenceService(), persistence);
    EXPECT_FALSE(stackOf(persistence)->isThrowAway());
    EXPECT_TRUE(std::filesystem::exists(storeFile));
    // The migration moves 37 to 38 and 79 to 80, and leaves 36 alone.
    EXPECT_THAT(states(*persistence), ElementsAre(36, 38, 80));
    const auto migrations = factory.migrationService();
    EXPECT_TRUE(migrations->hasMigrationRecord("InactiveUsersSupportMigration"));
    EXPECT_EQ(factory.migrationService(), migrations);

    const auto payment = factory.getPaymentService();
    // Payment and migration services are replaced, while the open store is kept. The states must
    // not move a second time.
    factory.reinitializeServices();
    EXPECT_NE(factory.getPaymentService(), payment);
    EXPECT_EQ(factory.getPersistenceService(), persistence);
    EXPECT_NE(factory.migrationService(), migrations);
    EXPECT_THAT(states(*persistence), ElementsAre(36, 38, 80));

    // The next launch, even one that has lost the records, finds the states where they are.
    std::filesystem::remove(records);
    // The record is gone, so the store itself has to show that it was migrated already.
    EXPECT_THAT(states(*launch()->factory.getPersistenceService()), ElementsAre(36, 38, 80));
}

TEST_F(FactoryStorageTest, AStoreWhoseMigrationIsRecordedIsMarkedAndKeepsItsStates) {
    storeStates({40});
    // The temporary stream is closed at the end of the statement, so the record is complete before
    // the launch reads it.
    std::ofstream(records) << R"([{"migrationName":"InactiveUsersSupportMigration"}])";
    {
        // The launch is a temporary and ends with this statement, while the persistence service
        // lives on until the block closes.
        const auto persistence = launch()->factory.getPersistenceService();
        EXPECT_THAT(states(*persistence), ElementsAre(40));
        // A store with a recorded migration gets the mark as well. That is why 40 stays 40 further
        // down, after the record has been removed.
        EXPECT_TRUE(InactiveUsersSupportMigration(persistence->mainContext()).isStoreMarked());
    }
    std::filesystem::remove(records);
    EXPECT_THAT(states(*launch()->factory.getPersistenceService()), ElementsAre(40));
}

TEST_F(FactoryStorageTest, AGarbageFileIsReplacedAndAnUnusableOneIsKeptWithoutMigrations) {
    // The stream below does not create directories, so without this step no garbage file would be
    // written.
    std::filesystem::create_directories(storeFile.parent_path());
    std::ofstream(storeFile) << "no store at all, only some text that is long enough to be read as a header";
    EXPECT_FALSE(stackOf(launch()->factory.getPersistenceService())->isThrowAway());
    // The replacement is a real store on disk, so its migrations run and are recorded.
    EXPECT_TRUE(std::filesystem::exists(records));

    std::filesystem::remove(storeFile);
    std::filesystem::remove(records);
    // A directory in the store's place cannot be opened as a database file. The factory then works
    // with a throw-away stack, leaves the directory where it is and writes no migration record, so
    // nothing claims that the real store was migrated.
    std::filesystem::create_directory(storeFile);
    const auto persistence = launch()->factory.getPersistenceService();
    EXPECT_TRUE(stackOf(persistence)->isThrowAway());
    EXPECT_TRUE(std::filesystem::is_directory(storeFile));
    EXPECT_FALSE(std::filesystem::exists(records));
}

TEST_F(FactoryStorageTest, OrderAndLoyaltyAreMadeOnceAndKeptAcrossAReinitialisation) {
    const auto first = launch();
    auto& factory = first->factory;
    EXPECT_EQ(factory.orderService(), nullptr);
    const auto orders = factory.getOrderService();
    ASSERT_NE(orders, nullptr);
    EXPECT_EQ(factory.getOrderService(), orders);
    // Orders do not need the payment core, and asking for them does not start it.
    EXPECT_EQ(factory.paymentService(), nullptr);

    const auto loyalty = std::make_shared<ZNLLoyaltyDefaultService>(transport);
    // Injection works only while the factory has no loyalty service. The second attempt is refused
    // even though it passes the same object.
    factory.injectCustomLoyaltyService(loyalty);
    EXPECT_EQ(factory.getLoyaltyService(), loyalty);
    const Exception late = thrownBy([&] { factory.injectCustomLoyaltyService(loyalty); });
    EXPECT_EQ(late.name(), "ZNLModuleException.AlreadyInitialisedModule");
    EXPECT_EQ(late.reason(), "Module was already initialised, LoyaltyService can only be initialised once");

    // Builds the payment core first, so that the reinitialisation has services to replace; orders
    // and loyalty are not among them.
    factory.getPaymentService();
    factory.reinitializeServices();
    EXPECT_EQ(factory.getOrderService(), orders);
    EXPECT_EQ(factory.getLoyaltyService(), loyalty);
    EXPECT_NE(launch()->factory.getLoyaltyService(), nullptr);
}

TEST_F(FactoryStorageTest, OrdersAndSubscriptionsComeOverTheSchemeBackendIntoTheStore) {
    const auto first = launch();
    auto& factory = first->factory;
    const std::string order = "0000000a-0000-4000-8000-00000000000a";
    const std::string program = "abcdef00-0000-4000-8000-000000000000";
    // The start date passed to the order service turns up in the query as since. Doubled braces in
    // the answer are format escapes for single ones.
    backend.expect("GET /smartphone/service/v22/orders?limit=300&since=2026-01-01T00:00:00Z",
                   Answer::json(fmt::format(R"({{"entries": [{{"ctlCreTs": "2026-01-02T10:00:00Z",
                       "ctlModTs": "2026-01-02T11:00:00Z", "orderUuid": "{}", "orderType": "PAYMENT",
                       "orderState": "SUCCESSFUL", "transactionSide": "DEBIT"}}],
                       "serverUpdateTime": "2026-01-03T00:00:00Z"}})",
                                            order)));
    Awaited<Result<ZNLOrderList>> page;
    factory.getOrderService()->getOrdersSinceDate(date("2026-01-01T00:00:00Z"), std::nullopt, page);
    const auto persistence = factory.getPersistenceService();
    // The test hands the received entries to the store itself, joining the web side and the
    // storage side.
    persistence->persist(valueOf(page.get()).entries, {});

    backend.expect("GET /smartphone/service/v22/privateCustomers/loyalties",
                   Answer::json(fmt::format(R"({{"merchantLoyalties": [{{"programColor": "#fff",
                       "programTitleTheme": "LIGHT", "programUuid": "{}", "showOnPaymentScreen": true,
                       "skipProgramPresentationScreen": false, "status": "ACTIVE", "programTitle": "Card"}}]}})",
                                            program)));
    Awaited<Result<std::vector<ZNLLoyaltySubscription>>> subscriptions;
    factory.getLoyaltyService()->getSubscriptionsWithCompletionHandler(subscriptions);
    persistence->persist(valueOf(subscriptions.get()));

    // Another factory, with the first still alive, finds the order by its id and the card by its
    // title.
    const auto reopened = launch()->factory.getPersistenceService();
    EXPECT_NE(reopened->transactionStore()->transaction(uuid(order)), nullptr);
    const auto cards = reopened->loyaltyStore()->allObjects();
    ASSERT_EQ(cards.size(), 1U);
    EXPECT_EQ(cards[0]->title(), "Card");
}

TEST_F(FactoryStorageTest, TheMarketingServiceNeedsTheContactBookFirst) {
    const auto first = launch();
    auto& factory = first->factory;
    // The failed request leaves nothing behind: the plain accessor still gives null, and the same
    // factory can build the service once the contact book is set.
    const Exception missing = thrownBy([&] { factory.getMobileMarketingService(); });
    EXPECT_EQ(missing.name(), "ZNLModuleException.MissingModule");
    EXPECT_EQ(missing.reason(), "Required module: 'ContactBookService' was not initialized.");
    EXPECT_EQ(factory.mobileMarketingService(), nullptr);

    const auto contacts = std::make_shared<NoContacts>();
    factory.setContactBookService(contacts);
    EXPECT_EQ(factory.contactBookService(), contacts);
    // The contact book is set once; even the same object is refused a second time.
    const Exception twice = thrownBy([&] { factory.setContactBookService(contacts); });
    EXPECT_EQ(twice.name(), "ZNLModuleException.AlreadyInitialisedModule");
    EXPECT_EQ(twice.reason(), "Module was already initialised, ContactBookService can only be initialised once");

    const auto marketing = factory.getMobileMarketingService();
    const auto built = std::dynamic_pointer_cast<ZNLMobileMarketingDefaultService>(marketing);
    ASSERT_NE(built, nullptr);
    EXPECT_EQ(built->contactBookService(), contacts);
    EXPECT_NE(built->webService(), nullptr);
    EXPECT_NE(built->placeholderProcessor(), nullptr);
    EXPECT_EQ(factory.getMobileMarketingService(), marketing);
    EXPECT_EQ(thrownBy([&] { factory.injectCustomMobileMarketingService(marketing); }).reason(),
              "Module was already initialised, MobileMarketingService can only be initialised once");

    const auto other = launch();
    // No contact book was set on this factory. An injected service does not need one, since the
    // factory has nothing to build.
    other->factory.injectCustomMobileMarketingService(marketing);
    EXPECT_EQ(other->factory.getMobileMarketingService(), marketing);
}

}  // namespace
}  // namespace tests
