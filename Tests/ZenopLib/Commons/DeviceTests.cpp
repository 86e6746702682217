/*
 * Checks device facts, the URL schemes of the app bundle and the location service against
 * conditions the tests set up themselves: a network path, a bundle dictionary, reported positions
 * and changes of authorisation. The location tests share a fixture whose listener notes each event
 * as a short string, so what is heard, how often and in which order are compared together.
 * Authorisation is set through static calls rather than on the service, so the fixture puts it
 * back after each test.
 */
#include <gmock/gmock.h>

#include <Platform/Core/Device/Device.h>
#include <Platform/Core/Notifications/NotificationCenter.h>
#include <Platform/Core/Queues/Clock.h>
#include <Platform/Core/Text/Format.h>
#include <Tests/Support/TestSupport.h>
#include <ZenopLib/Commons/Device/BundleInfoProvider.h>
#include <ZenopLib/Commons/Device/ZNLDeviceService.h>
#include <ZenopLib/Commons/Device/ZNLLocationService.h>

namespace zenop {
namespace {

using namespace tests;
using testing::ElementsAre;
using testing::IsEmpty;

TEST(DeviceService, NamesTheMachine) {
    // The command ends its output with a line break, which the model name lacks.
    EXPECT_EQ(ZNLDeviceService::modelName() + "\n", runCommand({"uname", "-m"}).output);
}

TEST(DeviceService, IsOnlineWhenNoOneHasToStepIn) {
    const auto isOnline = [](std::optional<Reachability> path) {
        // The returned object lives until the query has been answered. The path is a parameter and
        // outlives it, so the captured reference stays valid.
        const auto source = Device::replaceReachabilitySource([&] { return path; });
        return ZNLDeviceService::hasNetworkConnectivity();
    };
    // Builds a path that is reachable but still needs a connection. It counts as online if it is
    // cellular or connects on demand or on traffic, unless someone has to intervene.
    const auto unconnected = [](Reachability path) {
        path.reachable = path.connectionRequired = true;
        return path;
    };
    EXPECT_FALSE(isOnline(std::nullopt));
    EXPECT_FALSE(isOnline(Reachability{.cellular = true}));
    EXPECT_TRUE(isOnline(Reachability{.reachable = true}));
    EXPECT_FALSE(isOnline(unconnected({})));
    EXPECT_TRUE(isOnline(unconnected({.cellular = true})));
    EXPECT_TRUE(isOnline(unconnected({.connectsOnDemand = true})));
    EXPECT_TRUE(isOnline(unconnected({.connectsOnTraffic = true})));
    EXPECT_FALSE(isOnline(unconnected({.connectsOnDemand = true, .interventionRequired = true})));
    EXPECT_TRUE(Device::reachability().has_value());
}

TEST(AppBundle, GivesTheSchemesOfTheFirstUrlType) {
    const auto schemes = [](std::string_view types) {
        Application::setBundle({.info = {{"CFBundleURLTypes", json(types)}}});
        return AppBundle().availableInAppURLSchemes();
    };
    // Must come before the first call of schemes, which sets a bundle.
    EXPECT_THAT(AppBundle().availableInAppURLSchemes(), IsEmpty());
    EXPECT_THAT(schemes(R"([{"CFBundleURLSchemes": ["a", "b"]}, {"CFBundleURLSchemes": ["c"]}])"),
                ElementsAre("a", "b"));
    // A later entry doesn't stand in for a first one without schemes, and one element that isn't
    // text voids the whole list: ["a", 1] gives nothing, not "a".
    for (const char* types : {"[]", "{}", "[1]", R"([{}, {"CFBundleURLSchemes": ["c"]}])",
                              R"([{"CFBundleURLSchemes": "a"}])", R"([{"CFBundleURLSchemes": ["a", 1]}])"}) {
        EXPECT_THAT(schemes(types), IsEmpty()) << types;
    }
}

struct Listener : ZNLLocationServiceListener {
    void didUpdateLocation(ZNLLocationService&, const Location& location) override {
        heard.push_back(fmt::format("at {}", location.latitude));
    }
    // Failures are noted by their domain, so Error("no signal", 1) is heard as "no signal".
    void didFailWithError(ZNLLocationService&, const Error& error) override { heard.push_back(error.domain()); }
    void didChangeAuthorizationStatus(ZNLLocationService&, LocationAuthorization status) override {
        heard.push_back(fmt::format("status {}", std::to_underlying(status)));
    }

    std::vector<std::string> heard;
};

class LocationService : public testing::Test {
protected:
    LocationService() { service->addListener(listener); }
    // The body runs before the members are destroyed, so service and listener still exist when
    // this change is made.
    ~LocationService() override { DeviceLocation::setAuthorization(LocationAuthorization::notDetermined); }

    // Reports two positions at once. Listeners are expected to hear of the last one alone, so an
    // "at -1" in the notes would mean that the whole batch was passed on.
    static void moveTo(double latitude) {
        const Location batch[] = {{.latitude = -1}, {.latitude = latitude}};
        DeviceLocation::report(batch);
    }

    // Declared first, so it is there before the service is created and outlives it.
    ManualClock clock;
    std::shared_ptr<ZNLLocationService> service = ZNLLocationService::create();
    const std::shared_ptr<Listener> listener = std::make_shared<Listener>();
};

TEST_F(LocationService, TellsEachListenerOnceWhileItUpdates) {
    const auto removed = std::make_shared<Listener>();
    // The constructor has added this listener already; the second call must not make it hear
    // things twice.
    service->addListener(listener);
    service->addListener(removed);
    // Nothing here holds on to this listener, so unless the service owns it, it is gone by the
    // next statement and later reports have to skip it.
    service->addListener(std::make_shared<Listener>());
    service->removeListener(removed.get());
    EXPECT_TRUE(service->containsListener(listener.get()));

    // Starting succeeds before the user has decided, but 45 goes unheard until authorisation
    // arrives. The failure doesn't end the updates, as 47 is still heard.
    EXPECT_TRUE(service->startUpdatingLocation());
    moveTo(45);
    DeviceLocation::setAuthorization(LocationAuthorization::whenInUse);
    moveTo(46);
    DeviceLocation::reportFailure(Error("no signal", 1));
    moveTo(47);
    service->stopUpdatingLocation();
    moveTo(48);

    EXPECT_THAT(listener->heard, ElementsAre("status 4", "at 46", "no signal", "at 47"));
    EXPECT_THAT(removed->heard, IsEmpty());
    // Stopping silences the listeners, yet the service still gives the latest position, 48.
    EXPECT_EQ(service->location()->latitude, 48);
}

TEST_F(LocationService, ListenersThatAnotherRemovesOrLetsGoMidwayAreNeitherToldNorKeptAlive) {
    /// Removes one listener, lets go of another and adds a third when it hears of a location.
    struct Changer : Listener {
        void didUpdateLocation(ZNLLocationService& service, const Location& location) override {
            Listener::didUpdateLocation(service, location);
            // Empty after the first location, so the changes happen once, at 45.
            if (!removed) return;
            // The temporary keeps the listener alive until the call returns, while the member is
            // already empty.
            service.removeListener(std::exchange(removed, nullptr).get());
            // The temporary is the last owner outside the service and dies with this statement. If
            // the weak pointer still holds afterwards, the service is keeping its listeners alive
            // during the round.
            const std::weak_ptr<Listener> weak = std::exchange(released, nullptr);
            releasedOutlivedItsOwner = !weak.expired();
            service.addListener(added);
        }
        std::shared_ptr<Listener> removed = std::make_shared<Listener>();
        std::shared_ptr<Listener> released = std::make_shared<Listener>();
        std::shared_ptr<Listener> added = std::make_shared<Listener>();
        // Starts as true so that the test fails if the changes never run.
        bool releasedOutlivedItsOwner = true;
    };
    const auto changer = std::make_shared<Changer>();
    // A second owner, so that the notes can be read after the changer lets go.
    const auto removed = changer->removed;
    service->addListener(changer);
    // This listener and the next join after the changer, so in order of joining they are still
    // waiting for 45 when it removes them. The one added midway first hears 46.
    service->addListener(removed);
    service->addListener(changer->released);
    ASSERT_TRUE(service->startUpdatingLocation());

    DeviceLocation::setAuthorization(LocationAuthorization::whenInUse);
    moveTo(45);
    moveTo(46);

    EXPECT_THAT(removed->heard, ElementsAre("status 4"));
    EXPECT_FALSE(changer->releasedOutlivedItsOwner);
    EXPECT_THAT(changer->added->heard, ElementsAre("at 46"));
    EXPECT_THAT(listener->heard, ElementsAre("status 4", "at 45", "at 46"));
}

TEST_F(LocationService, AnswersARequestOnceAndOnlyWhenAuthorised) {
    // A request made without authorisation is dropped, not kept for later: 45 arrives after
    // permission and goes unheard.
    service->requestLocation();
    DeviceLocation::setAuthorization(LocationAuthorization::always);
    moveTo(45);

    // This request is answered with 45, the position already known, but not before the clock
    // settles. It is then used up, so 46 isn't heard.
    service->requestLocation();
    EXPECT_THAT(listener->heard, ElementsAre("status 3"));
    clock.settle();
    moveTo(46);
    EXPECT_THAT(listener->heard, ElementsAre("status 3", "at 45"));
}

TEST_F(LocationService, IsSilentWhileDenied) {
    DeviceLocation::setAuthorization(LocationAuthorization::always);
    // Gives the service a position to lose, as being denied must also clear the one it has.
    moveTo(45);
    for (const auto status : {LocationAuthorization::restricted, LocationAuthorization::denied}) {
        DeviceLocation::setAuthorization(status);
        EXPECT_FALSE(service->startUpdatingLocation());
        service->requestLocation();
        EXPECT_EQ(DeviceLocation::wantedAccuracy(), std::nullopt);
    }
    EXPECT_EQ(service->location(), std::nullopt);
    // Neither the change to restricted nor the one to denied is passed on to listeners.
    EXPECT_THAT(listener->heard, ElementsAre("status 3"));
}

TEST_F(LocationService, LetsTheHostsReceiverRestWhenItIsGone) {
    // Lets pending work finish before observing, so that the list holds just what follows.
    clock.settle();
    std::vector<std::optional<Metres>> wanted;
    const auto observer = NotificationCenter::defaultCenter().addObserver(
        DeviceLocation::demandDidChangeNotification,
        [&](const Notification&) { wanted.push_back(DeviceLocation::wantedAccuracy()); });

    service->startUpdatingLocation();
    clock.settle();
    // Drops the service without stopping it first; its end alone must withdraw the demand, seen as
    // an empty accuracy after 3000.
    service.reset();
    clock.settle();
    EXPECT_THAT(wanted, ElementsAre(3000, std::nullopt));
}

}  // namespace
}  // namespace zenop
