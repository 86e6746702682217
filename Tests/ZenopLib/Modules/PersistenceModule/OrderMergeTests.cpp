#include <gmock/gmock.h>

#include <Platform/Core/Notifications/NotificationCenter.h>
#include <Tests/Support/Backend/BackendFixture.h>
#include <Tests/ZenopLib/Modules/PersistenceModule/OrderHistory.h>
#include <ZenopLib/Modules/OrderModule/ZNLOrderService.h>

namespace tests {
namespace {

using namespace zenop;
using testing::ElementsAre;
using testing::UnorderedElementsAre;
using Side = ZNLTransactionSide;
using State = ZNLOrderState;
using Type = ZNLOrderType;

const std::string groupId = "99999999-0000-4000-8000-000000000009";

/// The stored orders as "uuid-end state open action group purchase", in order of creation.
std::vector<std::string> describeHistory(PersistenceDefaultService& persistence) {
    auto request = persistence.transactionStore()->newFetchRequest();
    request.sortDescriptors = {{"creationDate"}};
    std::vector<std::string> lines;
    for (const auto& row : persistence.transactionStore()->fetch(request)) {
        const auto purchase = row->bnplPurchaseOrder();
        lines.push_back(fmt::format("{} {} {}{} {} {}", row->orderUuidString()->substr(6, 2), row->orderStateValue(),
                                    row->isOpenTransaction() ? "open" : "closed", row->isActionNeeded() ? "!" : "",
                                    row->transactionGroup() ? "grouped" : "-",
                                    purchase ? purchase->orderUuidString()->substr(6, 2) : "-"));
    }
    return lines;
}

int countSaves(const std::function<void()>& body, ObjectContext& context) {
    int saves = 0;
    const Subscription heard = NotificationCenter::defaultCenter().addObserver(
        ObjectContext::didSaveNotification, &context, [&](const Notification&) { ++saves; });
    body();
    return saves;
}

std::string pageJson(std::string_view entries, std::string_view extra = "") {
    return fmt::format(R"({{"entries": [{}], "serverUpdateTime": "2026-01-01T00:00:00Z"{}}})", entries, extra);
}

std::string entryJson(int number, std::string_view type, std::string_view state, std::string_view more = "") {
    return fmt::format(R"({{"ctlCreTs": "2026-01-0{}T10:00:00Z", "ctlModTs": "2026-01-0{}T11:00:00Z",
                           "orderUuid": "{}", "orderType": "{}", "orderState": "{}", "transactionSide": "DEBIT",
                           "currency": "CHF", "paidAmount": 20.05{}}})",
                       number, number, orderId(number), type, state, more);
}

class OrderMergeTest : public BackendTest {};

TEST_F(OrderMergeTest, TwoFetchedPagesReadTheSameAfterReopeningAndMergingAgainWritesNothing) {
    const std::string purchase = entryJson(1, "PAYMENT", "SUCCESSFUL", R"(, "creditProviderName": "Lender")");
    const std::string grouped =
        entryJson(2, "P2P_REQUEST_MONEY", "P2P_WAITING_CONFIRMATION", fmt::format(R"(, "groupUuid": "{}")", groupId));
    const std::string group = fmt::format(
        R"(, "groups": [{{"ctlCreTs": "2026-01-02T10:00:00Z", "groupUuid": "{}",
              "initiatorAmount": {{"amount": 10, "currency": "CHF"}},
              "totalAmount": {{"amount": 30, "currency": "CHF"}}}}], "pageToken": "next")",
        groupId);
    const std::string repayment = entryJson(3, "PAYMENT", "WAITING_MERCHANT_UPDATE",
                                            fmt::format(R"(, "bnplPurchaseOrderUuid": "{}")", orderId(1)));
    const std::string grouped2 =
        entryJson(4, "P2P_REQUEST_MONEY", "SUCCESSFUL", fmt::format(R"(, "groupUuid": "{}")", groupId));
    const std::string cancelled = entryJson(5, "PAYMENT", "CANCELED_BY_APP");
    backend.expect("GET /smartphone/service/v22/orders?limit=300&since=2026-01-01T00:00:00Z",
                   Answer::json(pageJson(purchase + "," + grouped, group)));
    backend.expect("GET /smartphone/service/v22/orders?limit=300&pageToken=next",
                   Answer::json(pageJson(repayment + "," + grouped2 + "," + cancelled)));

    ZNLOrderDefaultService orders(transport);
    Awaited<Result<ZNLOrderList>> first;
    orders.getOrdersSinceDate(date("2026-01-01T00:00:00Z"), std::nullopt, first);
    const ZNLOrderList firstPage = valueOf(first.get());
    Awaited<Result<ZNLOrderList>> second;
    orders.getOrdersWithPageToken(*firstPage.pageToken, std::nullopt, second);
    const ZNLOrderList secondPage = valueOf(second.get());
    EXPECT_TRUE(secondPage.groups.empty());

    std::vector<std::string> merged;
    {
        const CapturedLog log;
        auto persistence = openPersistence();
        persistence->persist(firstPage.entries, firstPage.groups);
        persistence->persist(secondPage.entries, secondPage.groups);
        merged = describeHistory(*persistence);
        EXPECT_TRUE(log.contains("Deleting discardable transaction: " + orderId(5)));
    }
    // The repayment links to the purchase of the first page, and the second page's member to the stored group.
    EXPECT_THAT(merged,
                ElementsAre("01 73 open! - -", "02 43 open! grouped -", "03 80 closed - 01", "04 73 closed grouped -"));

    auto reopened = openPersistence();
    EXPECT_EQ(describeHistory(*reopened), merged);
    const auto storedGroup = reopened->transactionGroupStore()->transactionGroups({uuid(groupId)});
    ASSERT_EQ(storedGroup.size(), 1U);
    EXPECT_EQ(storedGroup[0]->transactionList().size(), 2U);
    EXPECT_EQ(storedGroup[0]->getAmount("totalAmount"), Amount(30, Currency::chf()));
    EXPECT_TRUE(storedGroup[0]->hasOpenTransaction());
    EXPECT_EQ(countSaves(
                  [&] {
                      reopened->persist(firstPage.entries, firstPage.groups);
                      reopened->persist(secondPage.entries, secondPage.groups);
                  },
                  *reopened->mainContext()),
              0);
}

class MergeTest : public testing::Test {
protected:
    std::shared_ptr<PersistenceDefaultService> persistence = openPersistence();
};

TEST_F(MergeTest, APurchaseClosesWhenItsAlreadyLinkedRepaymentSucceeds) {
    auto purchase = entry(1, Type::payment, State::successful);
    purchase.creditProviderName = "Lender";
    auto repayment = entry(2, Type::payment, State::waitingMerchantUpdate);
    repayment.bnplPurchaseOrderUuid = purchase.orderUuid;
    persistence->persist({purchase}, {});
    persistence->persist({repayment}, {});
    EXPECT_THAT(describeHistory(*persistence), ElementsAre("01 73 open! - -", "02 80 closed - 01"));

    repayment.orderState = State::successful;
    persistence->persist({repayment}, {});
    EXPECT_THAT(describeHistory(*persistence), ElementsAre("01 73 closed - -", "02 73 closed - 01"));
    EXPECT_THAT(describeHistory(*openPersistence()), ElementsAre("01 73 closed - -", "02 73 closed - 01"));
}

TEST_F(MergeTest, APurchaseReopensWhenItsRepaymentGoes) {
    auto purchase = entry(1, Type::payment, State::successful);
    purchase.creditProviderName = "Lender";
    auto repayment = entry(2, Type::payment, State::successful);
    repayment.bnplPurchaseOrderUuid = purchase.orderUuid;
    persistence->persist({repayment, purchase}, {});
    EXPECT_THAT(describeHistory(*persistence), ElementsAre("01 73 closed - -", "02 73 closed - 01"));

    repayment.orderState = State::canceledByApp;
    persistence->persist({repayment}, {});
    EXPECT_THAT(describeHistory(*persistence), ElementsAre("01 73 open! - -"));
}

TEST_F(MergeTest, APurchaseReopensWhenItsRepaymentMovesToAnother) {
    auto purchase = entry(1, Type::payment, State::successful);
    purchase.creditProviderName = "Lender";
    auto other = entry(3, Type::payment, State::successful);
    other.creditProviderName = "Lender";
    auto repayment = entry(2, Type::payment, State::successful);
    repayment.bnplPurchaseOrderUuid = purchase.orderUuid;
    persistence->persist({purchase, other, repayment}, {});
    EXPECT_THAT(describeHistory(*persistence), ElementsAre("01 73 closed - -", "02 73 closed - 01", "03 73 open! - -"));

    repayment.bnplPurchaseOrderUuid = other.orderUuid;
    persistence->persist({repayment}, {});
    EXPECT_THAT(describeHistory(*persistence), ElementsAre("01 73 open! - -", "02 73 closed - 03", "03 73 closed - -"));
}

TEST_F(MergeTest, ReversalsCloseAPurchaseOnlyOnceTheyAddUpToItsPaidAmount) {
    auto purchase = entry(1, Type::payment, State::successful);
    purchase.creditProviderName = "Lender";
    purchase.paidAmount = decimal("30");
    auto reversal = [&](int number, std::string_view amount) {
        auto refund = entry(number, Type::reversal, State::successful, Side::credit);
        refund.bnplPurchaseOrderUuid = purchase.orderUuid;
        refund.paidAmount = decimal(amount);
        return refund;
    };
    persistence->persist({purchase, reversal(2, "10")}, {});
    EXPECT_TRUE(persistence->transactionStore()->transaction(purchase.orderUuid)->isOpenTransaction());
    EXPECT_TRUE(persistence->transactionStore()->transaction(purchase.orderUuid)->hasBnplReversal());
    persistence->persist({reversal(3, "20")}, {});
    EXPECT_FALSE(persistence->transactionStore()->transaction(purchase.orderUuid)->isOpenTransaction());
}

TEST_F(MergeTest, GroupLinksFollowTheEntriesAndAnUnknownGroupUnlinks) {
    const ZNLOrderOverviewGroupResponse group{.ctlCreTs = date("2026-01-01T00:00:00Z"),
                                              .groupUuid = uuid(groupId),
                                              .initiatorAmount = {decimal("5"), "CHF"},
                                              .totalAmount = {decimal("15"), "CHF"}};
    auto member = entry(1, Type::p2pRequestMoney, State::successful);
    member.groupUuid = group.groupUuid;
    persistence->persist({member}, {group, group});
    EXPECT_EQ(persistence->transactionGroupStore()->allObjects().size(), 1U);

    auto ungrouped = member;
    ungrouped.groupUuid.reset();
    persistence->persist({ungrouped}, {});
    EXPECT_THAT(describeHistory(*persistence), ElementsAre("01 73 closed grouped -"));

    auto elsewhere = member;
    elsewhere.groupUuid = uuid("88888888-0000-4000-8000-000000000008");
    persistence->persist({elsewhere}, {});
    EXPECT_THAT(describeHistory(*persistence), ElementsAre("01 73 closed - -"));
    EXPECT_EQ(persistence->transactionGroupStore()->allObjects().size(), 1U);
}

TEST_F(MergeTest, KeepsOnlyWhatTheFilterKeepsAndUpdatesRowsInPlace) {
    persistence->persist({entry(1, Type::payment, State::successful), entry(2, Type::payment, State::canceledByApp),
                          entry(3, Type::pinReset, State::successful),
                          entry(4, Type::p2pSendMoney, State::p2pAwaitingDormantReceiver, Side::credit),
                          entry(5, Type::p2pSendMoney, State::p2pAwaitingDormantReceiver, Side::debit)},
                         {});
    EXPECT_THAT(describeHistory(*persistence), ElementsAre("01 73 closed - -", "05 37 open - -"));

    auto changed = entry(1, Type::payment, State::successful);
    changed.merchantName = "Bakery";
    auto later = changed;
    later.merchantName = "Butcher";
    persistence->persist({changed, later}, {});
    const auto rows = persistence->transactionStore()->allObjects();
    ASSERT_EQ(rows.size(), 2U);
    EXPECT_EQ(persistence->transactionStore()->transaction(changed.orderUuid)->merchantName(), "Butcher");

    // A stored order that the filter no longer keeps goes with the next merge, even of an empty page.
    rows[0]->setOrderState(State::canceledByApp);
    rows[0]->setMerchantName(std::nullopt);
    persistence->transactionStore()->save();
    persistence->persist({}, {});
    EXPECT_THAT(describeHistory(*persistence), ElementsAre("05 37 open - -"));
}

TEST_F(MergeTest, TheTransactionStoreFindsAndUpdatesRows) {
    TransactionStoreWrapper& store = *persistence->transactionStore();
    persistence->persist({entry(1, Type::payment, State::successful), entry(2, Type::payment, State::successful),
                          entry(3, Type::p2pRequestMoney, State::p2pWaitingConfirmation)},
                         {});
    EXPECT_NE(store.transaction(uuid(fmt::format("{:08d}-0000-4000-8000-000000000000", 2))), nullptr);
    EXPECT_EQ(store.transactions({}).size(), 0U);
    EXPECT_EQ(store.fetchLatestTransaction()->orderUuid(), uuid(orderId(3)));
    ASSERT_EQ(store.fetchActionNeededTransactions().size(), 1U);

    ZNLOrderDetailResponse detail{.ctlCreTs = date("2026-02-01T00:00:00Z"),
                                  .ctlModTs = date("2026-02-01T00:00:00Z"),
                                  .orderState = State::waitingMerchantUpdate,
                                  .orderType = Type::payment,
                                  .orderUuid = uuid("ABCDEF00-0000-4000-8000-000000000000"),
                                  .paymentAuthorizationType = ZNLPaymentAuthorizationType::preAuth,
                                  .iban = "CH00",
                                  .orderDetailsUrl = "https://example.com/order",
                                  .statusPendingUntilDate = DateComponents{.year = 2026, .month = 3, .day = 31}};
    const auto row = store.updateTransaction(detail);
    EXPECT_FALSE(store.context()->hasChanges());
    EXPECT_TRUE(row->isOpenTransaction());
    EXPECT_FALSE(row->isActionNeeded());
    EXPECT_EQ(row->orderUuidString(), "abcdef00-0000-4000-8000-000000000000");
    EXPECT_EQ(row->orderLink(), "https://example.com/order");
    EXPECT_EQ(row->statusPendingUntilDate(), date("2026-03-31T00:00:00+02:00"));
    EXPECT_EQ(row->contentReferenceSource(), ZNLContentReferenceSourceType::none);
    EXPECT_EQ(store.transaction(uuid("abcdef00-0000-4000-8000-000000000000")), row);
    EXPECT_EQ(store.fetchLatestTransaction(), row);

    SyncInfoStoreWrapper& syncInfo = *persistence->syncInfoStore();
    const auto shared = syncInfo.sharedSyncInfo();
    EXPECT_EQ(shared->mostRecentlyModifiedTransactionModificationDate(), dateSince1970(0));
    EXPECT_EQ(syncInfo.sharedSyncInfo(), shared);
    Awaited<Date> read;
    syncInfo.mostRecentlyModifiedTransactionModificationDate(read);
    EXPECT_EQ(read.get(), dateSince1970(0));
    syncInfo.save();
    EXPECT_EQ(openPersistence()->syncInfoStore()->sharedSyncInfo()->objectId().row, shared->objectId().row);

    persistence->deleteAllObjects();
    EXPECT_TRUE(store.allObjects().empty());
    EXPECT_EQ(openPersistence()->mainContext()->count(FetchRequest("SyncInfo")).value_or(9), 0U);
}

}  // namespace
}  // namespace tests
