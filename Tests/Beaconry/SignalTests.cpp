#include <Beaconry/Signal/BLERSSIClassifier.h>
#include <Beaconry/Signal/BLERSSIFilter.h>
#include <Beaconry/Signal/BLESignalBin.h>
#include <Beaconry/Timeline/BLETimeline.h>
#include <Platform/Core/Queues/Clock.h>
#include <Tests/Support/TestSupport.h>

namespace tests {
namespace {

using namespace beaconry;

TEST(SignalBinTest, AveragesEachTickAndKeepsABoundedHistory) {
    BLESignalBin bin;
    for (const float value : {-60.0F, -62.0F, -64.0F})
        bin.insertRssiValue(value);
    EXPECT_EQ(bin.rssiValue(), -62.0F);
    bin.clear();
    EXPECT_TRUE(bin.isEmpty());
    EXPECT_EQ(bin.historyRssiValueAtIndex(1), -62.0F);
    bin.clear();
    EXPECT_EQ(bin.historyRssiValueAtIndex(1), noSample);
    EXPECT_EQ(bin.historyRssiValueAtIndex(2), -62.0F);
    EXPECT_EQ(bin.historyRssiValueAtIndex(3), noSample);
    EXPECT_EQ(bin.searchForRecentValidRssiValue(), -62.0F);
    EXPECT_EQ(bin.age(), 3U);

    // 31 silent ticks push the last sample out of the window the search looks at.
    for (int tick = 0; tick < 30; ++tick)
        bin.clear();
    EXPECT_EQ(bin.historyRssiValueAtIndex(32), -62.0F);
    EXPECT_EQ(bin.searchForRecentValidRssiValue(), noSample);
    bin.clear();
    EXPECT_EQ(bin.historyRssiValueAtIndex(32), noSample);
}

TEST(KalmanFilterTest, AnswersFromTheTwelfthValue) {
    platform::ManualClock clock;
    BLEKalmanRSSIFilter filter;
    EXPECT_EQ(filter.currentRSSI(), -200.0);
    EXPECT_EQ(filter.lastUpdate(), -1.0);
    for (int value = 1; value <= 11; ++value)
        EXPECT_EQ(filter.filterValue(-60.0), -200.0F) << value;
    EXPECT_EQ(filter.filterValue(-60.0), -60.0F);
    EXPECT_EQ(filter.debugInfoState()["nvf"], platform::Value(10));
    EXPECT_EQ(filter.lastUpdate(), BLETimeline::currentTime());

    filter.reset();
    EXPECT_EQ(filter.filterValue(-60.0), -200.0F);
    filter.filterValue(-50.0);
    // k = 5.015 / 6.215
    EXPECT_NEAR(filter.currentRSSI(), -51.93, 0.01);
    EXPECT_NEAR(filter.pValue(), 0.968, 0.001);
}

/// Classifies values one tick of 62 ms apart; whether any of them triggered.
bool classifyAll(BLESlopeRSSIClassifier& classifier, platform::ManualClock& clock,
                 std::initializer_list<float> values) {
    bool triggered = false;
    for (const float value : values) {
        clock.advance(std::chrono::milliseconds(62));
        triggered = classifier.classify(value) || triggered;
    }
    return triggered;
}

TEST(SlopeClassifierTest, TriggersOncePerApproach) {
    platform::ManualClock clock;
    BLESlopeRSSIClassifier classifier(-60.0F);
    EXPECT_EQ(classifier.timeOfLastClassification(), 0.0);
    EXPECT_FALSE(classifyAll(classifier, clock, {-50, -50, -50, -50}));
    EXPECT_TRUE(classifyAll(classifier, clock, {-51.9F}));
    EXPECT_EQ(classifier.state(), BLESlopeRSSIClassifier::triggered);
    EXPECT_FALSE(classifyAll(classifier, clock, {-50}));
    EXPECT_FALSE(classifyAll(classifier, clock, {-70}));
    EXPECT_EQ(classifier.state(), BLESlopeRSSIClassifier::coolingDown);
    clock.advance(std::chrono::seconds(4));
    EXPECT_FALSE(classifyAll(classifier, clock, {-50}));
    EXPECT_EQ(classifier.state(), BLESlopeRSSIClassifier::idle);
    EXPECT_TRUE(classifyAll(classifier, clock, {-50, -50, -50, -50}));
}

TEST(SlopeClassifierTest, JudgesTheSlopeOfTheLastFiveValues) {
    platform::ManualClock clock;
    BLESlopeRSSIClassifier rising(-60.0F);
    EXPECT_TRUE(classifyAll(rising, clock, {-60, -59, -58, -57, -56}));
    BLESlopeRSSIClassifier falling(-60.0F);
    EXPECT_FALSE(classifyAll(falling, clock, {-52, -53, -54, -55, -56}));
    BLESlopeRSSIClassifier below(-60.0F);
    EXPECT_FALSE(classifyAll(below, clock, {-61, -61, -61, -61, -61}));
}

}  // namespace
}  // namespace tests
