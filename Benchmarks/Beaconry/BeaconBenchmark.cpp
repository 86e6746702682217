#include <memory>
#include <random>
#include <vector>

#include <Beaconry/Beaconry.h>
#include <Benchmarks/Support/Ratio.h>
#include <Platform/Core/Queues/Clock.h>

namespace benchmarks {
namespace {

using namespace beaconry;

class QuietDelegate final : public BeaconryStrategyDelegate {
public:
    void didDetectCloseProximityToBeacon(const std::shared_ptr<BLEBeaconEntry>&) override {}
    void setBeaconForPairing(const std::shared_ptr<BLEBeaconEntry>&) override {}
    void didDetectBeacon(const std::shared_ptr<BLEBeaconEntry>&, float, bool) override {}
    void didFeedFilterWithSignalStrength(double, const std::shared_ptr<BLEBeaconEntry>&) override {}
    void didDesignateBeaconForManualPairing(const std::shared_ptr<BLEBeaconEntry>&, std::uint64_t, double, double,
                                            double) override {}
};

/// A strategy among `count` beacons whose samples arrive between its ticks.
class Crowd {
public:
    explicit Crowd(int count) {
        strategy_->setPairingStrategyDelegate(delegate_);
        for (int index = 0; index < count; ++index) {
            const std::string service = "F0E1D2C3-B4A5-4697-8877-665544332211";
            auto entry = std::make_shared<BLEBeaconEntry>(BLEBeaconInfo(service), nullptr);
            table_->devices.emplace(std::to_string(entry->handle()), entry);
            entries_.push_back(std::move(entry));
        }
    }

    /// The samples of one tick, and this crowd's strategy as the one that ticks. The samples arrive on the processing
    /// queue under the table's lock, as the radio's callbacks bring them.
    void prepare(Crowd& other) {
        other.strategy_->stopScanning();
        strategy_->startScanning();
        queue_.postAndWait([this] {
            const std::lock_guard lock(table_->mutex);
            for (const auto& entry : entries_)
                strategy_->processRssiValue(static_cast<float>(noise_(random_)), entry);
        });
    }

private:
    platform::Queue queue_ = platform::Queue::serial("ch.zenop.bleprocessing");
    std::shared_ptr<BLEDeviceTable> table_ = std::make_shared<BLEDeviceTable>();
    std::shared_ptr<BLETimeDiscretePairingStrategy> strategy_ =
        std::make_shared<BLETimeDiscretePairingStrategy>(queue_, table_);
    std::shared_ptr<QuietDelegate> delegate_ = std::make_shared<QuietDelegate>();
    std::vector<std::shared_ptr<BLEBeaconEntry>> entries_;
    std::mt19937 random_{7};
    std::uniform_real_distribution<double> noise_{-90, -40};
};

// One tick of the strategy among 2,000 beacons against one among 200: the work must grow with the beacons, not faster.
// Both crowds are large enough that the tick's fixed cost does not hide a term that grows faster. The processing queue
// borrows whichever of the pool's threads is free, so the tick seldom runs on the thread that fed its samples; where
// the two land, near each other or not, moves a set-up's figure more than its rounds differ: few rounds in each of
// many set-ups pin the middle one down.
const Ratio growth("beacon-growth", 12, [] {
    platform::ManualClock clock;
    Crowd many(2000);
    Crowd few(200);
    const auto tick = [&] { clock.advance(std::chrono::milliseconds(62)); };
    return compare({tick, [&] { many.prepare(few); }}, {tick, [&] { few.prepare(many); }}, 11);
});

}  // namespace
}  // namespace benchmarks
