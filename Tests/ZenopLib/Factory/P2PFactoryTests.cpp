#include <thread>

#include <gmock/gmock.h>

#include <Tests/ZenopLib/Modules/PaymentModule/PaymentFixture.h>
#include <ZenopLib/Modules/AttachmentModule/ZNLAttachmentDefaultService.h>
#include <ZenopLib/Modules/P2PModule/ZNLP2PDefaultService.h>
#include <ZenopLib/Modules/P2PModule/ZNLP2PWebService.h>
#include <ZenopLib/ZNLZenopLibraryFactory.h>

namespace tests {
namespace {

using namespace zenop;

class P2PFactoryTest : public BackendTest {
protected:
    P2PFactoryTest() { factory.setBackendServiceSchemeConfiguration(configuration); }

    ZNLZenopLibraryFactory factory;
};

TEST_F(P2PFactoryTest, TheTransfersAndTheirAttachmentsAreMadeOnceOverTheSchemeTransport) {
    EXPECT_EQ(factory.p2pService(), nullptr);
    const auto p2p = std::dynamic_pointer_cast<ZNLP2PDefaultService>(factory.getP2PService());
    ASSERT_NE(p2p, nullptr);
    EXPECT_EQ(factory.getP2PService(), p2p);
    EXPECT_EQ(factory.p2pService(), p2p);

    // The P2P service fetches gift placeholders through the attachment service that the host gets.
    const auto attachments = factory.getAttachmentService();
    EXPECT_EQ(p2p->attachmentService(), attachments);
    EXPECT_EQ(factory.p2pAttachmentService(), attachments);
    EXPECT_EQ(std::dynamic_pointer_cast<ZNLAttachmentDefaultService>(attachments)->service(),
              factory.getBackendServiceScheme());

    // The host's own web service is another one, so that its sends are not taken for duplicates of the service's.
    const auto remote = std::dynamic_pointer_cast<ZNLP2PWebService>(factory.getRemoteService());
    ASSERT_NE(remote, nullptr);
    EXPECT_EQ(factory.getRemoteService(), remote);
    EXPECT_NE(std::static_pointer_cast<ZNLP2PRemoteService>(remote), p2p->webService());
    EXPECT_EQ(remote->backendService(), factory.getBackendServiceScheme());
    EXPECT_EQ(std::dynamic_pointer_cast<ZNLP2PWebService>(p2p->webService())->backendService(),
              factory.getBackendServiceScheme());

    const Exception late = thrownBy([&] { factory.injectCustomP2PService(p2p); });
    EXPECT_EQ(late.name(), "ZNLModuleException.AlreadyInitialisedModule");
    EXPECT_EQ(late.reason(), "Module was already initialised, P2PService can only be initialised once");
    EXPECT_EQ(factory.getP2PService(), p2p);
}

TEST_F(P2PFactoryTest, TheFactorysP2PServiceReachesTheBackend) {
    const Exchange call = backend.expect(
        "GET /smartphone/service/v22/p2p/p2pSettings",
        Answer::json(R"({"hasDefaultReceivingAccount": true, "isDefaultReceivingAccount": true, "isP2PEnabled": true,
                         "otherAccountsRegistered": false, "since": 2019})"));
    const Awaited<Result<ZNLP2PSettingsResponse>> settings;
    factory.getP2PService()->retrieveP2PAccountSettings(settings);
    EXPECT_TRUE(valueOf(settings.get()).isP2PEnabled);
    EXPECT_EQ(call.request().headers["Accept"], "application/json");
}

TEST_F(P2PFactoryTest, AnInjectedP2PServiceIsHandedOutAndOnlyOneIsAccepted) {
    const auto own = ZNLP2PDefaultService::create(std::make_shared<ZNLP2PWebService>(transport),
                                                  std::make_shared<ZNLAttachmentDefaultService>(transport));
    factory.injectCustomP2PService(own);
    EXPECT_EQ(factory.getP2PService(), own);
    EXPECT_EQ(factory.p2pAttachmentService(), nullptr);
    EXPECT_EQ(thrownBy([&] { factory.injectCustomP2PService(own); }).name(),
              "ZNLModuleException.AlreadyInitialisedModule");

    // What the payment core's rebuild drops, these keep.
    factory.setBackendServiceUnauthorizedSchemeConfiguration(configurationFor(addBackend()));
    factory.setSmartBeaconService(std::make_shared<RecordingSmartBeacon>());
    const auto attachments = factory.getAttachmentService();
    const auto remote = factory.getRemoteService();
    factory.reinitializeServices();
    EXPECT_EQ(factory.getP2PService(), own);
    EXPECT_EQ(factory.getAttachmentService(), attachments);
    EXPECT_EQ(factory.getRemoteService(), remote);
}

TEST_F(P2PFactoryTest, ThreadsAskingAtOnceGetOneServiceOfEachKind) {
    constexpr int threads = 8;
    std::vector<std::shared_ptr<ZNLP2PService>> p2p(threads);
    std::vector<std::shared_ptr<ZNLAttachmentService>> attachments(threads);
    std::vector<std::shared_ptr<ZNLP2PRemoteService>> remote(threads);
    {
        std::vector<std::jthread> askers;
        for (int index = 0; index < threads; ++index) {
            askers.emplace_back([&, index] {
                // Half of them ask for the attachments first, which the P2P service also needs.
                if (index % 2) attachments[index] = factory.getAttachmentService();
                p2p[index] = factory.getP2PService();
                if (!(index % 2)) attachments[index] = factory.getAttachmentService();
                remote[index] = factory.getRemoteService();
            });
        }
    }
    for (int index = 0; index < threads; ++index) {
        EXPECT_EQ(p2p[index], p2p[0]);
        EXPECT_EQ(attachments[index], attachments[0]);
        EXPECT_EQ(remote[index], remote[0]);
    }
    EXPECT_EQ(std::dynamic_pointer_cast<ZNLP2PDefaultService>(p2p[0])->attachmentService(), attachments[0]);
}

}  // namespace
}  // namespace tests
