/*
 * Checks how the Bluetooth service follows the radio's power state and announces changes of it.
 * Each test puts a radio in place as the process default, starts a service with initialize, and
 * settles the manual clock so that queued reports arrive before anything is checked. The service
 * compares a report with the state it holds and posts a notification when the two differ. The
 * tests count these posts, also with several threads starting one service and with a subclass that
 * stores the state itself.
 */
#include <latch>
#include <thread>

#include <gmock/gmock.h>

#include <Platform/Core/Notifications/NotificationCenter.h>
#include <Platform/Core/Queues/Clock.h>
#include <Simulators/Beacon/SimulatedRadio.h>
#include <Tests/Support/TestSupport.h>
#include <ZenopLib/Commons/Errors/ZNLException.h>
#include <ZenopLib/Modules/SmartBeaconModule/BluetoothService.h>

namespace tests {
namespace {

using namespace platform;
using namespace zenop;

/// A powered radio, and a count of the service's announcements.
class BluetoothServiceTest : public testing::Test {
protected:
    BluetoothServiceTest() { Radio::setDefault(radio); }
    // The default radio is shared by the process, so it is taken out again before the next test.
    // This also removes a radio that a test has put in its place.
    ~BluetoothServiceTest() override { Radio::setDefault(nullptr); }

    Subscription countPosts(const BluetoothService& service) {
        // Passing the service as the sender limits the count to its own posts, so several services
        // can share one counter.
        return NotificationCenter::defaultCenter().addObserver(BluetoothService::didUpdateStateNotification, &service,
                                                               [this](const auto&) { ++posts; });
    }

    ManualClock clock;
    const std::shared_ptr<simulators::SimulatedRadio> radio = std::make_shared<simulators::SimulatedRadio>();
    int posts = 0;
};

TEST_F(BluetoothServiceTest, AnnouncesEachChangeOfThePowerStateOnce) {
    const auto service = std::make_shared<BluetoothService>();
    const Subscription observer = countPosts(*service);
    clock.settle();
    // The radio is already powered, but a service that hasn't been initialised doesn't know that
    // yet.
    EXPECT_FALSE(service->isBluetoothEnabled());

    service->initialize();
    clock.settle();
    EXPECT_EQ(service->state(), BluetoothServiceState::poweredOn);
    EXPECT_TRUE(service->isBluetoothEnabled());
    EXPECT_EQ(posts, 1);

    radio->setState(BluetoothState::poweredOff);
    clock.settle();
    EXPECT_EQ(service->state(), BluetoothServiceState::poweredOff);
    EXPECT_FALSE(service->isBluetoothEnabled());
    EXPECT_EQ(posts, 2);

    // A state set from outside posts nothing, and the next report is compared with it.
    service->setState(BluetoothServiceState::poweredOn);
    EXPECT_EQ(posts, 2);
    service->initialize();
    // The radio does change here, from off to on, but the service was set to on by hand. The
    // report matches what it holds, so the count stays at 2.
    radio->setState(BluetoothState::poweredOn);
    clock.settle();
    EXPECT_EQ(posts, 2);
}

TEST_F(BluetoothServiceTest, StartedFromSeveralThreadsAtOnceItKeepsOneCentral) {
    /// The simulated radio, counting the centrals that open a session on it.
    struct CountingRadio final : Radio {
        std::unique_ptr<RadioSession> openSession(std::weak_ptr<RadioListener> listener) override {
            // Sessions may be opened from several threads at once, hence the atomic counter.
            ++sessions;
            return air->openSession(std::move(listener));
        }
        std::shared_ptr<simulators::SimulatedRadio> air;
        std::atomic<int> sessions = 0;
    };
    for (int round = 0; round < 20; ++round) {
        const auto counting = std::make_shared<CountingRadio>();
        counting->air = radio;
        Radio::setDefault(counting);
        const auto service = std::make_shared<BluetoothService>();
        const Subscription observer = countPosts(*service);
        constexpr int starterCount = 8;
        // The latch holds the starters until the eighth has arrived, so that their initialize
        // calls overlap. Without it the first thread could be done before the last is created.
        std::latch ready(starterCount);
        std::vector<std::jthread> starters;
        for (int count = 0; count < starterCount; ++count) {
            starters.emplace_back([&] {
                ready.arrive_and_wait();
                service->initialize();
            });
        }
        // Clearing the vector joins the threads. They use the latch and the service by reference,
        // and the count of sessions is final only when they have all returned.
        starters.clear();
        clock.settle();
        EXPECT_EQ(counting->sessions, 1) << round;
        EXPECT_TRUE(service->isBluetoothEnabled()) << round;
    }
    // One post from each of the 20 services: a second central in a round would show up in the
    // session count, a repeated announcement here.
    EXPECT_EQ(posts, 20);
}

TEST_F(BluetoothServiceTest, AHostsOwnStateIsWhatTheServiceComparesAndKeeps) {
    // Keeps the state apart from the service's own, so that only the accessors can carry it.
    struct HostState : BluetoothService {
        BluetoothServiceState state() const override { return kept; }
        void setState(BluetoothServiceState state) override {
            kept = state;
            ++sets;
        }
        BluetoothServiceState kept = BluetoothServiceState::poweredOn;
        int sets = 0;
    };
    const auto service = std::make_shared<HostState>();
    const Subscription observer = countPosts(*service);
    // True before initialize, since the host starts with poweredOn and the question is answered
    // through the overridden state().
    EXPECT_TRUE(service->isBluetoothEnabled());

    // The radio reports what the host already holds: nothing changes.
    service->initialize();
    clock.settle();
    EXPECT_EQ(posts, 0);
    // An unchanged state doesn't even reach the setter, so a host may treat each call from the
    // service as a real change.
    EXPECT_EQ(service->sets, 0);

    radio->setState(BluetoothState::poweredOff);
    clock.settle();
    EXPECT_EQ(posts, 1);
    EXPECT_EQ(service->sets, 1);
    EXPECT_EQ(service->kept, BluetoothServiceState::poweredOff);
    EXPECT_FALSE(service->isBluetoothEnabled());
}

TEST_F(BluetoothServiceTest, MakesStatesOnlyFromKnownValues) {
    EXPECT_EQ(makeBluetoothServiceState(5), BluetoothServiceState::poweredOn);
    EXPECT_EQ(makeBluetoothServiceState(4), BluetoothServiceState::poweredOff);
    // 6 lies just above the highest known state and -1 below the lowest; both give an empty
    // result. For the authorization 4 is already out of range, although it is a valid state.
    EXPECT_FALSE(makeBluetoothServiceState(6));
    EXPECT_FALSE(makeBluetoothServiceState(-1));
    EXPECT_FALSE(makeBluetoothServiceAuthorization(4));
    // A state that comes from the platform is treated differently from a raw number: an unknown
    // one throws, and the message names its value.
    const Exception unknown = thrownBy([] { bluetoothServiceStateFromPlatform(static_cast<BluetoothState>(7)); });
    EXPECT_EQ(unknown.name(), "ZNLInternalInconsistencyException");
    EXPECT_EQ(unknown.reason(), "Unknown state 7");
}

}  // namespace
}  // namespace tests
