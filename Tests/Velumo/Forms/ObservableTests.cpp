/*
 * Pins down what subscribers of Observable and Publisher can rely on: which values reach them,
 * what happens when handlers write, subscribe, unsubscribe or destroy owners during a delivery,
 * and how long a subscription and its publisher live. Handlers record what they receive in local
 * variables captured by reference, and the tests compare those records afterwards. Handler order
 * follows random tokens, so tests in which it matters sort the records or repeat over many rounds.
 */
#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <Velumo/Forms/Observable.h>

namespace {

using velumo::Observable;
using velumo::Publisher;

// Destroying it ends the subscriptions tied to it. Until then, they keep their publisher alive.
struct Owner : QObject {};

TEST(ObservableTests, DuplicatesAreSkippedOnlyWhenAsked) {
    auto observable = Observable<std::optional<std::string>>::make("start");
    Owner owner;
    std::vector<std::optional<std::string>> all, distinct;
    // The first flag asks for the present value at once, the second leaves out values equal to the
    // one before. Two absent values in a row count as equal.
    observable->addObserver(&owner, false, false, [&](const auto& value) { all.push_back(value); });
    observable->addObserver(&owner, false, true, [&](const auto& value) { distinct.push_back(value); });

    for (auto value : {std::optional<std::string>("a"), std::optional<std::string>("b"),
                       std::optional<std::string>("b"), std::optional<std::string>(), std::optional<std::string>()}) {
        observable->setValue(value);
    }

    EXPECT_EQ(all, (std::vector<std::optional<std::string>>{"a", "b", "b", std::nullopt, std::nullopt}));
    EXPECT_EQ(distinct, (std::vector<std::optional<std::string>>{"a", "b", std::nullopt}));
}

TEST(ObservableTests, InitialValueBypassesTheDuplicateTest) {
    auto observable = Observable<int>::make(7);
    Owner owner;
    std::vector<int> seen;
    observable->addObserver(&owner, true, true, [&](int value) { seen.push_back(value); });
    observable->setValue(7);
    // Publishing on an observable also stores the value: it now holds 8, and 7 has become the old
    // value.
    observable->publish(8);

    EXPECT_EQ(seen, (std::vector<int>{7, 8}));
    EXPECT_EQ(observable->value(), 8);
    EXPECT_EQ(observable->oldValue(), 7);
}

TEST(ObservableTests, OwnersDestructionEndsOnlyItsSubscriptions) {
    auto observable = Observable<int>::make(0);
    auto gone = std::make_unique<Owner>();
    Owner staying;
    int goneCalls = 0, stayingCalls = 0;
    auto token = observable->addObserver(gone.get(), false, false, [&](int) { ++goneCalls; });
    observable->addObserver(&staying, false, false, [&](int) { ++stayingCalls; });

    gone.reset();
    observable->setValue(1);
    // The owner's end has already removed this subscription, and its token can still be handed
    // back without effect.
    observable->removeObserver(token);

    EXPECT_EQ(goneCalls, 0);
    EXPECT_EQ(stayingCalls, 1);
}

TEST(ObservableTests, AnOwnerKeepsItsPublisherAlive) {
    Owner owner;
    int calls = 0;
    std::weak_ptr<Observable<int>> weak;
    {
        auto observable = Observable<int>::make(0);
        weak = observable;
        observable->addObserver(&owner, false, false, [&](int) { ++calls; });
    }
    // The only named shared pointer went with the block above, so it is the subscription that
    // holds the observable now.
    ASSERT_FALSE(weak.expired());
    weak.lock()->setValue(3);
    EXPECT_EQ(calls, 1);
}

TEST(ObservableTests, RemovedDuringDeliveryIsStillCalledButNotOnceItsOwnerWent) {
    // The order of handlers is that of their random tokens, so both orders come up over the rounds.
    bool sawDestroyerFirst = false;
    // If the orders of the four handlers are equally likely, the destroyer comes first in a
    // quarter of the rounds. Missing that in all 40 has a chance of about 1 in 100,000.
    for (int round = 0; round < 40; ++round) {
        auto publisher = std::make_shared<Publisher<int>>();
        auto doomed = std::make_unique<Owner>();
        // Ended by token first, as a reused cell does, and then destroyed in the same delivery.
        auto unboundThenDoomed = std::make_unique<Owner>();
        Owner owner;
        std::vector<std::string> calls;
        std::string removedToken, unboundToken;
        // The tokens are captured by reference because they are assigned only after this handler
        // is subscribed.
        publisher->addObserver(&owner, [&](int) {
            calls.push_back("destroyer");
            publisher->removeObserver(removedToken);
            doomed.reset();
            publisher->removeObserver(unboundToken);
            unboundThenDoomed.reset();
        });
        removedToken = publisher->addObserver(&owner, [&](int) { calls.push_back("removed"); });
        publisher->addObserver(doomed.get(), [&](int) { calls.push_back("doomed"); });
        unboundToken = publisher->addObserver(unboundThenDoomed.get(), [&](int) { calls.push_back("unbound"); });

        publisher->publish(1);

        // Removal by token counts from the next delivery on, so this handler runs even when the
        // destroyer came first.
        EXPECT_NE(std::find(calls.begin(), calls.end(), "removed"), calls.end());
        auto destroyer = std::find(calls.begin(), calls.end(), "destroyer");
        // The search starts at the destroyer: a handler whose owner is destroyed may have run
        // before it, but not after.
        EXPECT_EQ(std::find(destroyer, calls.end(), "doomed"), calls.end());
        EXPECT_EQ(std::find(destroyer, calls.end(), "unbound"), calls.end());
        sawDestroyerFirst = sawDestroyerFirst || calls.front() == "destroyer";
        calls.clear();
        publisher->publish(2);
        // Only the destroyer is left. Its second run removes tokens that are already gone and
        // resets empty pointers, which does nothing.
        EXPECT_EQ(calls, std::vector<std::string>{"destroyer"});
    }
    EXPECT_TRUE(sawDestroyerFirst);
}

TEST(ObservableTests, HandlersMayWriteTheObservableAndSubscribeDuringDelivery) {
    auto observable = Observable<int>::make(0);
    Owner owner;
    std::vector<int> seen;
    observable->addObserver(&owner, false, false, [&](int value) {
        seen.push_back(value);
        // Without this condition the nested write of 2 would subscribe and write again, without
        // end.
        if (value == 1) {
            observable->addObserver(&owner, false, false, [&](int later) { seen.push_back(100 + later); });
            observable->setValue(2);
        }
    });
    observable->setValue(1);

    // The nested write reaches both handlers; the one added during the first delivery missed that one.
    std::sort(seen.begin(), seen.end());
    // The value 101 is absent because the new handler was added while 1 was being delivered. The
    // order of 2 and 102 depends on the tokens, hence the sort.
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 102}));
}

TEST(ObservableTests, ANestedWriteDoesNotTurnTheOuterValueIntoADuplicate) {
    // Handler order follows the random tokens, so the writer comes first in some rounds.
    for (int round = 0; round < 40; ++round) {
        auto observable = Observable<std::string>::make("a");
        Owner owner;
        std::vector<std::string> distinct;
        observable->addObserver(&owner, false, false, [&](const std::string& value) {
            if (value == "b") observable->setValue("c");
        });
        // If the writer runs first, this handler receives "c" from the nested write and only then
        // "b" from the outer one.
        observable->addObserver(&owner, false, true, [&](const std::string& value) { distinct.push_back(value); });

        observable->setValue("b");

        std::sort(distinct.begin(), distinct.end());
        EXPECT_EQ(distinct, (std::vector<std::string>{"b", "c"}));
        distinct.clear();
        // Still a duplicate, even in rounds where the handler received "b" last: what counts is
        // the value the observable holds, which is "c".
        observable->setValue("c");
        EXPECT_TRUE(distinct.empty());
    }
}

TEST(ObservableTests, AHandlerMayLetGoOfTheLastReferenceToWhatIsAssigned) {
    // The assignment finishes on the value box it started on, and the box goes as it returns. A box freed inside its
    // own assignment fails here under the address sanitizer.
    struct Box : Observable<std::string> {
        Box(bool& gone) : Observable("a"), gone(gone) {}
        ~Box() override { gone = true; }
        bool& gone;
    };
    for (bool withDuplicates : {false, true}) {
        bool gone = false;
        std::shared_ptr<Observable<std::string>> observable = std::make_shared<Box>(gone);
        std::vector<std::string> seen;
        // No owner is given, so nothing but the local pointer keeps the box alive, and the reset
        // in the handler lets go of it in the middle of setValue.
        observable->addObserver(nullptr, false, withDuplicates, [&](const std::string& value) {
            seen.push_back(value);
            observable.reset();
        });
        observable->setValue("b");
        EXPECT_EQ(seen, std::vector<std::string>{"b"});
        EXPECT_TRUE(gone);
    }
}

TEST(ObservableTests, AHostsObservableIsReachedThroughWhatItOverrides) {
    struct AtMostTen : Observable<int> {
        using Observable::Observable;
        void setValue(int value) override { Observable::setValue(std::min(value, 10)); }
    };
    auto box = std::make_shared<AtMostTen>(0);
    Owner owner;
    std::vector<int> seen;
    box->addObserver(&owner, false, false, [&](int value) { seen.push_back(value); });
    std::shared_ptr<Publisher<int>> publisher = box;
    // Publishing through the base type and modifying in place both end in the overridden setValue:
    // 42 is cut to 10, then 10 + 30 = 40 is cut to 10 again. Duplicates were not left out, so 10
    // arrives twice.
    publisher->publish(42);
    box->modifyValue([](int& value) { value += 30; });
    EXPECT_EQ(seen, (std::vector<int>{10, 10}));
    EXPECT_EQ(box->value(), 10);
}

TEST(ObservableTests, UnknownTokensChangeNothingAndReuseLeavesNoHooks) {
    auto observable = Observable<int>::make(0);
    Owner owner;
    int calls = 0;
    observable->removeObserver("");
    observable->removeObserver("never issued");
    for (int round = 0; round < 100; ++round) {
        auto token = observable->addObserver(&owner, false, false, [&](int) { ++calls; });
        observable->removeObserver(token);
        observable->removeObserver(token);
    }
    observable->setValue(1);
    EXPECT_EQ(calls, 0);
    // A live subscription would hold another reference through its owner. A count of 1 shows that
    // the 100 ended ones left none behind.
    EXPECT_EQ(observable.use_count(), 1);
}

}  // namespace
