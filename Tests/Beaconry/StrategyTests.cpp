#include <Beaconry/Beaconry.h>
#include <Platform/Core/Queues/Clock.h>
#include <Tests/Support/TestSupport.h>

namespace tests {
namespace {

using namespace beaconry;

const std::string service = "F0E1D2C3-B4A5-4697-8877-665544332211";

class RecordingStrategyDelegate final : public BeaconryStrategyDelegate {
public:
    void didDetectCloseProximityToBeacon(const std::shared_ptr<BLEBeaconEntry>& beacon) override {
        closest.push_back(beacon);
    }
    void setBeaconForPairing(const std::shared_ptr<BLEBeaconEntry>&) override {}
    void didDetectBeacon(const std::shared_ptr<BLEBeaconEntry>&, float, bool) override {}
    void didFeedFilterWithSignalStrength(double value, const std::shared_ptr<BLEBeaconEntry>&) override {
        fed.push_back(value);
    }
    void didDesignateBeaconForManualPairing(const std::shared_ptr<BLEBeaconEntry>& beacon, std::uint64_t count, double,
                                            double, double barrier) override {
        designated = beacon;
        candidates = count;
        lastBarrier = barrier;
    }

    std::vector<std::shared_ptr<BLEBeaconEntry>> closest;
    std::vector<double> fed;
    std::shared_ptr<BLEBeaconEntry> designated;
    std::uint64_t candidates = 0;
    double lastBarrier = 0;
};

/// A strategy over a table of its own, ticking on the manual clock, with beacons of steady samples.
class StrategyWorld {
public:
    StrategyWorld(double threshold, double delta) : threshold_(threshold) {
        strategy->setPairingStrategyDelegate(delegate);
        strategy->setBeaconDeltaThresholds({{service, delta}});
    }

    ~StrategyWorld() {
        strategy->stopScanning();
        clock.advance(std::chrono::seconds(1));
    }

    std::shared_ptr<BLEBeaconEntry> add(float rssi) {
        auto entry = std::make_shared<BLEBeaconEntry>(BLEBeaconInfo(service, threshold_, 0), nullptr);
        table->devices.emplace(std::to_string(entry->handle()), entry);
        samples_.emplace_back(entry, rssi);
        return entry;
    }

    /// Runs `ticks` ticks, each with one sample of every beacon that still speaks.
    void run(int ticks, bool speaking = true) {
        strategy->startScanning();
        for (int tick = 0; tick < ticks; ++tick) {
            if (speaking) {
                for (const auto& [entry, rssi] : samples_)
                    strategy->processRssiValue(rssi, entry);
            }
            clock.advance(std::chrono::milliseconds(62));
        }
    }

    platform::ManualClock clock;
    std::shared_ptr<BLEDeviceTable> table = std::make_shared<BLEDeviceTable>();
    std::shared_ptr<BLETimeDiscretePairingStrategy> strategy =
        std::make_shared<BLETimeDiscretePairingStrategy>(platform::Queue::serial("ch.zenop.bleprocessing"), table);
    std::shared_ptr<RecordingStrategyDelegate> delegate = std::make_shared<RecordingStrategyDelegate>();

private:
    double threshold_;
    std::vector<std::pair<std::shared_ptr<BLEBeaconEntry>, float>> samples_;
};

TEST(StrategyTest, ChoosesOnlyAClearAndStrongEnoughBeacon) {
    struct Case {
        std::vector<float> beacons;
        double delta;
        int chosen;
        std::int64_t reason;
    };
    // A threshold no sample reaches keeps close proximity out of the way; the barrier is -30 + delta.
    const std::vector<Case> cases = {
        {{-79.9F}, -50, 0, 7},
        {{-80.0F}, -50, -1, 12},
        {{-45.0F, -56.0F}, -50, 0, 7},
        {{-45.0F, -55.9F}, -50, -1, 10},
        {{-70.0F, -85.0F}, -50, 0, 7},
        {{-70.0F, -85.0F}, -35, -1, 12},
        {{-60.8F, -50.0F, -61.5F}, -50, -1, 10},
        {{}, -50, -1, 11},
    };
    for (const Case& test : cases) {
        StrategyWorld world(-30, test.delta);
        std::vector<std::shared_ptr<BLEBeaconEntry>> entries;
        for (const float rssi : test.beacons)
            entries.push_back(world.add(rssi));
        world.run(20);
        const auto context = world.strategy->pairingContext();
        ASSERT_NE(context, nullptr);
        EXPECT_EQ(context->noBeaconReason(), test.reason) << testing::PrintToString(test.beacons);
        EXPECT_EQ(context->beaconToPair(), test.chosen < 0 ? nullptr : entries[test.chosen]);
        EXPECT_EQ(world.delegate->candidates, test.beacons.size());
        EXPECT_EQ(world.delegate->lastBarrier, test.beacons.size() == 1 ? -30 + test.delta : 0.0);
        EXPECT_EQ(context->devices().size(), test.beacons.size());
    }
}

TEST(StrategyTest, TheStrongerOfTwoApproachesWinsForASecond) {
    StrategyWorld world(-60, -20);
    world.add(-50.0F);
    const auto strongest = world.add(-45.0F);
    world.add(-58.0F);
    world.run(20);
    ASSERT_EQ(world.delegate->closest.size(), 1U);
    EXPECT_EQ(world.delegate->closest[0], strongest);
    // Later evaluations find no clear winner, but the close-proximity decision stands for a second.
    const auto context = world.strategy->pairingContext();
    EXPECT_EQ(context->beaconToPair(), strongest);
    EXPECT_EQ(context->timeToLive(), 1000);
    EXPECT_EQ(context->noBeaconReason(), 7);
    world.run(20);
    EXPECT_EQ(world.strategy->pairingContext()->noBeaconReason(), 10);
}

TEST(StrategyTest, ASilentBeaconFadesOrIsReset) {
    StrategyWorld world(-30, -50);
    const auto beacon = world.add(-60.0F);
    world.run(40);
    EXPECT_EQ(world.delegate->designated, beacon);
    world.run(33, false);
    // More than 32 samples in its life and none in the window: the filter starts over, so it is no candidate.
    EXPECT_EQ(beacon->filter()->currentRSSI(), -200.0);
    EXPECT_EQ(world.delegate->candidates, 0U);
    EXPECT_EQ(world.strategy->pairingContext()->noBeaconReason(), 12);
    EXPECT_EQ(world.delegate->fed.back(), -200.0);
}

TEST(StrategyTest, AHostsOwnSignalObjectsDecideForTheirBeacon) {
    struct HostFilter : BLERSSIFilter {
        float filterValue(double value) override {
            ++fed;
            lastUpdate_ = 1;
            currentRSSI_ = value;
            return static_cast<float>(value);
        }
        void reset() override { ++resets; }
        platform::Dictionary debugInfoState() const override { return {{"host", true}}; }
        int fed = 0, resets = 0;
    };
    // Finds every sample close, where the slope classifier would find a weak one far.
    struct HostClassifier : BLERSSIClassifier {
        HostClassifier() : BLERSSIClassifier(0) {}
        bool classify(float) override { return true; }
        platform::Dictionary debugInfoState() const override { return {{"close", true}}; }
    };
    StrategyWorld world(-30, -50);
    const auto beacon = world.add(-90.0F);
    auto filter = std::make_unique<HostFilter>();
    const HostFilter* hostFilter = filter.get();
    {
        const std::lock_guard lock(world.table->mutex);
        beacon->setFilter(std::move(filter));
        beacon->setClassifier(std::make_unique<HostClassifier>());
    }
    world.run(40);
    EXPECT_GT(hostFilter->fed, 0);
    ASSERT_FALSE(world.delegate->closest.empty());
    EXPECT_EQ(world.delegate->closest.front(), beacon);
    const platform::Dictionary state = beacon->debugInfoState();
    EXPECT_EQ(state["f"], (platform::Dictionary{{"host", true}}));
    EXPECT_EQ(state["c"], (platform::Dictionary{{"close", true}}));
    // More than 32 samples in its life and none in the window: its filter starts over.
    world.run(33, false);
    EXPECT_GT(hostFilter->resets, 0);
}

TEST(StrategyTest, AStoppedStrategyDoesNotTick) {
    StrategyWorld world(-30, -50);
    world.add(-60.0F);
    world.run(4);
    world.strategy->stopScanning();
    const auto fed = world.delegate->fed.size();
    world.clock.advance(std::chrono::seconds(2));
    EXPECT_EQ(world.delegate->fed.size(), fed);
    EXPECT_FALSE(world.strategy->isScanning());
}

}  // namespace
}  // namespace tests
