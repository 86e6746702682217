#include <vector>

#include <gmock/gmock.h>

#include <Beaconry/Timeline/BLELoggerInterface.h>
#include <Beaconry/Timeline/BLETimeline.h>
#include <Platform/Core/Queues/Clock.h>
#include <Tests/Support/TestSupport.h>

namespace tests {
namespace {

using namespace beaconry;
using platform::Queue;

class RecordingLogger final : public BLELogger {
public:
    void setLogLevel(std::int32_t level) override { levels.push_back(level); }
    void log(const std::string& message, std::int32_t) override { messages.push_back(message); }

    std::vector<std::int32_t> levels;
    std::vector<std::string> messages;
};

TEST(TimelineTest, RunsEventsOnTheirGridAndInOrder) {
    platform::ManualClock clock;
    std::vector<std::string> ran;
    const double start = BLETimeline::currentTime();
    BLETimeline::scheduleEvent("late", start + 4.0, Queue::main(), [&] { ran.push_back("late"); });
    const auto tick = BLETimeline::scheduleEvent("tick", 62, Queue::main(), [&] {
        ran.push_back("tick");
        EXPECT_DOUBLE_EQ(BLETimeline::currentTime() * 1000 / 62, std::round(BLETimeline::currentTime() * 1000 / 62));
    });
    BLETimeline::scheduleEvent("first", start + 1.0, Queue::main(), [&] { ran.push_back("first"); });
    BLETimeline::scheduleEvent("second", start + 1.0, Queue::main(), [&] { ran.push_back("second"); });
    const auto cancelled =
        BLETimeline::scheduleEvent("cancelled", start + 2.0, Queue::main(), [&] { ran.push_back("x"); });
    BLETimeline::cancelEvent(cancelled);
    BLETimeline::cancelEvent(nullptr);
    EXPECT_THAT(cancelled->description(),
                testing::MatchesRegex("<BLETimelineEvent: 0x[0-9a-f]+><name=cancelled,what=\\(null\\),"
                                      "when=[0-9]+\\.[0-9]{6},where=main>"));

    clock.advance(std::chrono::milliseconds(3990));
    EXPECT_EQ(ran, (std::vector<std::string>{"tick", "first", "second"}));
    EXPECT_GT(tick->when(), start);
    EXPECT_LE(tick->when(), start + 0.062);
    clock.advance(std::chrono::milliseconds(20));
    EXPECT_EQ(ran.back(), "late");
}

TEST(TimelineTest, RunsEventsThatAreDueTogetherInTheirOrder) {
    platform::ManualClock clock;
    std::vector<int> ran;
    const double due = BLETimeline::currentTime() + 0.5;
    for (int event = 0; event < 5; ++event) {
        BLETimeline::scheduleEvent("together", due, Queue::main(), [&ran, event] { ran.push_back(event); });
    }
    // One late firing finds them all due.
    clock.advance(std::chrono::seconds(1));
    EXPECT_EQ(ran, (std::vector<int>{0, 1, 2, 3, 4}));
}

TEST(TimelineTest, AChangeOfTheDateHoldsNoEventUpForLong) {
    platform::ManualClock clock;
    std::vector<std::string> ran;
    const double start = BLETimeline::currentTime();
    BLETimeline::scheduleEvent("front", start + 10.0, Queue::main(), [&] { ran.push_back("front"); });

    // The date moves an hour on, and the uptime by which the timer waits stays where it was.
    clock.setDate(platform::Clock::now() + std::chrono::hours(1));
    BLETimeline::scheduleEvent("next", BLETimeline::currentTime() + 0.1, Queue::main(), [&] { ran.push_back("next"); });
    clock.advance(std::chrono::milliseconds(200));
    EXPECT_EQ(ran, (std::vector<std::string>{"front", "next"}));
}

TEST(TimelineTest, RunsEventsWhileTheHostsTasksFillThePool) {
    const BusyPool pool;
    ASSERT_TRUE(eventually([&] { return pool.isFull(); }));

    platform::ManualClock clock;
    bool ran = false;
    BLETimeline::scheduleEvent("restart", BLETimeline::currentTime() + 1.0, Queue::main(), [&] { ran = true; });
    // The pool's tasks are still running, so the clock cannot wait for the queues to settle.
    clock.advance(std::chrono::seconds(2), [] {});
    EXPECT_TRUE(eventually([&] { return ran; }));
}

TEST(TimelineTest, SetsItsTime) {
    platform::ManualClock clock;
    BLETimeline::setCurrentTime(100.0);
    EXPECT_NEAR(BLETimeline::currentTime(), 100.0, 1e-6);
    clock.advance(std::chrono::seconds(2));
    EXPECT_NEAR(BLETimeline::currentTime(), 102.0, 1e-6);
    bool ran = false;
    BLETimeline::scheduleEvent("dropped", 103.0, Queue::main(), [&] { ran = true; });
    BLETimeline::resetToTime(200.0);
    clock.advance(std::chrono::seconds(2));
    EXPECT_FALSE(ran);
    EXPECT_NEAR(platform::secondsSince1970(BLETimeline::now()), 202.0, 1e-3);
    BLETimeline::resetToTime(platform::secondsSince1970(platform::Clock::now()));
}

TEST(LoggerInterfaceTest, TellsANewLoggerTheLevelFirst) {
    BLELoggerInterface::log("nobody hears this", 1);
    const auto logger = std::make_shared<RecordingLogger>();
    BLELoggerInterface::setLogLevel(8);
    BLELoggerInterface::setLoggerClass(logger);
    bleLog(1, "one {}", 2);
    BLELoggerInterface::setLogLevel(1);
    BLELoggerInterface::setLoggerClass(nullptr);
    EXPECT_EQ(logger->levels, (std::vector<std::int32_t>{8, 1}));
    EXPECT_EQ(logger->messages, std::vector<std::string>{"one 2"});
}

}  // namespace
}  // namespace tests
