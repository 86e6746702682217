/*
 * Checks in what order posted work runs, on which queue, and when timers, operations and observers
 * stop being served. Work for the main queue runs while the test thread drives the loop, through
 * runUntil, runPending or a ManualClock, so counters touched only there can be plain variables.
 * With a ManualClock, time moves only when a test advances it, which makes hours pass at once and
 * firing orders exact. The real-time tests use lower bounds or generous upper limits instead of
 * exact durations. Timers and subscriptions are held through tokens, and several tests drop or
 * cancel a token while its neighbours are still firing.
 */
#include <future>
#include <latch>
#include <thread>

#include <gmock/gmock.h>

#include <Platform/Core/Notifications/NotificationCenter.h>
#include <Platform/Core/Operations/Operation.h>
#include <Platform/Core/Queues/Clock.h>
#include <Platform/Core/Queues/MainLoop.h>
#include <Platform/Core/Queues/Timer.h>
#include <Platform/Core/Utilities/Weak.h>
#include <Tests/Support/TestSupport.h>

namespace {

using namespace platform;
using namespace tests;
using testing::ElementsAre;

TEST(Queue, SerialQueueKeepsEachPostersOrderAndRunsOneTaskAtATime) {
    const Queue queue = Queue::serial("test");
    // One slot per poster holds the number expected next from it. Neither the slots nor total are
    // atomic: they rely on the queue running one task at a time.
    std::array<int, 4> next{};
    int total = 0;
    {
        // The jthreads join at the end of this block, so all 4 x 500 posts have been made before
        // the check below is queued behind them.
        std::vector<std::jthread> posters;
        for (int& expected : next) {
            posters.emplace_back([&] {
                for (int number = 0; number < 500; ++number) {
                    // The number is captured by value because the loop variable changes before the
                    // task runs; expected refers to an element of next, which outlives the tasks.
                    queue.post([&, number] {
                        EXPECT_TRUE(queue.isCurrent());
                        EXPECT_EQ(expected++, number);
                        ++total;
                    });
                }
            });
        }
    }
    // The inner call waits on the queue it is already running on, so it must run its task in place
    // or it would deadlock.
    queue.postAndWait([&] { queue.postAndWait([&] { EXPECT_EQ(total, 2000); }); });
    EXPECT_FALSE(queue.isCurrent());
    // An exception thrown in the task has to reach the thread that waits for it.
    EXPECT_EQ(thrownBy([&] { queue.postAndWait([] { throw Exception("Name", "reason"); }); }).name(), "Name");
}

TEST(Queue, SerialQueueGoesOnWhileTheHostsTasksFillThePool) {
    const BusyPool pool;
    ASSERT_TRUE(eventually([&] { return pool.isFull(); }));

    // The promise is shared because the thread is detached: if the wait below times out, the late
    // task still has a live promise to set after the test has returned.
    const auto ran = std::make_shared<std::promise<void>>();
    const std::future<void> hasRun = ran->get_future();
    std::jthread([ran] { Queue::serial("test").postAndWait([ran] { ran->set_value(); }); }).detach();
    EXPECT_EQ(hasRun.wait_for(10s), std::future_status::ready);
}

TEST(Queue, PoolRunsTasksSideBySideAndTheMainLoopHearsBack) {
    // Each task blocks until twelve have arrived, so the test completes only if the pool runs all
    // twelve at the same time. With eleven threads it would hang here.
    const auto allRunning = std::make_shared<std::latch>(12);
    int reported = 0;
    for (int task = 0; task < 12; ++task) {
        Queue::global().post([&reported, allRunning] {
            allRunning->arrive_and_wait();
            EXPECT_FALSE(Queue::main().isCurrent());
            // The count is raised on the main queue and read by the loop's condition, so it needs
            // no lock.
            Queue::main().post([&reported] { ++reported; });
        });
    }
    MainLoop::runUntil([&] { return reported == 12; });
}

TEST(MainLoop, WakesAForeignLoopForEveryBatchOfWork) {
    int wakeUps = 0;
    std::string order;
    MainLoop::setWakeUpHandler([&] { ++wakeUps; });
    // Runs what is already waiting, so that the counts below start from an empty loop.
    MainLoop::runPending();
    wakeUps = 0;

    // Two posts to an idle loop cause one wake-up. The first task posts another while the batch
    // runs; that one waits for the next runPending and asks for a second wake-up, hence "b" before
    // "c".
    Queue::main().post([&] { Queue::main().post([&] { order += "c"; }); });
    Queue::main().post([&] { order += "b"; });
    EXPECT_EQ(wakeUps, 1);
    MainLoop::runPending();
    EXPECT_EQ(order, "b");
    EXPECT_EQ(wakeUps, 2);
    MainLoop::runPending();
    EXPECT_EQ(order, "bc");

    Queue::main().post([] { throw Exception("Name", "reason"); });
    Queue::main().post([&] { order += "d"; });
    // Reset after both posts, so the one wake-up counted below comes from runPending itself: the
    // exception leaves "d" waiting, and a foreign loop must be told to come back for it.
    wakeUps = 0;
    EXPECT_THROW(MainLoop::runPending(), Exception);
    EXPECT_EQ(wakeUps, 1);
    MainLoop::runPending();
    EXPECT_EQ(order, "bcd");
    // The handler refers to the local wakeUps, so it must be removed before the test returns.
    MainLoop::setWakeUpHandler(nullptr);
}

TEST(MainLoop, WaitsForATaskUntilOneIsPostedOrAtMostItsLimit) {
    // A task left over from elsewhere would end the first wait early.
    while (MainLoop::runPending()) {
    }
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(MainLoop::waitForTask(50ms));
    EXPECT_GE(std::chrono::steady_clock::now() - start, 50ms);

    bool hasRun = false;
    const std::jthread poster([&] {
        std::this_thread::sleep_for(20ms);
        Queue::main().post([&] { hasRun = true; });
    });
    const auto posting = std::chrono::steady_clock::now();
    // The post comes after about 20 ms. Returning well under 30 s shows that the post ended the
    // wait, not the 60 s limit.
    EXPECT_TRUE(MainLoop::waitForTask(60s));
    EXPECT_LT(std::chrono::steady_clock::now() - posting, 30s);
    MainLoop::runPending();
    EXPECT_TRUE(hasRun);
}

TEST(Timer, AChainOverTwoQueuesRunsThroughAnHourOfManualTime) {
    ManualClock clock;
    // Index 0 is the main queue and 1 the serial one. As hops is raised before the lookup, the
    // first hop goes to the serial queue, the second to the main queue, and so on.
    const std::array queues{Queue::main(), Queue::serial("other")};
    int hops = 0;
    std::function<void()> hop = [&] {
        // Hop n must see exactly start + n x 10 s, even though a single advance covers the whole
        // hour. Hop 360 falls on 3600 s, the very end of that advance, and must still run.
        EXPECT_EQ(Clock::now(), ManualClock::defaultStart + hops * 10s);
        if (hops < 360) queues[++hops % 2].postAfter(10s, [&] { hop(); });
    };
    hop();
    clock.advance(1h);
    EXPECT_EQ(hops, 360);
    EXPECT_EQ(clock.pendingTimers(), 0U);
}

TEST(Timer, FiresAtItsTimeAndInOrderAndEndsWithItsToken) {
    ManualClock clock;
    std::string fired;
    Timer victim;
    const Timer late = Timer::once(Queue::main(), 1s, [&] { fired += "L"; });
    // Due at the same moment as the victim but created earlier, so it fires first and cancels a
    // timer that is already due.
    const Timer killer = Timer::once(Queue::main(), 0.5s, [&] { victim.cancel(); });
    victim = Timer::once(Queue::main(), 0.5s, [&] { fired += "V"; });
    Timer ticker = Timer::repeating(Queue::main(), 0.3s, [&] {
        fired += "t";
        // The ticker ends itself from inside its own callback, once the text has five letters.
        if (fired.size() > 4) ticker = {};
    });
    // The returned token is dropped at once, which ends the timer before it can fire, even with a
    // delay of zero.
    std::ignore = Timer::once(Queue::main(), 0s, [&] { fired += "X"; });
    // A delay far beyond what a clock can count must stay pending and not overflow into a time
    // that has passed.
    const Timer never = Timer::once(Queue::main(), Seconds(1e300), [&] { fired += "N"; });

    // Moving the date a day ahead must not fire the timers: they follow elapsed time, not the wall
    // clock.
    clock.setDate(Clock::now() + 24h);
    // Nine steps reach 0.9 s: ticks at 0.3, 0.6 and 0.9 give "ttt". The tenth step fires "L" at 1
    // s, and the tick at 1.2 s gives "tttLt" and stops the ticker, leaving just the endless timer
    // pending.
    for (int step = 0; step < 9; ++step) {
        clock.advance(0.1s);
    }
    EXPECT_EQ(fired, "ttt");
    EXPECT_TRUE(late.isActive());
    clock.advance(0.1s);
    EXPECT_FALSE(late.isActive());
    clock.advance(1h);
    EXPECT_EQ(fired, "tttLt");
    EXPECT_EQ(clock.pendingTimers(), 1U);
}

TEST(Timer, FiresInRealTimeAlsoAheadOfALaterOne) {
    // Set first, so that the wait for it has to be cut short when the nearer timer arrives.
    const Timer distant = Timer::once(Queue::main(), 1h, [] {});
    const Seconds start = Clock::uptime();
    int ticks = 0;
    const Timer timer = Timer::repeating(Queue::main(), 2ms, [&] { ++ticks; });
    ASSERT_TRUE(eventually([&] { return ticks >= 3; }));
    EXPECT_GE(Clock::uptime() - start, 6ms);
}

// Counts calls of start, so a test can tell an operation that was started once from one that was
// finished without starting.
struct CountedOperation : Operation {
    void start() override {
        Operation::start();
        ++starts;
    }
    std::atomic<int> starts = 0;
};

TEST(OperationQueue, GivesAPlaceOnlyWhenOneIsFinished) {
    ManualClock clock;
    const auto queue = std::make_shared<OperationQueue>("test", 1);
    const std::array operations{std::make_shared<CountedOperation>(), std::make_shared<CountedOperation>(),
                                std::make_shared<CountedOperation>()};
    for (const auto& operation : operations) {
        // Adding happens with the queue's own lock already held by this thread, so addOperation
        // must not block on it.
        const std::lock_guard lock(*queue);
        queue->addOperation(operation);
    }
    EXPECT_TRUE(operations[0]->isExecuting());
    clock.settle();
    EXPECT_EQ(operations[2]->starts, 0);

    // The second operation finishes before it has had a place, and the first reports its end
    // twice. Together they must free one place, which goes to the third, and the second must never
    // be started.
    operations[1]->finish();
    operations[0]->finish();
    operations[0]->finish();
    EXPECT_THAT(queue->operations(), ElementsAre(operations[2]));
    clock.settle();
    EXPECT_EQ(operations[0]->starts, 1);
    EXPECT_EQ(operations[1]->starts, 0);
    EXPECT_EQ(operations[2]->starts, 1);
}

TEST(OperationQueue, WaitsForDependenciesUnlessCancelledAndNeverStartsWhatIsFinished) {
    ManualClock clock;
    const auto queue = std::make_shared<OperationQueue>("test", OperationQueue::unlimited, Queue::main());
    const auto first = std::make_shared<CountedOperation>();
    const auto patient = std::make_shared<CountedOperation>();
    const auto cancelled = std::make_shared<CountedOperation>();
    for (const auto& operation : {patient, cancelled}) {
        // The dependency is not in the queue yet; waiting for it must work all the same.
        operation->addDependency(first);
        queue->addOperation(operation);
    }
    // Cancelling lifts the wait for the dependency, but start is still called once, while the
    // patient operation stays held.
    cancelled->cancel();
    clock.settle();
    EXPECT_EQ(cancelled->starts, 1);
    EXPECT_EQ(patient->starts, 0);

    queue->addOperation(first);
    // Finished before the queue got to start it: it is never started, yet it still releases the
    // operation that depends on it.
    first->finish();
    clock.settle();
    EXPECT_EQ(first->starts, 0);
    EXPECT_EQ(patient->starts, 1);
}

TEST(NotificationCenter, FiltersByNameAndSenderAndSkipsAnObserverEndedMeanwhile) {
    NotificationCenter center;
    const int sender = 0;
    std::string heard;
    Subscription last;
    const auto any =
        center.addObserver("event", [&](const Notification& note) { heard += *note.objectAs<std::string>(); });
    // Registered between the other two, so on a post from this sender it cancels the last observer
    // just before that one's turn.
    const auto particular = center.addObserver("event", &sender, [&](const Notification&) { last.cancel(); });
    last = center.addObserver("event", [&](const Notification&) { heard += "!"; });

    center.post("other", &sender, std::string("a"));
    // Without a sender the particular observer stays silent, so this adds "b!". The next post adds
    // "c" and loses the "!", as the last observer is cancelled during delivery.
    center.post("event", nullptr, std::string("b"));
    center.post("event", &sender, std::string("c"));
    EXPECT_EQ(heard, "b!c");
}

TEST(NotificationCenter, IsObservedOnlyWhileAnObserverWouldHearThePost) {
    NotificationCenter center;
    const int sender = 0;
    // Equal in value to sender but at another address: senders are told apart by identity.
    const int other = 0;
    Subscription particular = center.addObserver("event", &sender, [](const Notification&) {});
    EXPECT_TRUE(center.isObserved("event", &sender));
    EXPECT_FALSE(center.isObserved("event", &other));
    // Asking without a sender does not count observers that wait for a particular one.
    EXPECT_FALSE(center.isObserved("event"));
    EXPECT_FALSE(center.isObserved("other", &sender));
    {
        const auto any = center.addObserver("event", [](const Notification&) {});
        EXPECT_TRUE(center.isObserved("event"));
        EXPECT_TRUE(center.isObserved("event", &other));
    }
    EXPECT_FALSE(center.isObserved("event"));
    particular.cancel();
    EXPECT_FALSE(center.isObserved("event", &sender));
}

TEST(Weak, ListenersAndCallbacksLetTheirOwnerGo) {
    struct Owner : std::enable_shared_from_this<Owner> {};
    auto owner = std::make_shared<Owner>();
    WeakList<Owner> list;
    list.add(owner);
    // A listener added twice is listed once.
    list.add(owner);
    EXPECT_EQ(list.snapshot().size(), 1U);

    int sum = 0;
    // The callback must not keep its owner alive. The first call adds 1; after the reset the call
    // with 10 does nothing, so the sum stays 1.
    auto callback = whileAlive(*owner, [&](int number) { sum += number; });
    callback(1);
    owner.reset();
    callback(10);
    EXPECT_EQ(sum, 1);
    EXPECT_TRUE(list.snapshot().empty());
}

}  // namespace
