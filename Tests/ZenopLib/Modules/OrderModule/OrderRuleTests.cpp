/*
 * Checks the rules a stored Transaction applies to itself: whether an order is open, needs action,
 * counts as cancelled or belongs in the history. The fixture gives each test its own stack without
 * a store URL, and its helpers turn a short Order description into a saved row before a rule is
 * read. The save matters, because the open and action flags are written during it. The last tests
 * do without the fixture: one registers its own entity class and wrapper, the other alters the
 * index of a real SQLite file between openings.
 */
#include <SQLiteCpp/SQLiteCpp.h>
#include <gmock/gmock.h>

#include <Tests/Support/TestSupport.h>
#include <ZenopLib/Modules/OrderModule/OrderHistoryStores.h>
#include <ZenopLib/Modules/PersistenceModule/CoreData/CoreDataStackBuilder.h>

namespace tests {
namespace {

using namespace zenop;
using Side = ZNLTransactionSide;
using State = ZNLOrderState;
using Type = ZNLOrderType;
using Authorization = ZNLPaymentAuthorizationType;

// Tests fill this by position, so the order of the fields matters. Type and state must be given;
// what a case leaves out gives a debit without authorization or credit provider.
struct Order {
    Type type;
    State state;
    Side side = Side::debit;
    Authorization authorization = Authorization::none;
    std::optional<std::string> creditProvider;
};

class OrderRuleTest : public testing::Test {
protected:
    // Saves before returning, so that what the save derives can be read from the row. The order
    // UUID stays unset, which kept() relies on, and the row stays in the store, so tests that
    // count rows must reckon with earlier calls.
    std::shared_ptr<Transaction> saved(const Order& order) {
        const auto row = store.newObject();
        row->setOrderType(order.type);
        row->setOrderState(order.state);
        row->setTransactionSide(order.side);
        row->setPaymentAuthorizationType(order.authorization);
        row->setCreditProviderName(order.creditProvider);
        store.save();
        return row;
    }

    // Saves the order, fetches through the history's filter and looks for that same row in the
    // result. Deleting the row afterwards lets successive calls in one test start from the same
    // store.
    bool kept(const Order& order) {
        const auto row = saved(order);
        FetchRequest request = store.newFetchRequest();
        request.predicate =
            Transaction::storedTransactionFilter() && Predicate::equal("orderUuidString", std::monostate());
        const Transactions matching = store.fetch(request);
        // This compares pointers, not contents, so it relies on the context returning the object
        // it already holds for a row.
        const bool found = std::ranges::find(matching, row) != matching.end();
        store.deleteObject(row);
        store.save();
        return found;
    }

    // Must be declared before store, which takes its context from the stack when the members are
    // initialised in this order.
    std::shared_ptr<CoreDataStack> stack = [] {
        auto builder = CoreDataStackBuilder::makeDefaultBuilder();
        builder.persistentStoreUrl.reset();
        return valueOf(builder.build());
    }();
    TransactionStoreWrapper store{stack->context()};
};

TEST_F(OrderRuleTest, DecidesWhetherAnOrderIsOpenAndNeedsAction) {
    const std::string lender = "Lender";
    // Each tuple holds the order, whether it is open and whether the user must act. In the first
    // three rows a pre-authorized payment stays open, a final authorization closes it, and a
    // credit provider name opens it again and asks for action. A failed payment stays closed in
    // spite of its provider. Of the two requests waiting for confirmation, the debit asks for
    // action and the reminded credit does not.
    const std::vector<std::tuple<Order, bool, bool>> cases = {
        {{Type::payment, State::waitingMerchantUpdate, Side::debit, Authorization::preAuth}, true, false},
        {{Type::payment, State::waitingMerchantUpdate, Side::debit, Authorization::finalAuth}, false, false},
        {{Type::payment, State::waitingMerchantUpdate, Side::debit, Authorization::finalAuth, lender}, true, true},
        {{Type::payment, State::failed, Side::debit, Authorization::none, lender}, false, false},
        {{Type::p2pRequestMoney, State::p2pWaitingConfirmation, Side::debit}, true, true},
        {{Type::p2pRequestMoney, State::p2pWaitingConfirmationReminded, Side::credit}, true, false},
        {{Type::p2pRequestMoney, State::p2pAwaitingRegistrationReceiver, Side::debit}, true, false},
        {{Type::p2pSendMoney, State::p2pAwaitingDormantReceiver, Side::credit}, true, false},
        {{Type::credit, State::waitingMerchantUpdate}, true, false},
        {{Type::credit, State::successful}, false, false},
        {{Type::loadLsv, State::lsvWaitingEsrJobUpdate}, true, false},
        {{Type::unloadPc, State::unloadPcWaitingCreateMirdEntry}, true, false},
        {{Type::manualBooking, State::successful, Side::debit, Authorization::none, lender}, true, true},
    };
    for (const auto& [order, open, action] : cases) {
        const auto row = saved(order);
        EXPECT_EQ(row->isOpenTransaction(), open)
            << std::to_underlying(order.type) << "/" << std::to_underlying(order.state);
        EXPECT_EQ(row->isActionNeeded(), action)
            << std::to_underlying(order.type) << "/" << std::to_underlying(order.state);
    }
}

// The state's name does not decide this alone: a payment canceled by the app does not count as
// cancelled, while a failed PIN reset and a rejected send do. The creator of a money request is
// its credit side.
TEST_F(OrderRuleTest, TellsCancelledOrdersAndRoles) {
    EXPECT_TRUE(saved({Type::pinReset, State::failed})->isCancelled());
    EXPECT_FALSE(saved({Type::payment, State::canceledByApp})->isCancelled());
    EXPECT_TRUE(saved({Type::payment, State::cancelledAfterConfirmation})->isCancelled());
    EXPECT_TRUE(saved({Type::loadLsvPrefinanced, State::lsvWaitingPaymentFullyRefunded})->isCancelled());
    EXPECT_TRUE(saved({Type::p2pSendMoney, State::rejected})->isCancelled());
    EXPECT_TRUE(saved({Type::paymentUof, State::successful})->isPayment());
    EXPECT_TRUE(saved({Type::p2pRequestMoney, State::successful, Side::credit})->isUserCreatorOfP2PTransaction());
    EXPECT_FALSE(saved({Type::p2pRequestMoney, State::successful, Side::debit})->isUserCreatorOfP2PTransaction());
    EXPECT_TRUE(saved({Type::p2pSendMoney, State::successful})->isP2P());
}

// For P2P orders the side counts as well as the state. A send waiting for a dormant receiver is
// kept as debit but dropped as credit, and a failed request the other way round.
TEST_F(OrderRuleTest, TheFilterKeepsTheHistorysOrders) {
    EXPECT_FALSE(kept({Type::payment, State::canceledByApp}));
    EXPECT_TRUE(kept({Type::payment, State::failedAfterConfirmation}));
    EXPECT_TRUE(kept({Type::p2pSendMoney, State::p2pAwaitingDormantReceiver, Side::debit}));
    EXPECT_FALSE(kept({Type::p2pSendMoney, State::p2pAwaitingDormantReceiver, Side::credit}));
    EXPECT_TRUE(kept({Type::p2pRequestMoney, State::failed, Side::credit}));
    EXPECT_FALSE(kept({Type::p2pRequestMoney, State::failed, Side::debit}));
    EXPECT_FALSE(kept({Type::redeemEvoucher, State::successful}));
    EXPECT_TRUE(kept({Type::bankApiLoadPrepaid, State::awaitingDeleteReservation}));
}

// Writing the flags during a save must not leave the row changed again, or a context would never
// come to rest. Setting the state to the value it already has must not mark the context as changed
// either.
TEST_F(OrderRuleTest, ASaveWithoutChangesWritesTheFlagsOnce) {
    const auto row = saved({Type::credit, State::successful});
    row->setOrderState(State::waitingMerchantUpdate);
    store.save();
    EXPECT_TRUE(row->isOpenTransaction());
    EXPECT_FALSE(row->hasChanges());
    row->setOrderState(State::waitingMerchantUpdate);
    EXPECT_FALSE(stack->context()->hasChanges());
}

TEST_F(OrderRuleTest, ReadsStoredValuesThatNameNoCaseAsEmptyAndMoneyOnlyInFrancs) {
    const auto row = saved({Type::payment, State::successful});
    // The raw setters accept numbers that match no case. The typed getters then answer with the
    // empty case instead of failing, so 99 reads as State::none.
    row->setUofTransactionTypeValue(9);
    row->setOrderStateValue(99);
    row->setContentReferenceSourceValue(7);
    EXPECT_EQ(row->uofTransactionType(), ZNLUofTransactionType{});
    EXPECT_EQ(row->orderState(), State::none);
    EXPECT_EQ(row->contentReferenceSource(), ZNLContentReferenceSourceType::none);

    // An amount needs both a stored number and francs as its currency. The 4.20 stays hidden
    // without a code and with EUR, and appears once CHF is set; the discount has no number and
    // stays empty even then.
    row->setPaidAmount(decimal("4.20"));
    EXPECT_EQ(row->getAmount("paidAmount"), std::nullopt);
    row->setCurrencyCode("EUR");
    EXPECT_EQ(row->getCurrency(), std::nullopt);
    EXPECT_EQ(row->getAmount("paidAmount"), std::nullopt);
    row->setCurrency(Currency::chf());
    EXPECT_EQ(row->getAmount("paidAmount"), Amount(decimal("4.20"), Currency::chf()));
    EXPECT_EQ(row->getAmount("discount"), std::nullopt);

    row->setOrderUuid(uuid("ABCDEF00-0000-4000-8000-000000000000"));
    EXPECT_EQ(row->orderUuidString(), "abcdef00-0000-4000-8000-000000000000");
    row->setMerchantLogoUuidString("not a uuid");
    EXPECT_EQ(row->merchantLogoUuid(), std::nullopt);
}

TEST_F(OrderRuleTest, ThePredicateOfSideAndTypeTakesAnyStateWhenGivenNone) {
    // Two credits in different states and one debit share the type, so leaving out the state
    // counts 2 and naming it counts 1.
    saved({Type::credit, State::successful, Side::credit});
    saved({Type::credit, State::waitingMerchantUpdate, Side::credit});
    saved({Type::credit, State::successful, Side::debit});
    FetchRequest request = store.newFetchRequest();
    request.predicate = Transaction::predicate(Side::credit, Type::credit);
    EXPECT_EQ(store.count(request), 2U);
    request.predicate = Transaction::predicate(Side::credit, Type::credit, State::successful);
    EXPECT_EQ(store.count(request), 1U);
}

/// A host's own class of orders, which takes every order from a merchant for a purchase still to be paid.
class MerchantCredit : public Transaction {
public:
    bool isBnplPurchase() const override { return merchantName().has_value(); }
};

/// A host's own wrapper, which counts the saves asked of it.
class CountingStore : public TransactionStoreWrapper {
public:
    using TransactionStoreWrapper::TransactionStoreWrapper;

    void save() override {
        ++saves;
        TransactionStoreWrapper::save();
    }

    int saves = 0;
};

TEST(OrderOverrideTest, AHostsOwnOrderClassAndWrapperOverrideTheirOperations) {
    registerEntityClass(entityName<Transaction>(), [] { return std::make_shared<MerchantCredit>(); });
    struct Restore {
        // The registration takes no stack and outlives the test, so the plain class is put back
        // even when a check throws. Being declared before the stack, restore is destroyed after
        // it.
        ~Restore() { registerEntityClass<Transaction>(); }
    } restore;
    auto builder = CoreDataStackBuilder::makeDefaultBuilder();
    builder.persistentStoreUrl.reset();
    const auto stack = valueOf(builder.build());
    CountingStore counting(stack->context());
    TransactionStoreWrapper& store = counting;

    const auto row = store.newObject();
    row->setOrderType(Type::payment);
    row->setOrderState(State::successful);
    row->setMerchantName("Shop");
    store.save();
    EXPECT_EQ(counting.saves, 1);
    // The save's rules ask the host's class.
    EXPECT_TRUE(row->isOpenTransaction());
    EXPECT_TRUE(row->isActionNeeded());
}

TEST(DiscardableOrderIndexTest, TheStoreSearchesItsIndexOfDiscardableOrdersAndAnOlderFileGetsItWhenOpened) {
    const Path file = Path(testDirectory()) / "Orders.sqlite";
    const auto open = [&] {
        auto builder = CoreDataStackBuilder::makeDefaultBuilder();
        builder.persistentStoreUrl = file;
        return valueOf(builder.build());
    };
    FetchRequest discardable("Transaction");
    discardable.predicate = !Transaction::storedTransactionFilter();
    // SQLite uses a partial index only when the query's condition implies the index's own. Finding
    // the name in the plan therefore also shows that the stored condition agrees with the negated
    // history filter.
    const auto searchesTheIndex = [&](CoreDataStack& stack) {
        return valueOf(stack.context()->queryPlan(discardable)).contains("USING INDEX Transaction_discardable");
    };
    const auto discardableStates = [&](CoreDataStack& stack) {
        std::vector<State> states;
        for (const auto& row : TransactionStore(stack.context()).discardableTransactions()) {
            states.push_back(row->orderState());
        }
        return states;
    };
    {
        // The enclosing block ends this stack's life before the file is altered through another
        // connection.
        const auto stack = open();
        TransactionStore store(stack->context());
        for (const State state : {State::successful, State::canceledByApp, State::waitingMerchantUpdate}) {
            const auto row = store.newObject();
            row->setOrderType(Type::payment);
            row->setOrderState(state);
        }
        store.save();
        EXPECT_TRUE(searchesTheIndex(*stack));
        EXPECT_THAT(discardableStates(*stack), testing::ElementsAre(State::canceledByApp));
    }

    // A file from before the index, and one whose index has another condition, get it when they are opened.
    for (const char* older : {"DROP INDEX \"Transaction_discardable\"",
                              "DROP INDEX \"Transaction_discardable\"; CREATE INDEX \"Transaction_discardable\" ON "
                              "\"Transaction\" (\"Z_PK\") WHERE \"orderStateValue\" = 73"}) {
        // The temporary connection closes with this statement, before open() runs. The second text
        // puts back an index of the same name with another condition, so a check for the name
        // alone would not notice it.
        SQLite::Database(file.string(), SQLite::OPEN_READWRITE).exec(older);
        const auto stack = open();
        EXPECT_TRUE(searchesTheIndex(*stack)) << older;
        EXPECT_THAT(discardableStates(*stack), testing::ElementsAre(State::canceledByApp)) << older;
    }
}

}  // namespace
}  // namespace tests
