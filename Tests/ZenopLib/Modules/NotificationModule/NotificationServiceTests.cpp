/*
 * Checks the two jobs of the notification service: handing a push to its delegates, and reading
 * and writing the notification settings through a backend. The delegate tests register Listener
 * objects, which count how often they are asked and can run code while they are asked or
 * destroyed. The settings tests first tell the backend how to answer a route, then call read or
 * write and take the outcome from the Awaited they return. The last test replaces the fixture's
 * transport with a service that talks to a running mock server.
 */
#include <Fauxnet/Fauxnet.h>
#include <Tests/Support/Backend/BackendFixture.h>
#include <ZenopLib/Modules/NotificationModule/ZNLNotificationDefaultService.h>

namespace tests {
namespace {

using namespace zenop;
using enum ZNLNotificationSettingsCategoryType;

using Categories = std::vector<ZNLNotificationSettingsCategory>;
using Settings = Awaited<Result<ZNLNotificationSettingsResponse>>;

constexpr auto readRoute = "GET /smartphone/service/v22/privateCustomers/notificationSettings";
constexpr auto writeRoute = "PUT /smartphone/service/v22/privateCustomers/notificationSettings";

struct Listener final : ZNLNotificationServiceDelegate {
    // The hook runs in the destructor's body, while the members still exist, so it may call back
    // into the service.
    ~Listener() override { whenDestroyed(); }

    bool processNotification(const ZNLIosNotification&) override {
        ++timesAsked;
        whenAsked();
        return claims;
    }

    bool claims = false;
    int timesAsked = 0;
    std::function<void()> whenAsked = [] {};
    std::function<void()> whenDestroyed = [] {};
};

class NotificationServiceTest : public BackendTest {
protected:
    std::shared_ptr<Listener> addListener() {
        auto listener = std::make_shared<Listener>();
        service.addDelegate(listener);
        return listener;
    }

    // The same outcome receives success and failure. It is returned at once, possibly before an
    // answer has arrived, and get() is called later.
    Settings read() {
        const Settings outcome;
        service.getNotificationSettingsOnSuccess(outcome, outcome.onFailure());
        return outcome;
    }

    Settings write(Categories categories) {
        const Settings outcome;
        service.updateNotificationSettingsWithCategories(std::move(categories), outcome, outcome.onFailure());
        return outcome;
    }

    ZNLNotificationDefaultService service{transport};
};

TEST_F(NotificationServiceTest, EveryDelegateIsAskedAndOneClaimIsEnough) {
    // Without delegates nobody can claim the push.
    EXPECT_FALSE(service.consumeNotification({}));

    const auto first = addListener();
    const auto second = addListener();
    EXPECT_FALSE(service.consumeNotification({}));
    // In the first round the first delegate claims the push, and the second must be asked all the
    // same. With the unclaimed push before the loop that makes three questions for each.
    for (const bool firstClaims : {true, false}) {
        first->claims = firstClaims;
        second->claims = !firstClaims;
        EXPECT_TRUE(service.consumeNotification({}));
    }
    EXPECT_EQ(first->timesAsked, 3);
    EXPECT_EQ(second->timesAsked, 3);
}

TEST_F(NotificationServiceTest, ADelegateIsHeldOnceAndUntilItIsRemoved) {
    // Keeps a weak pointer only, so the service is the sole owner and expired() shows when it lets
    // go.
    const std::weak_ptr listener = addListener();
    ASSERT_FALSE(listener.expired());
    Listener& held = *listener.lock();
    // Adding the same delegate again has no effect, and neither has removing one that was never
    // added: the push below asks it once.
    service.addDelegate(listener.lock());
    service.removeDelegate(Listener());
    service.consumeNotification({});
    EXPECT_EQ(held.timesAsked, 1);

    // The delegate's destructor removes it again while the service is still carrying out the first
    // removal. The service has to cope with this nested call.
    held.whenDestroyed = [&] { service.removeDelegate(held); };
    service.removeDelegate(held);
    EXPECT_TRUE(listener.expired());
}

TEST_F(NotificationServiceTest, ChangesDuringAHandOutApplyFromTheNextPush) {
    const auto changer = addListener();
    const auto leaver = addListener();
    const auto newcomer = std::make_shared<Listener>();
    // The delegates change in the middle of a hand-out. The shared pointers held by the test keep
    // the removed listeners, and this running function, alive.
    changer->whenAsked = [&] {
        service.removeDelegate(*changer);
        service.removeDelegate(*leaver);
        service.addDelegate(newcomer);
    };

    service.consumeNotification({});
    // The push in progress goes to the delegates that were present when it began: the removed one
    // is still asked, the new one not yet.
    EXPECT_EQ(leaver->timesAsked, 1);
    EXPECT_EQ(newcomer->timesAsked, 0);

    service.consumeNotification({});
    EXPECT_EQ(changer->timesAsked, 1);
    EXPECT_EQ(leaver->timesAsked, 1);
    EXPECT_EQ(newcomer->timesAsked, 1);
}

TEST_F(NotificationServiceTest, AnUpdateSendsTheListAsItIsAndGivesTheBackends) {
    const Answer answer = Answer::json(R"({"categories": [{"enabled": false, "type": "PAYMENT"}]})");

    const Exchange call = backend.expect(writeRoute, answer);
    // The outcome is the list from the backend's answer, not the one that was sent. The duplicate
    // product entry is sent as it is, in its place.
    EXPECT_EQ(valueOf(write({{true, product}, {false, account}, {true, product}}).get()).categories,
              (Categories{{false, payment}}));
    EXPECT_EQ(call.request().body,
              R"({"categories":[{"enabled":true,"type":"PRODUCT"},{"enabled":false,"type":"ACCOUNT"},)"
              R"({"enabled":true,"type":"PRODUCT"}]})");
    EXPECT_EQ(call.request().headers["Accept"], "application/json");
    EXPECT_EQ(call.request().headers["Content-Type"], "application/json");

    // An empty list is still sent as a request and is not treated as nothing to do.
    const Exchange emptyCall = backend.expect(writeRoute, answer);
    EXPECT_TRUE(write({}).get());
    EXPECT_EQ(emptyCall.request().body, R"({"categories":[]})");
}

TEST_F(NotificationServiceTest, ErrorsArriveUnchanged) {
    for (const auto body :
         {"{}", R"({"categories": [{"type": "ACCOUNT"}]})", R"({"categories": [{"enabled": true}]})"}) {
        // The bodies lack the categories, then "enabled", then "type". Each of these keys is
        // required, so decoding fails every time.
        backend.expect(writeRoute, Answer::json(body));
        EXPECT_EQ(errorOf(write({}).get()).domain(), decodingErrorDomain) << body;
    }

    backend.expect(readRoute, Answer::json(R"({"categories": [{"enabled": true, "type": "account"}]})"));
    EXPECT_EQ(errorOf(read().get()).localizedDescription(),
              "Unsupported case: account for ZNLNotificationSettingsCategoryType");

    // A held route gives no answer, so the request ends only when the clock has moved on by the
    // request timeout.
    backend.hold(readRoute);
    const Settings unanswered = read();
    advance(configuration->requestTimeout());
    EXPECT_TRUE(isZNLErrorWithCode(errorOf(unanswered.get()), 101));
}

TEST_F(NotificationServiceTest, SettingsAreReadAndWrittenAtTheMockBackend) {
    fauxnet::FauxnetServer mock;
    mock.configureDefaultResponses();
    mock.start();
    // From here on the service uses the mock server's address instead of the fixture's transport.
    service.setBackendService(ZNLBackendDefaultService::create(std::make_shared<ZNLBackendServiceDefaultConfiguration>(
        ZNLBackendServiceDefaultConfiguration::Values{.endpoint = Url::parse(mock.address()).value()})));

    EXPECT_EQ(valueOf(read().get()).categories,
              (Categories{{true, account}, {true, payment}, {true, product}, {true, marketing}}));
    // Only marketing was sent, yet product comes back disabled too. The expected list is what the
    // mock answers, not the earlier list with one change.
    EXPECT_EQ(valueOf(write({{false, marketing}}).get()).categories,
              (Categories{{true, account}, {true, payment}, {false, product}, {false, marketing}}));
}

}  // namespace
}  // namespace tests
