/*
 * Plays the polling of a ZNLUrlObserver against scripted routes, on a clock that the tests move by
 * hand. Each answer goes to the delegate, and its return value together with the answer's
 * pollingInterval decides whether and when the next poll follows. The delegate records answers and
 * failure codes for the tests to compare. The first answer must be scripted before start(), which
 * settles the queues and so may already deliver it.
 */
#include <gmock/gmock.h>

#include <Tests/Support/Backend/BackendFixture.h>
#include <ZenopLib/Commons/UrlObserver/ZNLUrlObserver.h>

namespace tests {
namespace {

using namespace zenop;
using testing::ElementsAre;
using testing::IsEmpty;

struct Poll final : JSONRequest {
    explicit Poll(std::string path) : JSONRequest(RestMethodGet, std::move(path)) {}
};

struct Delegate final : ZNLUrlObserverDelegate {
    bool didReceiveResponse(ZNLUrlObserverProtocol&, const ZNLBackendResponse&) override {
        ++answers;
        // The hook is emptied before it is called, so it runs for one answer only and may itself
        // install another. isSatisfied is read afterwards, so the hook can still change the reply.
        if (const auto action = std::exchange(onNextAnswer, nullptr)) action();
        return isSatisfied;
    }
    void didFailedWithError(ZNLUrlObserverProtocol&, const Error& error) override { failures.push_back(error.code()); }

    bool isSatisfied = false;
    std::function<void()> onNextAnswer;
    int answers = 0;
    std::vector<int> failures;
};

class UrlObserverTest : public BackendTest {
protected:
    UrlObserverTest() { observer->setDelegate(delegate); }

    void start(std::string path = "/a") {
        observer->startObservingWithRequest(std::make_shared<Poll>(std::move(path)));
        settle();
    }

    // Does not settle, unlike start(), so it can be called from inside a delegate callback.
    void update(std::string path) { observer->updateObservingWithRequest(std::make_shared<Poll>(std::move(path))); }

    /// The next poll comes after exactly `delay`, and is the only one.
    void expectPollAfter(Seconds delay, std::string_view route, Answer answer) {
        // For a delay of 2500ms the clock stops at 2499ms, where nothing may have arrived, and
        // then moves the last millisecond. The timer count catches a second chain of polls running
        // beside the first.
        const Exchange poll = backend.expect(route, std::move(answer));
        advance(delay - 1ms);
        EXPECT_FALSE(poll.hasArrived());
        advance(1ms);
        EXPECT_TRUE(poll.hasArrived());
        EXPECT_EQ(clock.pendingTimers(), observer->isPolling() ? 1 : 0);
    }

    const std::shared_ptr<Delegate> delegate = std::make_shared<Delegate>();
    std::shared_ptr<ZNLUrlObserver> observer = ZNLUrlObserver::create(transport);
};

TEST_F(UrlObserverTest, FollowsTheIntervalUntilTheDelegateIsSatisfiedByAnAnswerWithoutOne) {
    backend.expect("GET /a", Answer::json("{}"));
    start();
    // The first answer named no interval, so the default of 1s applies. The 2500ms named here then
    // holds for later answers that name none.
    expectPollAfter(1s, "GET /a", Answer::json(R"({"pollingInterval": 2500})"));
    expectPollAfter(2500ms, "GET /a", Answer::json("{}"));
    // Being satisfied is not enough: the next answer still names an interval, 500ms, so one more
    // poll follows. Only the answer after that, without an interval, ends it. The first poll and
    // four more make five answers.
    delegate->isSatisfied = true;
    expectPollAfter(2500ms, "GET /a", Answer::json(R"({"pollingInterval": 500})"));
    expectPollAfter(500ms, "GET /a", Answer::json("{}"));

    EXPECT_FALSE(observer->isPolling());
    EXPECT_EQ(delegate->answers, 5);
}

TEST_F(UrlObserverTest, ClampsAnAbsurdInterval) {
    // The negative interval leads to a second poll without the clock moving, so start() alone
    // yields two answers. The huge one, far beyond any 64-bit count of milliseconds, must not wrap
    // round into a short delay.
    backend.expect("GET /a", Answer::json(R"({"pollingInterval": -5})"));
    backend.expect("GET /a", Answer::json(R"({"pollingInterval": 1e300})"));
    start();
    EXPECT_EQ(delegate->answers, 2);
    advance(24h);
    EXPECT_EQ(delegate->answers, 2);
}

TEST_F(UrlObserverTest, PutsUpWithTimeOutsUntilTheLastAnswerIsTooOld) {
    backend.hold("GET /a");
    backend.hold("GET /a");
    start();
    // The two held polls time out after 30s each with 1s after each, so the third is due at 62s.
    // With no answer received yet, these time-outs are forgiven.
    advance(61s);
    expectPollAfter(1s, "GET /a", Answer::json("{}"));

    // Each of the two polls that find no connection is sent twice.
    for (int send = 0; send < 4; ++send) {
        backend.expect("GET /a", Answer::drop());
    }
    backend.hold("GET /a");
    // Counted from the last answer, the dropped polls go out at 1s and 2s and are forgiven. The
    // held one goes out at 3s and times out at 33s, which is when the failure is reported.
    advance(32s);
    EXPECT_THAT(delegate->failures, IsEmpty());
    advance(1s);
    EXPECT_THAT(delegate->failures, ElementsAre(101));
    EXPECT_FALSE(observer->isPolling());
}

TEST_F(UrlObserverTest, OtherFailuresEndItAtOnce) {
    // The last body is valid JSON but not an object, and it is reported as a failure without
    // counting as an answer. Each round also shows that an observer ended by a failure can be
    // started again.
    for (const Answer& answer : {Answer::error(400, "gone"), Answer::status(503), Answer::json("[]")}) {
        backend.expect("GET /a", answer);
        start();
        EXPECT_FALSE(observer->isPolling());
    }
    EXPECT_THAT(delegate->failures, ElementsAre(105, 107, 5));
    EXPECT_EQ(delegate->answers, 0);
    EXPECT_EQ(clock.pendingTimers(), 0);
}

TEST_F(UrlObserverTest, AnUpdateOrARestartTakesThePlaceOfThePollInFlight) {
    const Exchange first = backend.hold("GET /a");
    const Exchange second = backend.hold("GET /b");
    start("/a");
    start("/b");
    update("/c");
    // The update does not poll at once but waits out the interval. The second poll shows that just
    // one chain is left, and the replaced polls report no failure.
    expectPollAfter(1s, "GET /c", Answer::json("{}"));
    expectPollAfter(1s, "GET /c", Answer::json("{}"));

    EXPECT_TRUE(first.wasAbandoned() && second.wasAbandoned());
    EXPECT_THAT(delegate->failures, IsEmpty());
}

TEST_F(UrlObserverTest, StaysSingleWhenTheDelegateUpdatesOrRestartsIt) {
    // The update is made while the first answer is being delivered, yet that answer's interval of
    // 3s still sets when /b is polled.
    delegate->onNextAnswer = [&] { update("/b"); };
    backend.expect("GET /a", Answer::json(R"({"pollingInterval": 3000})"));
    start();

    delegate->onNextAnswer = [&] { observer->startObservingWithRequest(std::make_shared<Poll>("/c")); };
    const Exchange restarted = backend.hold("GET /c");
    expectPollAfter(3s, "GET /b", Answer::json("{}"));
    advance(10s);

    // The delegate updates and then declares itself satisfied in the same callback. With no
    // interval in the answer, the end wins over the update.
    delegate->onNextAnswer = [&] { update("/never"); };
    delegate->isSatisfied = true;
    restarted.answer(Answer::json("{}"));
    advance(10s);
    EXPECT_FALSE(observer->isPolling());
}

TEST_F(UrlObserverTest, AHeldPollBlocksNothingAndEndsSilentlyWhenStopped) {
    const Exchange poll = backend.hold("GET /a");
    start();
    backend.expect("GET /other", Answer::status(200));
    Awaited<Result<>> other;
    transport->send(Poll("/other"), other);
    EXPECT_TRUE(other.get());

    observer->stopObserving();
    // An update after the stop must not revive the polling, even though the clock moves on by 60s.
    update("/never");
    advance(60s);
    EXPECT_TRUE(poll.wasAbandoned());
    EXPECT_THAT(delegate->failures, IsEmpty());
}

TEST_F(UrlObserverTest, TheDelegateMayReleaseIt) {
    // The fixture's reference is dropped in the middle of the observer's own callback. start()
    // does not touch the observer after settling, whereas expectPollAfter would go through the
    // pointer that is now null.
    delegate->onNextAnswer = [&] { observer.reset(); };
    backend.expect("GET /a", Answer::json("{}"));
    start();
    EXPECT_EQ(clock.pendingTimers(), 0);
}

}  // namespace
}  // namespace tests
