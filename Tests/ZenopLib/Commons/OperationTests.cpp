/*
 * Checks operations that stay active until finish() is called and the queue that runs them one at
 * a time. addOperation() lines an operation up behind the current one, while addIfIdle() refuses
 * it with an error if the queue already holds something. The clock is manual, so start dates and
 * durations are exact, and settle() comes before reads of state that the queue changes in the
 * background. Subclasses here add a type, a start signal or flags of their own to test how the
 * queue reacts to each.
 */
#include <future>
#include <latch>
#include <thread>

#include <gmock/gmock.h>

#include <Platform/Core/Logging/LogHub.h>
#include <Platform/Core/Queues/Clock.h>
#include <Tests/Support/TestSupport.h>
#include <ZenopLib/Commons/Operation/BlockingOperationQueue.h>
#include <ZenopLib/Commons/Operation/ZNLAsyncOperation.h>

namespace zenop {
namespace {

using namespace tests;
using testing::ElementsAre;

// Adds no behaviour; its class name is what log lines and busy errors show.
class Resolution : public ZNLAsyncOperation {};

class Blocker : public ZNLAsyncOperation, public ZNLBlockingOperation {
public:
    explicit Blocker(ZNLOperationType type) : type_(type) {}
    ZNLOperationType type() const override { return type_; }

private:
    ZNLOperationType type_;
};

class Operations : public testing::Test {
protected:
    // Runs before the members are destroyed, so the clock and the queue still exist while pending
    // work comes to rest.
    ~Operations() override { clock.settle(); }

    ManualClock clock;
    const std::shared_ptr<BlockingOperationQueue> queue = BlockingOperationQueue::blockingOperationQueue();
};

TEST_F(Operations, HoldTheQueueUntilTheyFinishEvenWhenCancelled) {
    const auto first = std::make_shared<Resolution>();
    const auto second = std::make_shared<Resolution>();
    // Cancelling does not finish an operation: even when cancelled before it is added, it takes
    // its place and holds up the second one however far the clock moves.
    first->cancel();
    queue->addOperation(first);
    queue->addOperation(second);
    clock.advance(10s);
    EXPECT_EQ(queue->blockingOperation(), first);
    EXPECT_EQ(second->startDate(), std::nullopt);

    first->finish();
    clock.settle();
    EXPECT_EQ(second->startDate(), Clock::now());
    EXPECT_FALSE(queue->canStartBlockingOperation());

    // The queue is this one's last owner.
    queue->addOperation(std::make_shared<Resolution>());
    second->finish();
    clock.settle();
    // The temporary shared pointer is gone after this statement and the raw one owns nothing. The
    // queue may therefore let go of the operation during finish(), which has to cope with losing
    // its last owner.
    Operation* const last = queue->blockingOperation().get();
    last->finish();
    EXPECT_TRUE(queue->canStartBlockingOperation());
}

/// Tells when it starts.
class Announced : public ZNLAsyncOperation {
public:
    // The base start runs first, so the operation is already under way when the future becomes
    // ready.
    void start() override {
        ZNLAsyncOperation::start();
        began_->set_value();
    }
    std::future<void> began() const { return began_->get_future(); }

private:
    // Holding the promise through a pointer lets the const began() take its future. Call began()
    // once per object, as a second get_future() throws.
    const std::shared_ptr<std::promise<void>> began_ = std::make_shared<std::promise<void>>();
};

TEST_F(Operations, StartWhileTheHostsTasksFillThePool) {
    const auto operation = std::make_shared<Announced>();
    const std::future<void> began = operation->began();
    {
        // The pool stays full until the end of this block, so a start within the ten seconds can't
        // depend on a free pool thread.
        const BusyPool pool;
        ASSERT_TRUE(eventually([&] { return pool.isFull(); }));
        queue->addOperation(operation);
        EXPECT_EQ(began.wait_for(10s), std::future_status::ready);
    }
    operation->finish();
}

/// A host's operation that keeps its own flags, as one whose work is done elsewhere may.
class OwnFlags : public ZNLAsyncOperation {
public:
    bool isExecuting() const override { return executing_; }
    bool isFinished() const override { return finished_; }

    void set(bool executing, bool finished) {
        executing_ = executing;
        finished_ = finished;
        // Must follow both stores, since it makes the queue look at the flags again.
        stateDidChange();
    }

private:
    // Atomic because the queue may read the flags on another thread than the one that calls set().
    std::atomic<bool> executing_ = true;
    std::atomic<bool> finished_ = false;
};

TEST_F(Operations, TheQueueAndTheLibraryGoByWhatAnOverrideSaysOfRunningAndFinishing) {
    const auto held = std::make_shared<OwnFlags>();
    const auto next = std::make_shared<Resolution>();
    queue->addOperation(held);
    queue->addOperation(next);
    clock.settle();
    // The base's finish() has no effect on the queue while isFinished() still says false, so held
    // keeps its place and next does not start.
    held->finish();
    clock.settle();
    EXPECT_EQ(queue->blockingOperation(), held);
    EXPECT_EQ(next->startDate(), std::nullopt);

    held->set(false, true);
    clock.settle();
    EXPECT_THAT(queue->operations(), ElementsAre(next));
    EXPECT_EQ(next->startDate(), Clock::now());

    // Finished by its own word before its base has ended it.
    const auto early = std::make_shared<OwnFlags>();
    const auto last = std::make_shared<Resolution>();
    next->finish();
    queue->addOperation(early);
    queue->addOperation(last);
    clock.settle();
    // early never gets a finish() call; its own flag has to be enough to let last move up.
    early->set(false, true);
    clock.settle();
    EXPECT_EQ(queue->blockingOperation(), last);
    last->finish();
}

TEST_F(Operations, LogHowLongTheyTook) {
    const CapturedLog log;
    // Never started, so there is no start date to measure from and its log line has no duration.
    Resolution().finish();
    Resolution operation;
    operation.start();
    clock.advance(500ms);
    operation.finish();
    LogHub::flush();

    ASSERT_THAT(log.texts(),
                ElementsAre("Resolution finished", "Resolution started", "Resolution finished after: 0.5s"));
    EXPECT_EQ(log.messages()[1].function, "start()");
    EXPECT_EQ(log.messages()[2].function, "finish()");
    EXPECT_EQ(log.messages()[2].flag, LogFlag::verbose);
}

TEST_F(Operations, ABusyQueueNamesWhatBlocksIt) {
    const auto named = std::make_shared<Blocker>(ZNLOperationType::payment);
    named->setName("Coffee");
    // A blocking operation's type picks the code, 909 or 1106 here, and one without a type gives
    // 1200. The name is the one set by setName(), or else the class name.
    const std::tuple<std::shared_ptr<Operation>, int, std::string> cases[] = {
        {named, 909, "Coffee"},
        {std::make_shared<Blocker>(ZNLOperationType::userOnFileRegistration), 1106, "Blocker"},
        {std::make_shared<Resolution>(), 1200, "Resolution"},
    };
    for (const auto& [running, code, name] : cases) {
        valueOf(queue->addIfIdle(running));
        const Error error = errorOf(queue->addIfIdle(std::make_shared<Resolution>()));
        EXPECT_TRUE(isZNLErrorWithCode(error, code));
        EXPECT_EQ(error.localizedFailureReason(), "The operation <" + name + "> is already in progress.");
        // An error made by znlErrorWithCode(909) has two entries for its message key; the single
        // entry here means that the queue's error does not bring them.
        EXPECT_EQ(error.userInfo().size(), 1U);
        running->finish();
    }
}

TEST_F(Operations, AWaitingOneBlocksWithoutAName) {
    const auto waiting = std::make_shared<Blocker>(ZNLOperationType::payment);
    // The dependency is never run, so waiting sits in the queue without starting. The queue is
    // busy but has no running operation to ask, which is why the code is 1200 despite the payment
    // type and the name is (null).
    waiting->addDependency(std::make_shared<Resolution>());
    valueOf(queue->addIfIdle(waiting));

    const Error error = errorOf(queue->addIfIdle(std::make_shared<Resolution>()));
    EXPECT_EQ(error.code(), 1200);
    EXPECT_EQ(error.localizedFailureReason(), "The operation <(null)> is already in progress.");
}

TEST_F(Operations, OnlyOneOfManyRacersGetsIn) {
    constexpr int racerCount = 8;
    for (int round = 0; round < 50; ++round) {
        // Releases the threads together once all eight have built their operation, so that the
        // addIfIdle() calls overlap. It is declared before the threads because they use it by
        // reference.
        std::latch ready(racerCount);
        std::vector<std::jthread> racers;
        for (int racer = 0; racer < racerCount; ++racer) {
            racers.emplace_back([&] {
                auto operation = std::make_shared<Resolution>();
                ready.arrive_and_wait();
                std::ignore = queue->addIfIdle(std::move(operation));
            });
        }
        // Destroying the jthreads joins them, so the count is read after the last racer is done.
        racers.clear();
        ASSERT_EQ(queue->operationCount(), 1U);
        // Empties the queue for the next round. Otherwise the first winner would stay and the
        // count would be 1 without any race.
        queue->blockingOperation()->finish();
    }
}

}  // namespace
}  // namespace zenop
