/*
 * Checks how the service for the bnplPreferences resource reads and writes: the request it sends,
 * the value or error it hands back, and that its completions come off the main queue. An OffMain
 * serves as the completion; its copies share one slot, so the copy kept by the test sees what the
 * service's copy received. Tests script a route, call the service, and then wait on that slot
 * while the fixture's queues run.
 */
#include <mutex>

#include <Tests/Support/Backend/BackendFixture.h>
#include <ZenopLib/Modules/BnplModule/ZNLBnplService.h>

namespace tests {
namespace {

using namespace zenop;

constexpr auto readRoute = "GET /smartphone/service/v22/privateCustomers/bnplPreferences";
constexpr auto writeRoute = "PUT /smartphone/service/v22/privateCustomers/bnplPreferences";

/// An outcome that comes on any thread but the main queue.
template <class T>
class OffMain {
public:
    void operator()(T value) const {
        // The completion and the waiting test may be on different threads, so every access to the
        // value takes this lock.
        const std::lock_guard lock(slot_->mutex);
        EXPECT_FALSE(Queue::main().isCurrent()) << "Called on the main queue.";
        EXPECT_FALSE(slot_->value.has_value()) << "The completion was called twice.";
        slot_->value.emplace(std::move(value));
    }

    /// Runs the queues until the completion has been called.
    T get(BackendFixture& fixture) const {
        const bool arrived = eventually([&] {
            // The queues run before the lock is taken. Holding it here could block the very
            // completion that is being waited for.
            fixture.settle();
            const std::lock_guard lock(slot_->mutex);
            return slot_->value.has_value();
        });
        if (!arrived) throw Exception("Timed out", "no completion came");
        const std::lock_guard lock(slot_->mutex);
        // Hands out a copy made under the lock, so the value stays in the slot.
        return *slot_->value;
    }

private:
    struct Slot {
        std::mutex mutex;
        std::optional<T> value;
    };
    std::shared_ptr<Slot> slot_ = std::make_shared<Slot>();
};

class BnplServiceTest : public BackendTest {
protected:
    // Stands for a read that may still be in flight, so a test can start another before it
    // collects this one.
    struct Reading {
        OffMain<Result<ZNLGetBnplPreferencesResponse>> outcome;
        BnplServiceTest& test;
        Result<ZNLGetBnplPreferencesResponse> get() const { return outcome.get(test); }
    };

    Reading read() {
        const OffMain<Result<ZNLGetBnplPreferencesResponse>> outcome;
        service.bnplPreferences(outcome);
        return {outcome, *this};
    }

    Result<> write(bool enabled) {
        const OffMain<Result<>> outcome;
        service.update({.enabled = enabled}, outcome);
        // Waits for the outcome, unlike read(), so a test that needs a write in flight calls the
        // service directly.
        return outcome.get(*this);
    }

    ZNLBnplDefaultService service{transport};
};

TEST_F(BnplServiceTest, EachReadAsksTheBackendWithoutWaitingForAnother) {
    // The first read stays unanswered while a second one on the same route completes. The opposite
    // values of enabled show that each caller gets its own answer.
    const Exchange slowCall = backend.hold(readRoute);
    const auto slow = read();
    EXPECT_EQ(slowCall.request().line(), readRoute);
    EXPECT_EQ(slowCall.request().headers["Accept"], "application/json");

    backend.expect(readRoute, Answer::json(R"({"bnplPreferences": {"enabled": true}})"));
    const auto plain = valueOf(read().get());
    EXPECT_TRUE(plain.bnplPreferences.enabled);
    // Links that the answer did not contain are left out of the encoding and not written as null.
    EXPECT_EQ(encode(plain), R"({"bnplPreferences":{"enabled":true}})");

    // A link is kept as plain text: "no link" is no usable address, yet it neither fails the
    // decoding nor gets changed.
    slowCall.answer(Answer::json(
        R"({"bnplPreferences": {"enabled": false}, "activateUofLink": "no link", "bnplPortalLink": "app://portal"})"));
    const auto linked = valueOf(slow.get());
    EXPECT_FALSE(linked.bnplPreferences.enabled);
    EXPECT_EQ(linked.activateUofLink, "no link");
    EXPECT_EQ(linked.bnplPortalLink, "app://portal");
}

TEST_F(BnplServiceTest, AMalformedAnswerGivesTheDecodersError) {
    // The object is missing, then its field, then the field is text instead of a boolean. The last
    // shows that "true" is not converted.
    for (const auto body : {"{}", R"({"bnplPreferences": {}})", R"({"bnplPreferences": {"enabled": "true"}})"}) {
        backend.expect(readRoute, Answer::json(body));
        EXPECT_EQ(errorOf(read().get()).domain(), decodingErrorDomain) << body;
    }
}

TEST_F(BnplServiceTest, AWriteSucceedsWithAnyBody) {
    // Both values are written, so the request body is shown to follow the argument.
    for (const bool enabled : {false, true}) {
        const Exchange call = backend.expect(writeRoute, Answer::json("not JSON"));
        EXPECT_TRUE(write(enabled));
        // The outer parentheses are needed because the macro would otherwise split its arguments
        // at the commas inside the braces.
        EXPECT_EQ(call.request().json(), (Dictionary{{"bnplPreferences", Dictionary{{"enabled", enabled}}}}));
        EXPECT_EQ(call.request().headers["Content-Type"], "application/json");
    }
}

TEST_F(BnplServiceTest, TheTransportsErrorsArriveUnchanged) {
    backend.expect(readRoute, Answer::status(401));
    // The code is looked for on the error itself, so a service that wrapped it in one of its own
    // would fail here.
    EXPECT_TRUE(isZNLErrorWithCode(errorOf(read().get()), 104));

    backend.expect(writeRoute, Answer::error(400, "qvapp_refused"));
    EXPECT_TRUE(isZNLErrorWithCode(errorOf(write(true)), 105));
}

TEST_F(BnplServiceTest, AnswersOffTheMainQueue) {
    // Each outcome checks the thread it comes on; a read and a write side by side, each answered or refused.
    backend.expect(readRoute, Answer::json(R"({"bnplPreferences": {"enabled": true}})"));
    const auto answered = read();
    backend.expect(writeRoute, Answer::status(401));
    const OffMain<Result<>> refused;
    // Called directly because write() would wait, and the read is still to be collected.
    service.update({.enabled = false}, refused);
    EXPECT_TRUE(valueOf(answered.get()).bnplPreferences.enabled);
    EXPECT_TRUE(isZNLErrorWithCode(errorOf(refused.get(*this)), 104));
}

}  // namespace
}  // namespace tests
