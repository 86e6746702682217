#include <gmock/gmock.h>

#include <Tests/ZenopLib/Modules/PaymentModule/PaymentFixture.h>
#include <ZenopLib/Commons/UrlObserver/ZNLUrlObserver.h>
#include <ZenopLib/Modules/BackendCommunicationModule/ZNLBackendServiceConfiguration.h>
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
    FactoryTest() {
        factory.setBackendServiceSchemeConfiguration(configuration);
        factory.setBackendServiceUnauthorizedSchemeConfiguration(configurationFor(unauthorized));
    }

    ZNLZenopLibraryFactory factory;
    ScriptedBackend& unauthorized = addBackend();
    const std::shared_ptr<RecordingSmartBeacon> beacon = std::make_shared<RecordingSmartBeacon>();
    const std::shared_ptr<RecordingHost> host = std::make_shared<RecordingHost>();
};

TEST_F(FactoryTest, TheFirstRequestBuildsThePaymentCoreTogether) {
    const auto payment = factory.getPaymentService();
    ASSERT_NE(payment, nullptr);
    const auto smartBeacon = std::dynamic_pointer_cast<ZNLSmartBeaconDefaultService>(factory.getSmartBeaconService());
    ASSERT_NE(smartBeacon, nullptr);
    EXPECT_EQ(smartBeacon->pairingTimeout(), Seconds(3.0));
    EXPECT_EQ(smartBeacon->beaconDelegate(), std::dynamic_pointer_cast<ZNLBeaconDelegate>(payment));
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
    EXPECT_NE(factory.operationDispatcher(), factory.operationDispatcher());

    const Exception late = thrownBy([&] { factory.injectCustomPaymentService(payment); });
    EXPECT_EQ(late.name(), "ZNLModuleException.AlreadyInitialisedModule");
    EXPECT_EQ(late.reason(), "Module was already initialised, PaymentService can only be initialised once");

    const auto bluetooth = factory.bluetoothService();
    EXPECT_NE(bluetooth, nullptr);
    factory.reinitializeServices();
    const auto rebuilt = factory.getPaymentService();
    EXPECT_NE(rebuilt, payment);
    EXPECT_NE(factory.getSmartBeaconService(), smartBeacon);
    EXPECT_EQ(factory.getSmartBeaconService()->beaconDelegate(), std::dynamic_pointer_cast<ZNLBeaconDelegate>(rebuilt));
    EXPECT_EQ(factory.bluetoothService(), bluetooth);
}

TEST_F(FactoryTest, TheDispatcherAskedFirstStillGetsThePaymentService) {
    EXPECT_NE(factory.operationDispatcher()->paymentService(), nullptr);
}

TEST_F(FactoryTest, AnInjectedPaymentServiceIsKeptAndFollowsTheOrders) {
    const auto stack = ZNLPaymentDefaultService::create(
        std::make_shared<ZNLPaymentServiceConfiguration>(), transport, beacon,
        ZNLOrderProcessingDefaultService::create(nullptr, nullptr, ZNLUrlObserver::create(transport), transport),
        BlockingOperationQueue::blockingOperationQueue());
    factory.injectCustomPaymentService(stack);
    // Asked first, the beacon service is built too, though a payment service is there already.
    EXPECT_NE(std::dynamic_pointer_cast<ZNLSmartBeaconDefaultService>(factory.getSmartBeaconService()), nullptr);
    EXPECT_NE(factory.codeResolverService(), nullptr);
    EXPECT_EQ(factory.getPaymentService(), stack);
    EXPECT_EQ(factory.orderProcessingService()->orderObserver(), std::dynamic_pointer_cast<ZNLOrderObserver>(stack));
}

TEST_F(FactoryTest, TheSmartBeaconServiceFollowsTheRemoteConfiguration) {
    factory.getPaymentService();
    const auto smartBeacon = std::dynamic_pointer_cast<ZNLSmartBeaconDefaultService>(factory.getSmartBeaconService());
    EXPECT_FALSE(smartBeacon->bleInfos());
    backend.expect("POST /smartphone/service/v22/mobile/config", Answer::json(R"({"SmartBeaconModule":
        {"smartbeaconInfoList": [{"rssiThreshold": -65, "smartbeaconUuid": "f0e1d2c3-b4a5-4697-8877-665544332211",
                                  "supportedPaymentMethod": "ONLINE"}]}})"));
    Awaited<Result<>> refreshed;
    factory.remoteConfigurationService()->refreshConfigurationWithCompletion(refreshed);
    valueOf(refreshed.get());
    const auto infos = smartBeacon->bleInfos();
    ASSERT_TRUE(infos);
    ASSERT_TRUE(infos->contains("F0E1D2C3-B4A5-4697-8877-665544332211"));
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
            payment->processCurrentPayment(nullptr);
        });
    ASSERT_TRUE(eventually([&] { return host->events.size() == 3; }));
    EXPECT_TRUE(resolved);
    EXPECT_THAT(host->events, testing::ElementsAre("paired", "confirm", "success " + orderId));
    EXPECT_TRUE(isSignedConfirmation(backend.requests(confirmRoute).front().json(), *signer, "12.50"));
}

}  // namespace
}  // namespace tests

namespace tests {
namespace {

using namespace zenop;

TEST_F(FactoryTest, TheSignatureProviderFillsInTheDefaultSecurityConfiguration) {
    const auto provider = factory.getSignatureProviderService();
    EXPECT_EQ(factory.getSignatureProviderService(), provider);
    EXPECT_NE(factory.securityCoreConfiguration(), nullptr);
    const Exception late = thrownBy([&] { factory.setSecurityCoreConfiguration(factory.securityCoreConfiguration()); });
    EXPECT_EQ(late.name(), "SecurityCoreModule.configurationAlreadySet");
    EXPECT_EQ(thrownBy([&] { factory.injectCustomSignatureProviderService(provider); }).name(),
              "ZNLModuleException.AlreadyInitialisedModule");
}

}  // namespace
}  // namespace tests
