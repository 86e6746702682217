#include <gmock/gmock.h>

#include <Platform/Core/Queues/Clock.h>
#include <Tests/ZenopLib/Modules/PersistenceModule/OrderHistory.h>

namespace tests {
namespace {

using namespace zenop;
using testing::ElementsAre;

ZNLLoyaltySubscription subscription(std::string_view id, std::string title, bool withProgram = true) {
    ZNLMerchantLoyaltyResponse program{.programBarcodeType = ZNLLoyaltyProgramBarcodeType::ean13,
                                       .programColor = "#112233",
                                       .programTitleTheme = ZNLLoyaltyProgramTitleTheme::light,
                                       .programType = ZNLLoyaltyProgramType::numeric,
                                       .programUuid = uuid(id),
                                       .showOnPaymentScreen = true,
                                       .programTitle = std::move(title)};
    return {.programUuid = uuid(id),
            .programNumber = "123",
            .loyaltyProgram = withProgram ? std::optional(program) : std::nullopt};
}

std::vector<std::string> titles(const LocalLoyaltySubscriptions& rows) {
    std::vector<std::string> texts;
    for (const auto& row : rows) {
        texts.push_back(row->title().value_or("-"));
    }
    return texts;
}

const std::string p = "11111111-0000-4000-8000-000000000001";
const std::string q = "22222222-0000-4000-8000-000000000002";
const std::string r = "33333333-0000-4000-8000-000000000003";

TEST(LoyaltyPersistenceTest, ARefreshReplacesTheRowsAndKeepsWhenEachProgrammeWasLastUsed) {
    auto persistence = openPersistence();
    persistence->persist({subscription(p, "P"), subscription(r, "R")});
    auto& store = *persistence->loyaltyStore();
    const Date yesterday = Clock::now() - std::chrono::hours(24);
    for (const auto& row : store.allObjects()) {
        if (row->title() == "P") row->setLastUsed(yesterday);
    }
    store.save();

    const Date before = Clock::now();
    persistence->persist({subscription(p, "P"), subscription(q, "Q"), subscription(r, "R", false)});
    const auto rows = openPersistence()->loyaltyStore()->allObjects();
    ASSERT_THAT(titles(rows), ElementsAre("Q", "P"));
    EXPECT_GE(rows[0]->lastUsed(), before);
    EXPECT_EQ(rows[1]->lastUsed(), yesterday);
    EXPECT_EQ(rows[1]->programTitleTheme(), ZNLLoyaltyProgramTitleTheme::light);
    EXPECT_EQ(rows[1]->programType(), ZNLLoyaltyProgramBarcodeType::ean13);
    EXPECT_EQ(rows[1]->programNumber(), "123");
    EXPECT_EQ(rows[1]->status(), std::nullopt);
    EXPECT_EQ(rows[1]->logoUuid(), std::nullopt);
    EXPECT_EQ(rows[1]->iconPath(), std::nullopt);

    persistence->persist({});
    EXPECT_TRUE(openPersistence()->loyaltyStore()->allObjects().empty());
}

TEST(LoyaltyPersistenceTest, OffersOnThePaymentScreenOnlyEan13CardsThatAskForIt) {
    auto persistence = openPersistence();
    auto shown = subscription(p, "A");
    auto noBarcode = subscription(q, "B");
    noBarcode.loyaltyProgram->programBarcodeType = ZNLLoyaltyProgramBarcodeType::none;
    auto hidden = subscription(r, "C");
    hidden.loyaltyProgram->showOnPaymentScreen = false;
    hidden.loyaltyProgram->programLogoUuid = uuid(r);
    persistence->persist({shown, noBarcode, hidden, shown});
    EXPECT_THAT(titles(persistence->loyaltyStore()->allPaymentSubscriptions()), ElementsAre("A", "A"));
    const auto all = persistence->loyaltyStore()->allObjects();
    ASSERT_EQ(all.size(), 4U);
    const auto withLogo = std::ranges::find_if(all, [](const auto& row) { return row->title() == "C"; });
    EXPECT_EQ((*withLogo)->iconPath(), hidden.loyaltyProgram->loyaltyProgramIconPath());
    EXPECT_NE((*withLogo)->iconPath(), std::nullopt);
}

/// Shows the rows of one programme only, as a host's own wrapper might.
class OneProgrammeWrapper final : public LocalLoyaltySubscriptionStoreWrapper {
public:
    OneProgrammeWrapper(std::shared_ptr<ObjectContext> context, Uuid program)
        : LocalLoyaltySubscriptionStoreWrapper(std::move(context)), program_(program) {}

    LocalLoyaltySubscriptions allObjects() override {
        LocalLoyaltySubscriptions rows = LocalLoyaltySubscriptionStoreWrapper::allObjects();
        std::erase_if(rows, [&](const auto& row) { return row->programUuid() != program_; });
        return rows;
    }

private:
    Uuid program_;
};

TEST(LoyaltyPersistenceTest, AHostsOwnWrapperIsReachedThroughTheService) {
    const auto stack = openPersistence()->coreDataStack();
    const auto& context = stack->context();
    const auto wrapper = std::make_shared<OneProgrammeWrapper>(context, uuid(p));
    PersistenceDefaultService persistence(stack, std::make_shared<TransactionStoreWrapper>(context),
                                          std::make_shared<SyncInfoStoreWrapper>(context),
                                          std::make_shared<TransactionGroupStoreWrapper>(context), wrapper);
    persistence.persist({subscription(p, "P"), subscription(q, "Q")});
    EXPECT_THAT(titles(persistence.loyaltyStore()->allObjects()), ElementsAre("P"));

    // The refresh reads the old rows through the host's wrapper, so the row it hides is not replaced but stays.
    persistence.persist({subscription(p, "P2")});
    EXPECT_EQ(LocalLoyaltySubscriptionStoreWrapper(context).allObjects().size(), 2U);

    // A host's wrapper may answer for its context too.
    struct DetachedWrapper final : LocalLoyaltySubscriptionStoreWrapper {
        using LocalLoyaltySubscriptionStoreWrapper::LocalLoyaltySubscriptionStoreWrapper;
        const std::shared_ptr<ObjectContext>& context() const override { return detached; }
        const std::shared_ptr<ObjectContext> detached;
    };
    const DetachedWrapper detached(context);
    EXPECT_EQ(static_cast<const LocalLoyaltySubscriptionStoreWrapper&>(detached).context(), nullptr);
    EXPECT_EQ(detached.store->context(), context);
}

}  // namespace
}  // namespace tests
