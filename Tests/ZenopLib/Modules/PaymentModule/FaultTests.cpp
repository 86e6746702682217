// One loop takes each request of a scanned-code payment through each fault, and then pays again.

#include <gmock/gmock.h>

#include <Platform/Core/Text/Format.h>
#include <Tests/ZenopLib/Modules/PaymentModule/PaymentFixture.h>

namespace tests {
namespace {

using namespace zenop;

// The enumerators index the names in nameOf, so both lists must keep the same order. The first
// five are answers the backend gives at once; silence and late both begin as a held request, and
// only late is ever answered.
enum class Fault { reset, cut, garbage, unauthorized, serverError, silence, late };

std::string nameOf(Fault fault) {
    constexpr std::array names{"reset", "cut body", "garbage", "401", "500", "silence", "late answer"};
    return names[static_cast<std::size_t>(fault)];
}

// One request of the payment flow, with the healthy answer that a fault replaces or spoils.
struct Step {
    std::string route;
    Answer normal;
    /// The host cancels the payment when it is asked to confirm it, instead of confirming.
    bool cancels = false;
};

class FaultTest : public PaymentTest {
protected:
    // By default the host confirms as soon as it is asked, so a payment runs to its end without
    // the test's help. Each route also gets its healthy answer as the standing one, which serves
    // every request a test sets no fault for.
    FaultTest() {
        host->onConfirmationRequired = [this](const PaymentInfo& payment) {
            valueOf(service->confirmPayment(signers.signer, payment, std::nullopt, std::nullopt));
        };
        for (const Step& step : steps())
            backend.always(step.route, step.normal);
    }

    // The order matters: the big test treats index 0 as the code's resolution and index 2 as the
    // confirmation. The cancel request comes up only when the host cancels, hence its flag.
    static std::vector<Step> steps() {
        return {{codeRoute, codeAnswer()},
                {"GET /smartphone/activenotificationservice/v16/monitorPairing", pollAnswer("WAITING_CONFIRMATION")},
                {confirmRoute, confirmationAnswer()},
                {cancelRoute, Answer::json("{}"), true}};
    }

    /// The number of callbacks that end a payment, and of those that are successes.
    std::pair<int, int> endings() const {
        int ended = 0;
        int succeeded = 0;
        for (const auto& event : host->events) {
            const bool isSuccess = event.starts_with("success");
            succeeded += isSuccess;
            // "cancelled" must match whole and "error" must stand at the start, so "cancellation
            // failed 5" and "bnpl error 5" end nothing. For example, "paired", "confirm", "error
            // 5" gives {1, 0}.
            ended += isSuccess || event == "cancelled" || event.starts_with("error");
        }
        return {ended, succeeded};
    }

    /// Resolves a code and, if it stands for a payment, processes it; the host confirms when it is asked.
    void pay() {
        auto resolved = std::make_shared<bool>(false);
        processor->resolveCode(
            "CODE", ZNLCodeResolutionOptions(false, ZNLStartingOrigin::qrCodeScan),
            [this, resolved](ZNLResolvedOperationType type, ZNLResolvedPayload, std::optional<Error> error) {
                *resolved = true;
                // A failed resolution starts no payment, so a fault in the first request leaves no
                // ending at all. pay() itself doesn't wait for any of this; callers wait on the
                // host's events.
                if (!error && type == ZNLResolvedOperationType::payment) {
                    service->processCurrentPayment(nullptr);
                }
            });
    }

    Answer faulty(Fault fault, const Answer& normal) {
        switch (fault) {
            case Fault::reset: return Answer::reset();
            case Fault::cut: return normal.cut();
            case Fault::garbage: return Answer::data("{\"identifier\": ", "application/json");
            case Fault::unauthorized: return Answer::status(401);
            case Fault::serverError: return Answer::status(500);
            // Both callers use backend.hold for silence, and late is held too, so no spoiled
            // answer is needed for them.
            case Fault::silence:
            case Fault::late: break;
        }
        return normal;
    }

    /// Ends whatever is still going on, as a host would.
    void giveUp() {
        if (service->currentPayment()) service->cancelCurrentPayment();
        settle();
        // A cancellation may itself meet the fault and leave the payment current; the reset then
        // drops it without relying on that request.
        if (service->currentPayment()) valueOf(service->resetPaymentModule());
    }
};

// Each round runs two payments: one that meets the fault and is given up, and one that must
// succeed on healthy answers. Events are cleared only at the start of a round, so the second
// payment is judged against the counts taken after the first.
TEST_F(FaultTest, EveryRequestThroughEveryFaultEndsOnceAtMostAndThenPaysAgain) {
    const auto all = steps();
    for (std::size_t index = 0; index < all.size(); ++index) {
        for (const Fault fault : {Fault::reset, Fault::cut, Fault::garbage, Fault::unauthorized, Fault::serverError,
                                  Fault::silence, Fault::late}) {
            // A resolution holds the queue until its answer comes, so no payment can begin before it.
            if (index == 0 && fault == Fault::late) continue;
            SCOPED_TRACE(fmt::format("{} of {}", nameOf(fault), all[index].route));
            host->events.clear();
            const bool holds = fault == Fault::silence || fault == Fault::late;
            const Exchange exchange = holds ? backend.hold(all[index].route)
                                            : backend.expect(all[index].route, faulty(fault, all[index].normal));
            const auto confirm = host->onConfirmationRequired;
            if (all[index].cancels) {
                host->onConfirmationRequired = [this](const PaymentInfo&) { service->cancelCurrentPayment(); };
            }
            pay();
            // The host's handler may be put back only once the faulty request has been made. Put
            // back earlier, the host would confirm in the cancel step and the cancel request would
            // never be sent.
            exchange.request();
            host->onConfirmationRequired = confirm;
            // A late answer is one whose request has not timed out yet.
            if (fault != Fault::late) advance(Seconds(65));
            settle();

            const auto [ended, succeeded] = endings();
            // At most one, not exactly one: a code that failed to resolve ends nothing, and a
            // payment whose request is still held has not ended yet.
            EXPECT_LE(ended, 1) << testing::PrintToString(host->events);
            // A success is ruled out only where the confirmation was answered with a fault or the
            // host cancelled. So index 2 with garbage counts, index 2 with silence does not, and
            // index 3 counts with every fault.
            const bool confirmationFailed = (index == 2 && !holds) || all[index].cancels;
            if (confirmationFailed) {
                EXPECT_EQ(succeeded, 0) << testing::PrintToString(host->events);
            }

            giveUp();
            // Taken after giving up, this is the first payment's final count and the baseline for
            // the second.
            const int endedOnce = endings().first;
            EXPECT_LE(endedOnce, 1) << testing::PrintToString(host->events);
            ASSERT_EQ(service->currentPayment(), nullptr);
            // The next resolution needs the queue, so work left over from the first payment must
            // have let go of it.
            ASSERT_TRUE(eventually([&] { return queue->canStartBlockingOperation(); }));

            const std::size_t before = host->events.size();
            PaymentInfo waiting;
            if (fault == Fault::late) {
                // The old answer comes while the next payment waits for its confirmation; it changes nothing.
                host->onConfirmationRequired = [&](const PaymentInfo& payment) {
                    // The old answer goes out before waiting is set, so once the wait below ends
                    // it has already been delivered, and settle() lets any effect of it show.
                    exchange.answer(all[index].normal);
                    waiting = payment;
                };
            }
            pay();
            if (fault == Fault::late) {
                ASSERT_TRUE(eventually([&] { return waiting != nullptr; }));
                settle();
                // Had the old answer moved the new payment on, a later event would stand last
                // here.
                EXPECT_EQ(host->events.back(), "confirm") << testing::PrintToString(host->events);
                confirm(waiting);
            }
            // This can already stop at "confirm", as only "paired" is passed over; the settle()
            // after it lets the success arrive before it is checked.
            ASSERT_TRUE(eventually([&] { return host->events.size() > before && host->events.back() != "paired"; }))
                << testing::PrintToString(host->events);
            settle();
            // The late handler holds this round's locals by reference, so it has to be replaced
            // before they go out of scope.
            host->onConfirmationRequired = confirm;
            EXPECT_EQ(host->events.back(), "success " + orderId) << testing::PrintToString(host->events);
            // With one ending before, the total must now be 2. A second ending of the first
            // payment would raise the difference as well.
            EXPECT_EQ(endings().first - endedOnce, 1) << testing::PrintToString(host->events);
            EXPECT_EQ(service->currentPayment(), nullptr);
        }
    }
}

TEST_F(FaultTest, APendingPaymentThatCannotBeFetchedIsNotOfferedAndTheNextCheckRestoresIt) {
    const Answer pending = Answer::json(paymentJson("WAITING_CONFIRMATION"));
    // A GET that lost its connection is sent again, and then finds nothing pending.
    backend.always(pendingRoute, Answer::status(200));
    for (const Fault fault :
         {Fault::reset, Fault::cut, Fault::garbage, Fault::unauthorized, Fault::serverError, Fault::silence}) {
        SCOPED_TRACE(nameOf(fault));
        host->events.clear();
        const Exchange exchange =
            fault == Fault::silence ? backend.hold(pendingRoute) : backend.expect(pendingRoute, faulty(fault, pending));
        // Two layers tell two cases apart: an empty optional means the callback has not come,
        // while one holding null means it came and offered no payment.
        auto found = std::make_shared<std::optional<PaymentInfo>>();
        service->checkForPendingPayment([found](const PaymentInfo& payment) { *found = payment; });
        exchange.request();
        advance(Seconds(65));
        ASSERT_TRUE(eventually([&] { return found->has_value(); }));
        EXPECT_EQ(**found, nullptr);

        backend.expect(pendingRoute, pending);
        // Without this the next wait would pass at once on the first check's result.
        found->reset();
        service->checkForPendingPayment([found](const PaymentInfo& payment) { *found = payment; });
        ASSERT_TRUE(eventually([&] { return found->has_value(); }));
        ASSERT_NE(**found, nullptr);
        // Restoring leads to the confirmation request, which the default handler grants, and so to
        // the success awaited below.
        valueOf(service->restorePendingPayment(**found, false));
        ASSERT_TRUE(eventually([&] { return !host->events.empty() && host->events.back().starts_with("success"); }))
            << testing::PrintToString(host->events);
        // Events were last cleared before the failed check, so a single ending also shows that the
        // fault reported none.
        EXPECT_EQ(endings().first, 1);
    }
}

}  // namespace
}  // namespace tests
