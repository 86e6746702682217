/*
 * Checks how the factory builds its services, links them and lets them go. The first request for a
 * payment, beacon or remote configuration service builds the payment core as one set, even when
 * several threads ask at once, and the payment service becomes both beacon delegate and order
 * observer. A reinitialisation replaces that core but keeps storage, Bluetooth and the signature
 * provider. A payment under way holds on to its old service until it ends. Scripted backends and a
 * recording host let whole payments run from a scanned code to confirmation or cancellation.
 */
#include <array>
#include <latch>
#include <thread>

#include <gmock/gmock.h>

#include <Tests/ZenopLib/Modules/PaymentModule/PaymentFixture.h>
#include <ZenopLib/Commons/Logging/Log.h>
#include <ZenopLib/Commons/Logging/ZNLLogging.h>
#include <ZenopLib/Commons/UrlObserver/ZNLUrlObserver.h>
#include <ZenopLib/Modules/AppUrlModule/ZNLAppUrlService.h>
#include <ZenopLib/Modules/BackendCommunicationModule/ZNLBackendServiceConfiguration.h>
#include <ZenopLib/Modules/MigrationModule/MigrationService.h>
#include <ZenopLib/Modules/NotificationModule/ZNLNotificationDefaultService.h>
#include <ZenopLib/Modules/PaymentModule/ZNLPaymentOperation.h>
#include <ZenopLib/Modules/PersistenceModule/Services/PersistenceService.h>
#include <ZenopLib/Modules/RemoteConfigurationModule/ZNLRemoteConfigurationService.h>
#include <ZenopLib/Modules/SecurityCoreModule/ZNLSecurityCoreConfiguration.h>
#include <ZenopLib/Modules/SecurityCoreModule/ZNLSignatureProviderService.h>
#include <ZenopLib/Modules/SmartBeaconModule/ZNLSmartBeaconDefaultService.h>
#include <ZenopLib/ZNLZenopLibraryFactory.h>

namespace tests {
namespace {

using namespace zenop;

class FactoryTest : public BackendTest {
protected:
    // The body runs after the members are initialised, so it may use the second backend although
    // that is declared after the factory.
    FactoryTest() {
        factory.setBackendServiceSchemeConfiguration(configuration);
        factory.setBackendServiceUnauthorizedSchemeConfiguration(configurationFor(unauthorized));
    }

    ZNLZenopLibraryFactory factory;
    ScriptedBackend& unauthorized = addBackend();
    const std::shared_ptr<RecordingSmartBeacon> beacon = std::make_shared<RecordingSmartBeacon>();
    const std::shared_ptr<RecordingHost> host = std::make_shared<RecordingHost>();
};

TEST(SharedFactory, ThreadsAskingAtOnceGetOneFactoryThatLogsFromTheStart) {
    std::array<ZNLZenopLibraryFactory*, 4> seen{};
    {
        // Holds the threads until all four have arrived, so that their first calls fall as close
        // together as possible.
        std::latch ready(seen.size());
        // Declared after the latch, so the threads are joined before the latch goes. The block
        // therefore ends with all four results written.
        std::vector<std::jthread> askers;
        for (auto& slot : seen) {
            // The captured reference leads to the array element itself. Each thread writes its own
            // element, so the array needs no lock.
            askers.emplace_back([&] {
                ready.arrive_and_wait();
                slot = &ZNLZenopLibraryFactory::sharedInstance();
            });
        }
    }
    for (const auto* factory : seen)
        EXPECT_EQ(factory, seen[0]);
    const auto logging = seen[0]->logging();
    ASSERT_NE(logging, nullptr);
    EXPECT_EQ(logging->logLevel(), ZNL_LOG_LEVEL_INFO);
    // The shared factory may have logged before, so the test counts the increase and not the
    // total.
    const auto before = logging->inMemoryLogs().size();
    ZNLLogInfo("Started");
    EXPECT_EQ(logging->inMemoryLogs().size(), before + 1);
}

TEST_F(FactoryTest, TheFirstRequestBuildsThePaymentCoreTogether) {
    const auto payment = factory.getPaymentService();
    ASSERT_NE(payment, nullptr);
    const auto smartBeacon = std::dynamic_pointer_cast<ZNLSmartBeaconDefaultService>(factory.getSmartBeaconService());
    ASSERT_NE(smartBeacon, nullptr);
    // The same three seconds appear in the payment configuration as the time until pairing goes
    // offline.
    EXPECT_EQ(smartBeacon->pairingTimeout(), Seconds(3.0));
    // The cast brings both pointers to the same interface type, which the comparison needs; it
    // would give null if the payment service did not implement that interface.
    EXPECT_EQ(smartBeacon->beaconDelegate(), std::dynamic_pointer_cast<ZNLBeaconDelegate>(payment));
    // Building the beacon service does not initialise it.
    EXPECT_FALSE(smartBeacon->isInitialized());
    const auto concrete = std::dynamic_pointer_cast<ZNLPaymentDefaultService>(payment);
    EXPECT_NE(std::dynamic_pointer_cast<ZNLSmartBeaconPairingDefaultDataSource>(concrete->paymentPairingDataSource()),
              nullptr);
    EXPECT_EQ(factory.orderProcessingService()->orderObserver(), std::dynamic_pointer_cast<ZNLOrderObserver>(payment));
    EXPECT_EQ(factory.paymentServiceConfiguration()->pairingTimeoutToOffline, 3.0);
    EXPECT_EQ(factory.getPaymentService(), payment);
    EXPECT_NE(factory.codeResolverService(), nullptr);
    EXPECT_EQ(factory.getNotificationServicePush(), factory.notificationService());
    EXPECT_EQ(factory.operationDispatcher()->paymentService(), payment);
    // The dispatcher is made anew on each call. Both results live until the end of the statement,
    // so they cannot share an address by chance.
    EXPECT_NE(factory.operationDispatcher(), factory.operationDispatcher());

    // Too late even for the very object the factory already holds: what counts is that there is
    // one.
    const Exception late = thrownBy([&] { factory.injectCustomPaymentService(payment); });
    EXPECT_EQ(late.name(), "ZNLModuleException.AlreadyInitialisedModule");
    EXPECT_EQ(late.reason(), "Module was already initialised, PaymentService can only be initialised once");

    const auto bluetooth = factory.bluetoothService();
    EXPECT_NE(bluetooth, nullptr);
    factory.reinitializeServices();
    const auto rebuilt = factory.getPaymentService();
    EXPECT_NE(rebuilt, payment);
    EXPECT_NE(factory.getSmartBeaconService(), smartBeacon);
    // The new beacon service must report to the new payment service; a link to the old one would
    // send its events to a dropped object.
    EXPECT_EQ(factory.getSmartBeaconService()->beaconDelegate(), std::dynamic_pointer_cast<ZNLBeaconDelegate>(rebuilt));
    // The Bluetooth service is not part of what is rebuilt, so the new beacon service comes up
    // beside the old Bluetooth object.
    EXPECT_EQ(factory.bluetoothService(), bluetooth);
}

TEST_F(FactoryTest, PlainSettersReplaceWhatTheGettersHandOut) {
    const auto appUrl = factory.getAppUrlService();
    // The plain setter takes null and empties the slot. The plain accessor then shows null, while
    // the building getter makes a new service.
    factory.setAppUrlService(nullptr);
    EXPECT_EQ(factory.appUrlService(), nullptr);
    // The first service is still held here, so a new one cannot turn up at the same address and
    // look equal.
    EXPECT_NE(factory.getAppUrlService(), appUrl);

    // Runs the initialisation first, so that the setters below replace services that exist and are
    // not overwritten by a later build.
    factory.initializeServices();
    const auto notifications = std::make_shared<ZNLNotificationDefaultService>(transport);
    factory.setNotificationService(notifications);
    factory.setOrderProcessingService(nullptr);
    factory.setSecurityCoreService(nullptr);
    EXPECT_EQ(factory.notificationService(), notifications);
    EXPECT_EQ(factory.orderProcessingService(), nullptr);
    EXPECT_EQ(factory.securityCoreService(), nullptr);
}

TEST_F(FactoryTest, ThreadsAskingAtOnceGetTheServicesOfOneInitialisation) {
    constexpr int threads = 6;
    // Sized in advance, so that each thread writes its own slot and no vector grows while the
    // threads run.
    std::vector<std::shared_ptr<ZNLPaymentServiceInternal>> payments(threads);
    std::vector<std::shared_ptr<ZNLSmartBeaconService>> beacons(threads);
    std::vector<std::shared_ptr<ZNLRemoteConfigurationService>> configurations(threads);
    std::vector<std::shared_ptr<ZNLSignatureProviderService>> providers(threads);
    {
        std::latch ready(threads);
        std::vector<std::jthread> askers;
        for (int index = 0; index < threads; ++index) {
            // The index is captured by value because the loop goes on changing its own copy while
            // the threads run.
            askers.emplace_back([&, index] {
                ready.arrive_and_wait();
                // Each enters the payment core through another door.
                switch (index % 3) {
                    // Threads 0 and 3 start with payment, 1 and 4 with the beacon, 2 and 5 with
                    // the remote configuration.
                    case 0: payments[index] = factory.getPaymentService(); break;
                    case 1: beacons[index] = factory.getSmartBeaconService(); break;
                    default: configurations[index] = factory.remoteConfigurationService();
                }
                providers[index] = factory.getSignatureProviderService();
                // Fills in what this thread did not ask for at first, so that afterwards every
                // slot can be compared with slot 0.
                if (!payments[index]) payments[index] = factory.getPaymentService();
                if (!beacons[index]) beacons[index] = factory.getSmartBeaconService();
                if (!configurations[index]) configurations[index] = factory.remoteConfigurationService();
            });
        }
    }
    ASSERT_NE(payments[0], nullptr);
    for (int index = 0; index < threads; ++index) {
        EXPECT_EQ(payments[index], payments[0]);
        EXPECT_EQ(beacons[index], beacons[0]);
        EXPECT_EQ(configurations[index], configurations[0]);
        EXPECT_EQ(providers[index], providers[0]);
    }
    // Equal pointers alone would not show that the services belong together. The links between
    // them must also lead to the one payment service.
    EXPECT_EQ(beacons[0]->beaconDelegate(), std::dynamic_pointer_cast<ZNLBeaconDelegate>(payments[0]));
    EXPECT_EQ(factory.orderProcessingService()->orderObserver(),
              std::dynamic_pointer_cast<ZNLOrderObserver>(payments[0]));
}

TEST_F(FactoryTest, AReinitialisationInTheMiddleOfAPaymentReleasesWhatItDropsOnceThatPaymentEnds) {
    // A weak pointer to const void can watch a service of any type without keeping it alive.
    std::vector<std::pair<std::string, std::weak_ptr<const void>>> dropped;
    // The strong pointer passed in ends with the call, so only the weak one remains. The null
    // check matters because an empty pointer would count as expired later and pass unnoticed.
    const auto drops = [&](std::string name, std::shared_ptr<const void> service) {
        ASSERT_NE(service, nullptr) << name;
        dropped.emplace_back(std::move(name), service);
    };
    std::weak_ptr<ZNLPaymentServiceInternal> earlier;
    {
        // The strong pointers stay inside this block. One left over outside would keep its service
        // alive and spoil the checks for expiry.
        const auto payment = factory.getPaymentService();
        backend.expect(pendingRoute, Answer::status(200));
        payment->setDelegate(host);
        backend.expect(codeRoute, codeAnswer());
        backend.expect(pollRoute(), pollAnswer("WAITING_CONFIRMATION"));
        factory.operationProcessor()->resolveCode(
            "CODE-1", ZNLCodeResolutionOptions(false, ZNLStartingOrigin::qrCodeScan),
            [&](ZNLResolvedOperationType, ZNLResolvedPayload, std::optional<Error>) {
                payment->processCurrentPayment(nullptr);
            });
        // Two events, pairing and the request for confirmation, mean that the payment now waits
        // for the host. The wait also keeps the block open while the callback still refers to its
        // local payment.
        ASSERT_TRUE(eventually([&] { return host->events.size() == 2; }));
        settle();
        // The payment waits for the host's confirmation, and its operation holds the blocking queue.
        const auto queue = std::dynamic_pointer_cast<ZNLPaymentDefaultService>(payment)->blockingOperationQueue();
        ASSERT_EQ(BlockingOperationQueue::operationTypeForOperation(queue->blockingOperation().get()),
                  ZNLOperationType::payment);

        earlier = payment;
        drops("payment", payment);
        drops("queue", queue);
        drops("smart beacon", factory.getSmartBeaconService());
        drops("order processing", factory.orderProcessingService());
        drops("remote configuration", factory.remoteConfigurationService());
        drops("code resolver", factory.codeResolverService());
        drops("notification", factory.notificationService());
        drops("user on file", factory.userOnFileService());
        drops("operation processor", factory.operationProcessor());
        drops("migration", factory.migrationService());
    }
    // Holds the services that must survive, so that the comparison after the reinitialisation is
    // with live objects.
    const auto kept =
        std::make_tuple(factory.getPersistenceService(), factory.bluetoothService(), factory.getAppUrlService(),
                        factory.getSignatureProviderService(), factory.getBackendServiceScheme());

    // The factory lets go of its old services here, but the blocking payment operation still holds
    // the old payment service.
    factory.reinitializeServices();
    settle();
    EXPECT_EQ(std::make_tuple(factory.getPersistenceService(), factory.bluetoothService(), factory.getAppUrlService(),
                              factory.getSignatureProviderService(), factory.getBackendServiceScheme()),
              kept);

    // The payment under way keeps its service, which the host can still end it with.
    {
        // Only the running payment can have kept this service alive. The lock ends with the block,
        // so it does not delay the release.
        const auto payment = earlier.lock();
        ASSERT_NE(payment, nullptr);
        ASSERT_NE(payment->currentPayment(), nullptr);
        backend.expect(cancelRoute, Answer::json("{}"));
        // Ends the payment through the old service, which still reaches the backend and its host.
        // Its operation then finishes and gives up its hold.
        payment->cancelCurrentPayment();
        ASSERT_TRUE(eventually([&] { return host->events.size() == 3; }));
        EXPECT_EQ(host->events.back(), "cancelled");
    }
    settle();
    // Not just the payment service but the other services of the old core must be gone; one that
    // stays would point to a cycle of strong pointers or a forgotten holder.
    for (const auto& [name, service] : dropped)
        EXPECT_TRUE(service.expired()) << name << " is still alive";

    // The new payment core pays from the start.
    const auto payment = factory.getPaymentService();
    backend.expect(pendingRoute, Answer::status(200));
    payment->setDelegate(host);
    backend.expect(codeRoute, codeAnswer());
    backend.expect(pollRoute(), pollAnswer("WAITING_CONFIRMATION"));
    // The list holds three events from the first payment. Unless it is emptied, the wait for two
    // events below could not tell the payments apart.
    host->events.clear();
    factory.operationProcessor()->resolveCode(
        "CODE-1", ZNLCodeResolutionOptions(false, ZNLStartingOrigin::qrCodeScan),
        [&](ZNLResolvedOperationType, ZNLResolvedPayload, std::optional<Error> error) {
            EXPECT_FALSE(error);
            payment->processCurrentPayment(nullptr);
        });
    ASSERT_TRUE(eventually([&] { return host->events.size() == 2; }));
    EXPECT_THAT(host->events, testing::ElementsAre("paired", "confirm"));
    // Ended, it lets its service go with the factory.
    backend.expect(cancelRoute, Answer::json("{}"));
    payment->cancelCurrentPayment();
    ASSERT_TRUE(eventually([&] { return host->events.size() == 3; }));
    EXPECT_EQ(host->events.back(), "cancelled");
}

TEST_F(FactoryTest, APaymentOperationHoldsItsServiceUntilThePaymentEnds) {
    // The queue is made by the test and outlives the service, so it can be asked afterwards
    // whether it is free again.
    const auto queue = BlockingOperationQueue::blockingOperationQueue();
    auto payment = ZNLPaymentDefaultService::create(
        std::make_shared<ZNLPaymentServiceConfiguration>(), transport, beacon,
        ZNLOrderProcessingDefaultService::create(nullptr, nullptr, ZNLUrlObserver::create(transport), transport),
        queue);
    auto info = std::make_shared<ZNLPaymentInfo>(ZNLPaymentSource::backendInitiated);
    info->pairingUuid = uuid(pairingId);
    valueOf(payment->initiatePayment(info, std::nullopt));
    ASSERT_TRUE(payment->hasPaymentInProgress());
    // From here on the test watches service and operation through weak pointers, so that it does
    // not extend their lives.
    const std::weak_ptr<ZNLPaymentDefaultService> service = payment;
    std::weak_ptr<ZNLPaymentOperation> operation =
        std::dynamic_pointer_cast<ZNLPaymentOperation>(queue->blockingOperation());
    ASSERT_FALSE(operation.expired());
    EXPECT_EQ(operation.lock()->paymentService(), payment);

    // Drops the test's own strong pointer. The queue holds the operation and the operation holds
    // the service, so both live on and the queue stays blocked.
    payment.reset();
    ASSERT_FALSE(service.expired());
    EXPECT_FALSE(queue->canStartBlockingOperation());

    // A payment that never went further counts as cancelled, and may be reset.
    valueOf(service.lock()->resetPaymentModule());
    settle();
    // With the payment over, the chain comes apart: the service and the operation are gone and the
    // queue accepts a new blocking operation.
    EXPECT_TRUE(service.expired());
    EXPECT_TRUE(operation.expired());
    EXPECT_TRUE(queue->canStartBlockingOperation());
}

TEST_F(FactoryTest, TheDispatcherAskedFirstStillGetsThePaymentService) {
    // The factory has built nothing yet, so the dispatcher has to bring the payment core up itself
    // instead of being handed a null service.
    EXPECT_NE(factory.operationDispatcher()->paymentService(), nullptr);
}

TEST_F(FactoryTest, AnInjectedPaymentServiceIsKeptAndFollowsTheOrders) {
    const auto stack = ZNLPaymentDefaultService::create(
        std::make_shared<ZNLPaymentServiceConfiguration>(), transport, beacon,
        ZNLOrderProcessingDefaultService::create(nullptr, nullptr, ZNLUrlObserver::create(transport), transport),
        BlockingOperationQueue::blockingOperationQueue());
    // Injected before the first request. The initialisation that follows builds the other services
    // around this one instead of replacing it.
    factory.injectCustomPaymentService(stack);
    // Both values differ from the defaults, so the checks at the end can tell whether this
    // configuration was kept or replaced.
    factory.setPaymentServiceConfiguration(std::make_shared<ZNLPaymentServiceConfiguration>(
        ZNLPaymentServiceConfiguration{.useBeacon = false, .pairingTimeoutToOffline = 9}));
    // Asked first, the beacon service is built too, though a payment service is there already.
    EXPECT_NE(std::dynamic_pointer_cast<ZNLSmartBeaconDefaultService>(factory.getSmartBeaconService()), nullptr);
    EXPECT_NE(factory.codeResolverService(), nullptr);
    EXPECT_EQ(factory.getPaymentService(), stack);
    // The injected service was created with an order processing service of its own, yet the
    // factory's order processing reports to it too.
    EXPECT_EQ(factory.orderProcessingService()->orderObserver(), std::dynamic_pointer_cast<ZNLOrderObserver>(stack));
    // The beacon service's initialisation sets the default configuration all the same.
    const auto configuration = factory.paymentServiceConfiguration();
    ASSERT_NE(configuration, nullptr);
    // The 9 seconds and the disabled beacon set above are gone, replaced by 3 seconds and an
    // enabled beacon.
    EXPECT_TRUE(configuration->useBeacon);
    EXPECT_EQ(configuration->pairingTimeoutToOffline, 3.0);
}

TEST_F(FactoryTest, TheSmartBeaconServiceFollowsTheRemoteConfiguration) {
    factory.getPaymentService();
    const auto smartBeacon = std::dynamic_pointer_cast<ZNLSmartBeaconDefaultService>(factory.getSmartBeaconService());
    // Before the first refresh there is no beacon information at all, as opposed to an empty set.
    EXPECT_FALSE(smartBeacon->bleInfos());
    backend.expect("POST /smartphone/service/v22/mobile/config", Answer::json(R"({"SmartBeaconModule":
        {"smartbeaconInfoList": [{"rssiThreshold": -65, "smartbeaconUuid": "f0e1d2c3-b4a5-4697-8877-665544332211",
                                  "supportedPaymentMethod": "ONLINE"}]}})"));
    Awaited<Result<>> refreshed;
    factory.remoteConfigurationService()->refreshConfigurationWithCompletion(refreshed);
    // Waits for the refresh to finish; reading the beacon information earlier could still find
    // none.
    valueOf(refreshed.get());
    const auto infos = smartBeacon->bleInfos();
    ASSERT_TRUE(infos);
    // The answer gives the UUID in lower case, but the entries are keyed in upper case, so a
    // lookup has to use upper case.
    ASSERT_TRUE(infos->contains("F0E1D2C3-B4A5-4697-8877-665544332211"));
    // The payment method arrives as the text ONLINE and is held as the number 1.
    EXPECT_EQ(infos->at("F0E1D2C3-B4A5-4697-8877-665544332211").supportedPaymentMethod, 1U);
}

TEST_F(FactoryTest, ThePaymentCorePaysAScannedCode) {
    const auto payment = factory.getPaymentService();
    backend.expect(pendingRoute, Answer::status(200));
    payment->setDelegate(host);
    backend.expect(codeRoute, codeAnswer());
    backend.expect(pollRoute(), pollAnswer("WAITING_CONFIRMATION"));
    backend.expect(confirmRoute, confirmationAnswer());
    const auto signer = makeDeviceSigners().signer;
    // Set before the code is resolved, so that the confirmation goes out as soon as the payment
    // asks for it. The info passed to the host goes back unchanged into the confirmation.
    host->onConfirmationRequired = [&](const PaymentInfo& info) {
        valueOf(payment->confirmPayment(signer, info, std::nullopt, std::nullopt));
    };
    bool resolved = false;
    factory.operationProcessor()->resolveCode(
        "CODE-1", ZNLCodeResolutionOptions(false, ZNLStartingOrigin::qrCodeScan),
        [&](ZNLResolvedOperationType type, ZNLResolvedPayload, std::optional<Error> error) {
            resolved = true;
            EXPECT_EQ(type, ZNLResolvedOperationType::payment);
            EXPECT_FALSE(error);
            // Resolving the code only prepares the payment; this call carries it on to pairing and
            // confirmation.
            payment->processCurrentPayment(nullptr);
        });
    ASSERT_TRUE(eventually([&] { return host->events.size() == 3; }));
    EXPECT_TRUE(resolved);
    EXPECT_THAT(host->events, testing::ElementsAre("paired", "confirm", "success " + orderId));
    // The confirmation that reached the backend must be signed by the signer the host supplied and
    // carry the amount of the payment.
    EXPECT_TRUE(isSignedConfirmation(backend.requests(confirmRoute).front().json(), *signer, "12.50"));
}

}  // namespace
}  // namespace tests

namespace tests {
namespace {

using namespace zenop;

// Shows that a signature provider can be had without setting a security configuration: the factory
// puts in a default one. From then on the configuration is fixed, and so is the provider.
TEST_F(FactoryTest, TheSignatureProviderFillsInTheDefaultSecurityConfiguration) {
    const auto provider = factory.getSignatureProviderService();
    EXPECT_EQ(factory.getSignatureProviderService(), provider);
    EXPECT_NE(factory.securityCoreConfiguration(), nullptr);
    // Refused although it is the very configuration already in place. The error has its own name,
    // unlike the module exception thrown for a second provider.
    const Exception late = thrownBy([&] { factory.setSecurityCoreConfiguration(factory.securityCoreConfiguration()); });
    EXPECT_EQ(late.name(), "SecurityCoreModule.configurationAlreadySet");
    EXPECT_EQ(thrownBy([&] { factory.injectCustomSignatureProviderService(provider); }).name(),
              "ZNLModuleException.AlreadyInitialisedModule");
}

}  // namespace
}  // namespace tests
