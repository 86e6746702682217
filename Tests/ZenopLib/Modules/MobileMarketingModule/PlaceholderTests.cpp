/*
 * Checks how tokens such as @MSG_TEXT@ in message templates are filled with the values of a
 * marketing item, and how templates and messages are joined into items. The first tests call
 * ZNLPlaceholderDefaultProcessor directly; it fills the fixed tokens from the item's getters and
 * the variable ones from the JSON in its original message. The AssemblyTest cases go through
 * ZNLMobileMarketingFunction, which finds a template by content id and suffix, lets its processor
 * fill it and stores the result as the item's attributes. The current Locale is static state, so a
 * test whose expected text depends on it sets it first.
 */
#include <gmock/gmock.h>

#include <Platform/Core/Json/Coding.h>
#include <Platform/Core/Text/Format.h>
#include <Platform/Core/Text/Locale.h>
#include <Platform/Core/Text/NumberFormatter.h>
#include <Tests/Support/TestSupport.h>
#include <ZenopLib/Commons/Errors/ZNLException.h>
#include <ZenopLib/Modules/MobileMarketingModule/ZNLMobileMarketingFunction.h>
#include <ZenopLib/Modules/MobileMarketingModule/ZNLVariablePlaceHolders.h>

namespace tests {
namespace {

using namespace zenop;

// Written in lower case, the form in which map() builds its keys. A test below sends the same id
// in upper case and still expects this spelling.
constexpr auto contentId = "7c9e6679-7425-40de-944b-e07fc1f90ae7";

/// An item that is no marketing item, whose values a test sets.
struct Values final : ZNLPlaceholderProcessable {
    std::optional<std::string> externalMessageId() const override { return externalId; }
    std::optional<std::string> individualDiscount() const override { return std::nullopt; }
    std::optional<std::string> currentBalance() const override { return balance; }
    std::int64_t stampCurrent() const override { return 0; }
    // The three formatted getters return a word that no expectation contains, so a processor that
    // read them instead of the plain counts would fail the "0/-3/10" check.
    std::string stampCurrentFormatted() const override { return "unused"; }
    // A negative count has to reach the text as it is, without being raised to zero.
    std::int64_t stampMissing() const override { return -3; }
    std::string stampMissingFormatted() const override { return "unused"; }
    std::int64_t stampTotalRequired() const override { return 10; }
    std::string stampTotalRequiredFormatted() const override { return "unused"; }
    std::optional<std::string> p2pMobilePhoneNumber() const override { return std::nullopt; }
    std::optional<Decimal> p2pTransactionValue() const override { return amount; }
    std::optional<std::string> messageValidDate() const override { return std::nullopt; }
    std::optional<std::string> messageCreateDate() const override { return created; }
    std::optional<std::string> messageText() const override { return text; }
    // The processor parses this text to find the variable placeholders, which is why it has to be
    // valid JSON even when it defines none.
    std::string originalSASMessage() const override { return message; }

    std::optional<std::string> text;
    std::optional<std::string> balance;
    std::optional<std::string> externalId;
    std::optional<std::string> created;
    std::optional<Decimal> amount;
    std::string message = "{}";
};

// The text must be a JSON object: the dictionary is dereferenced without a check. Returning by
// value copies it out before the temporary from json() is gone.
Dictionary content(std::string_view text) {
    return *json(text).dictionary();
}

TEST(PlaceholderProcessorTest, FixedTokensAreReplacedInTheirOrderInTopLevelTextsOnly) {
    ZNLPlaceholderDefaultProcessor processor;
    Values item;
    // The text and the balance each contain the other's token. @MSG_TEXT@ is handled first, so the
    // @CUR_BAL@ it brings is still filled, while the @MSG_TEXT@ that the balance brings comes too
    // late and stays.
    item.text = "Balance @CUR_BAL@";
    item.balance = "@MSG_TEXT@ 20";
    item.created = "today";
    item.amount = decimal("12.5");
    const Dictionary filled = processor.substituteAllPlaceholdersIn(
        content(R"({"a": "@MSG_TEXT@ and @MSG_TEXT@", "n": 5, "nested": {"b": "@MSG_TEXT@"},
                    "counts": "@STMP_CUR@/@STMP_MISS@/@STMP_TOT@", "dates": "@date@ @DATE@ @Date@",
                    "left": "@EXT_MSG_ID@ @P2P_PHONE_NO@", "money": "@P2P_TRX_VAL@"})"),
        item);
    // Traced: "@MSG_TEXT@" becomes "Balance @CUR_BAL@", then "Balance @MSG_TEXT@ 20". Both
    // occurrences in the text are replaced.
    EXPECT_EQ(filled["a"], "Balance @MSG_TEXT@ 20 and Balance @MSG_TEXT@ 20");
    EXPECT_EQ(filled["n"], 5);
    // Texts inside a nested object are not visited, and the number above passes through unchanged.
    EXPECT_EQ(filled["nested"], json(R"({"b": "@MSG_TEXT@"})"));
    EXPECT_EQ(filled["counts"], "0/-3/10");
    // The date token is known in two spellings, all lower and all upper case. It is not matched
    // without regard to case, so @Date@ stays.
    EXPECT_EQ(filled["dates"], "today today @Date@");
    // A getter that returns nullopt leaves its token standing instead of replacing it with an
    // empty text.
    EXPECT_EQ(filled["left"], "@EXT_MSG_ID@ @P2P_PHONE_NO@");
    // The amount 12.5 is written with two fraction digits.
    EXPECT_EQ(filled["money"], "12.50");

    item.text = "";
    EXPECT_EQ(processor.substitutePlaceholderInWithMsgTextFromItem(content(R"({"a": "@MSG_TEXT@"})"), item)["a"],
              "@MSG_TEXT@");
}

TEST(PlaceholderProcessorTest, VariablePlaceholdersFollowTheLocaleAndLeakNoSetting) {
    Locale::setCurrent(Locale("de_CH"));
    // The entries build on each other. PRICE sets a currency code that must not carry over to
    // LOCAL, and LOCAL sets two fraction digits that must not turn LIMIT_PERCENTAGE into 25.00%.
    // GONE has a date value, yet the string entry of the same name without a value leaves its
    // token in place. EMPTY has both styles set to NONE and so becomes an empty text, unlike
    // NOVALUE, whose token stays.
    auto item = std::make_shared<ZNLMobileMarketingItem>(
        R"({"variablePlaceHolders": {
            "dateValues": [{"dateStyle": "SHORT", "value": 0, "name": "DAY"},
                           {"dateStyle": "NONE", "timeStyle": "NONE", "value": 0, "name": "EMPTY"},
                           {"dateStyle": "LONG", "value": 0, "name": "GONE"}],
            "numberValues": [{"style": "CURRENCY", "currencyCode": "EUR", "maximumFractionDigits": 2,
                              "minimumFractionDigits": 2, "name": "PRICE", "value": 1234.5},
                             {"style": "CURRENCY", "maximumFractionDigits": 2, "minimumFractionDigits": 2,
                              "name": "LOCAL", "value": 3},
                             {"style": "PERCENT", "name": "LIMIT_PERCENTAGE", "value": 0.25},
                             {"style": "DECIMAL", "name": "NOVALUE"}],
            "stringValues": [{"name": "GONE"}, {"name": "WHO", "value": "@DAY@ Anna"}]}})",
        "{}", ZNLSASMessageType::none, uuid(contentId));
    ZNLPlaceholderDefaultProcessor processor;
    const Dictionary filled = processor.substituteAllPlaceholdersIn(
        content(R"({"t": "@DAY@|@EMPTY@|@PRICE@|@LOCAL@|@LIMIT_PERCENTAGE@|@NOVALUE@|@GONE@|@WHO@",
                    "m": "@MSG_TEXT@"})"),
        *item);
    // Builds the expected amount with the platform's formatter, so the test does not depend on the
    // exact signs and spaces that the locale data puts around a currency. Without a currency the
    // locale decides which one is written.
    const auto money = [](std::optional<std::string> currency, std::string_view digits) {
        return NumberFormatter{.style = NumberStyle::currency,
                               .locale = Locale("de_CH"),
                               .minimumFractionDigits = 2,
                               .maximumFractionDigits = 2,
                               .currencyCode = std::move(currency)}
            .format(decimal(digits));
    };
    // A text placeholder's value may hold a token whose turn has passed.
    EXPECT_EQ(filled["t"], "01.01.70||" + money("EUR", "1234.5") + "|" + money(std::nullopt, "3") +
                               "|25%|@NOVALUE@|@GONE@|@DAY@ Anna");
    // The item also offers this number placeholder by itself, with the raw value 0.25 and not the
    // formatted 25%.
    ASSERT_TRUE(item->limitPercentage());
    EXPECT_EQ(item->limitPercentage()->value, decimal("0.25"));
}

TEST(PlaceholderProcessorTest, DatesFollowTheLocalesCalendar) {
    // The value counts seconds since 1970 and falls on 31 May 2024 at 10:00 UTC, far enough from
    // midnight that the usual time zones agree on the day.
    const ZNLVariablePlaceHolders placeholders = valueOf(decode<ZNLVariablePlaceHolders>(
        R"({"dateValues": [{"dateStyle": "LONG", "value": 1717149600, "name": "DAY"}]})"));
    // The locale is set before the mapping is built, and each call gets a new formatter, so no
    // call can see the settings of the one before. The mapped values are keyed by the whole token,
    // with its @ signs.
    const auto day = [&](std::string_view locale) {
        Locale::setCurrent(Locale(locale));
        return ZNLVariablePlaceHoldersFormater(placeholders, std::make_shared<NumberFormatter>())
            .mappedValues()["@DAY@"];
    };
    // The Thai locale counts years in the Buddhist calendar: 2024 + 543 = 2567. The next case
    // overrides the calendar in the locale identifier and gets the Gregorian year with its era.
    EXPECT_EQ(day("th_TH"), "31 พฤษภาคม 2567");
    EXPECT_EQ(day("th_TH@calendar=gregorian"), "31 พฤษภาคม ค.ศ. 2024");
    EXPECT_EQ(day("en_GB"), "31 May 2024");
}

TEST(PlaceholderProcessorTest, AMessageWithoutUsablePlaceholdersKeepsTheTokens) {
    ZNLPlaceholderDefaultProcessor processor;
    // All of these parse as JSON but have an unexpected shape or an entry that gives no value.
    // None of them raises; the template just keeps its token.
    for (const auto message : {"{}", "[]", R"({"variablePlaceHolders": null})", R"({"variablePlaceHolders": []})",
                               R"({"variablePlaceHolders": {"dateValues": [{"dateStyle": "medium", "name": "X"}]}})"}) {
        Values item;
        item.message = message;
        EXPECT_EQ(processor.substituteAllPlaceholdersIn(content(R"({"t": "@X@"})"), item)["t"], "@X@") << message;
    }
    // Text that does not parse is an error, even though the template {} has no token to fill. The
    // reason ends with the message itself.
    for (const auto message : {"", "not JSON"}) {
        Values item;
        item.message = message;
        const Exception raised = thrownBy([&] { processor.substituteAllPlaceholdersIn(content("{}"), item); });
        EXPECT_EQ(raised.name(), ZNLInternalInconsistencyException);
        EXPECT_EQ(raised.reason(), std::string("JSON transformation failed for SAS Message: ") + message);
    }
}

// Traced for "t": the message text gives @A@, A turns it into 100 tokens of B (300 bytes), and B
// turns those into 10,000 tokens of C (30,000 bytes). Filling C would give 10,000 * 300 =
// 3,000,000 bytes, above the 1,048,576 of a mebibyte, so that step is left out as a whole.
TEST(PlaceholderProcessorTest, ValuesThatBringTokensOfLaterOnesStopGrowingAtAMebibyte) {
    // Each value holds a hundred tokens of the next placeholder: a few hundred bytes would fill gigabytes.
    const auto hundred = [](std::string_view token) {
        std::string text;
        for (int count = 0; count < 100; ++count)
            text.append(token);
        return text;
    };
    Values item;
    // The doubled braces come out of fmt::format as single ones, and each {} takes one run of a
    // hundred tokens.
    item.message = fmt::format(R"({{"variablePlaceHolders": {{"stringValues": [
        {{"name": "A", "value": "{}"}}, {{"name": "B", "value": "{}"}}, {{"name": "C", "value": "{}"}},
        {{"name": "D", "value": "done"}}]}}}})",
                               hundred("@B@"), hundred("@C@"), hundred("@D@"));
    // The message text is put in before the variable placeholders are handled, so the @A@ it
    // brings is still replaced.
    item.text = "@A@";
    ZNLPlaceholderDefaultProcessor processor;
    const Dictionary filled =
        processor.substituteAllPlaceholdersIn(content(R"({"t": "@MSG_TEXT@", "u": "@C@"})"), item);
    // A and B still fit, C would not: its tokens stay, as a missing value's would, and D finds none.
    const std::string text = *filled["t"].text();
    // 100 * 100 tokens of three bytes each, the size after B.
    EXPECT_EQ(text.size(), 100U * 100 * 3);
    EXPECT_EQ(text.substr(0, 7), "@C@@C@@");
    // The limit holds for each text by itself. Here C gives 300 bytes and D 400, so the same
    // placeholder that was refused in "t" is filled in "u".
    EXPECT_EQ(filled["u"], hundred("done"));
}

TEST(PlaceholderProcessorTest, NumberPlaceholdersRoundToEvenHundredthsAndWriteNulls) {
    // Decoding already rounds the value. Both 0.125 and 0.135 lie exactly halfway, and the even
    // last digit wins: 0.12 and 0.14. Rounding halves up would give 0.13 for the first.
    const auto number = valueOf(decode<ZNLNumberValuePlaceholder>(R"({"value": 0.125, "name": "N"})"));
    EXPECT_EQ(number.value, decimal("0.12"));
    EXPECT_EQ(valueOf(decode<ZNLNumberValuePlaceholder>(R"({"value": 0.135})")).value, decimal("0.14"));
    // A number placeholder writes its absent style and currency code as null and its digit limits
    // as 0.
    EXPECT_EQ(encode(number),
              R"({"maximumFractionDigits":0,"minimumFractionDigits":0,"style":null,"currencyCode":null,)"
              R"("name":"N","value":0.12})");
    // Here absent members are left out instead: neither the two other lists nor the fields of the
    // empty entry appear.
    EXPECT_EQ(encode(ZNLVariablePlaceHolders{.stringValues = std::vector<ZNLStringValuePlaceholder>{{}}}),
              R"({"stringValues":[{}]})");
}

TEST(PlaceholderProcessorTest, AMinimumOfFractionDigitsAboveTheMaximumRaisesTheMaximum) {
    Locale::setCurrent(Locale("de_CH"));
    // The maximum is set first and the minimum after it, so the minimum has the last word.
    for (const auto& [maximum, minimum, text] :
         {std::tuple{1, 3, "1.500"}, std::tuple{3, 1, "1.5"}, std::tuple{0, 2, "1.50"}, std::tuple{2, 0, "1.5"}}) {
        // The test keeps its own pointer to the formatter so that it can look at the settings
        // afterwards.
        const auto formatter = std::make_shared<NumberFormatter>();
        const ZNLVariablePlaceHoldersFormater mapping(
            valueOf(decode<ZNLVariablePlaceHolders>(fmt::format(
                R"({{"numberValues": [{{"style": "DECIMAL", "maximumFractionDigits": {}, "minimumFractionDigits": {},
                                       "name": "N", "value": 1.5}}]}})",
                maximum, minimum))),
            formatter);
        EXPECT_EQ(mapping.mappedValues()["@N@"], text) << maximum << " " << minimum;
        // The mapping works on the formatter it was given and leaves its settings there. Whoever
        // shares that formatter sees those of the last placeholder.
        EXPECT_EQ(formatter->minimumFractionDigits, minimum);
    }
}

// GoogleTest builds a new fixture object for each test, so the call count starts at zero and a
// processor set in one test does not reach the next.
class AssemblyTest : public testing::Test {
protected:
    // A contact book that knows a single number, 079, and counts each question, including those it
    // cannot answer.
    struct Contacts final : ZNLContactBookService {
        std::optional<std::string> contactDisplayNameWithPhoneNumber(std::string_view number) override {
            ++calls;
            return number == "079" ? std::optional<std::string>("Ben") : std::nullopt;
        }
        int calls = 0;
    };

    // Has to be declared before function, whose initializer uses it: members are initialized in
    // the order of their declaration.
    std::shared_ptr<Contacts> contacts = std::make_shared<Contacts>();
    std::shared_ptr<ZNLMobileMarketingFunction> function =
        ZNLMobileMarketingFunction::create(std::make_shared<ZNLPlaceholderDefaultProcessor>(), contacts);
};

TEST_F(AssemblyTest, MessagesWithTheSameContentShareATemplateAndTheMissingOnesAreDropped) {
    // The first and third message share a content id but not a phone number, so the shared
    // template must be filled separately for each.
    const auto messages = valueOf(decode<ZNLListHomestreamMessageDataFromSAS>(fmt::format(
        R"({{"items": [{{"contentId": "{0}", "listId": "1", "messageCreateDate": 0, "messageType": "p2p",
                         "p2pMobilePhoneNumber": "079"}},
                       {{"contentId": "{1}", "listId": "2", "messageCreateDate": 0, "messageType": "p2p"}},
                       {{"contentId": "{0}", "listId": "3", "messageCreateDate": 0, "messageType": "p2p",
                         "p2pMobilePhoneNumber": "078"}}]}})",
        contentId, "a0eebc99-9c0b-4ef8-bb6d-6bb9bd380a11")));
    // The second key is in upper case while keys are built in lower case. The lookup is exact, so
    // the second message finds no template and is dropped.
    const Dictionary templates = content(fmt::format(
        R"({{"{0}_HomeStream": {{"who": "@P2P_PHONE_NO@", "text": "from @P2P_PHONE_NO@"}},
            "A0EEBC99-9C0B-4EF8-BB6D-6BB9BD380A11_HomeStream": {{"who": "x"}}}})",
        contentId));
    const auto items = function->assembleHomeStreamItems(messages, templates);
    ASSERT_EQ(items.size(), 2U);
    // A value that is just the phone number is replaced by the contact's name. Where the number is
    // part of a longer text, as below, it stays a number.
    EXPECT_EQ(items[0]->attributes().at("who"), "Ben");
    EXPECT_EQ(items[0]->attributes().at("text"), "from 079");
    // The contact book has no name for 078, so the number itself remains.
    EXPECT_EQ(items[1]->attributes().at("who"), "078");
    // Positions count the items that are kept: this one comes from the third message, but its
    // position is 1 and not 2.
    EXPECT_EQ(items[1]->position(), 1);
    // Two lookups for two items. Each item has two texts with a number, so asking for every text
    // would give four.
    EXPECT_EQ(contacts->calls, 2);
    EXPECT_TRUE(function->assembleHomeStreamItems({}, templates).empty());
}

TEST_F(AssemblyTest, ContentIdsAndAMissingMarketplaceListAreAnsweredByTheFunction) {
    const auto messages = valueOf(decode<ZNLListMarketplaceMessageDataFromSAS>(fmt::format(
        R"({{"items": [{{"contentId": "{0}", "messageType": "p2p"}}, {{"contentId": "{1}", "messageType": "p2p"}},
                       {{"contentId": "{0}", "messageType": "p2p"}}]}})",
        "7C9E6679-7425-40DE-944B-E07FC1F90AE7", "a0eebc99-9c0b-4ef8-bb6d-6bb9bd380a11")));
    // One key for each message, in message order and with duplicates kept. The id sent in upper
    // case comes out in lower case.
    EXPECT_THAT(
        function->map(messages.items, ZNLEnumeratedMarketingMessageContentTemplateSuffix::detailView),
        testing::ElementsAre(std::string(contentId) + "_DetailView", "a0eebc99-9c0b-4ef8-bb6d-6bb9bd380a11_DetailView",
                             std::string(contentId) + "_DetailView"));
    // A default list has no items, and map() answers that with an empty result.
    EXPECT_TRUE(function
                    ->map(ZNLListHomestreamMessageDataFromSAS().items,
                          ZNLEnumeratedMarketingMessageContentTemplateSuffix::homeStream)
                    .empty());

    // A template for one of the two ids is enough for the first and third message; the second is
    // left out.
    const Dictionary templates = content(fmt::format(R"({{"{}_DetailView": {{"a": "b"}}}})", contentId));
    EXPECT_EQ(function->assembleMarketplaceItems(messages, templates).size(), 2U);
    EXPECT_TRUE(function->assembleMarketplaceItems(std::nullopt, templates).empty());
}

TEST(RedeemedCouponTest, TheContentsMessageTypeIsAppliedToTheSameItemsInOrder) {
    const auto coupon = [] {
        return std::make_shared<ZNLRedeemedMarketingItem>(
            "{}", "{}", ZNLSASMessageType::stampcard, uuid(contentId),
            std::make_shared<const ZNLOrderDetailCoupon>(
                ZNLOrderDetailCoupon{.contentId = uuid(contentId), .couponType = ZNLSASMessageType::stampcard}));
    };
    // The coupons start as equal stampcards and differ in their attributes: a known message type,
    // an unknown one and none at all.
    const std::vector<std::shared_ptr<ZNLRedeemedMarketingItem>> items{coupon(), coupon(), coupon()};
    items[0]->setAttributes({{"message_type", "coupon_merchant"}});
    items[1]->setAttributes({{"message_type", "voucher"}});
    const auto applied = applyContentMessageType(items);
    // Vectors of shared pointers compare by address, so this asks for the very same objects in the
    // same order, not for equal copies.
    EXPECT_EQ(applied, items);
    EXPECT_EQ(applied[0]->messageType(), ZNLSASMessageType::couponMerchant);
    // An unknown message type, like a missing one, leaves the type that the coupon had.
    EXPECT_EQ(applied[1]->messageType(), ZNLSASMessageType::stampcard);
    EXPECT_EQ(applied[2]->messageType(), ZNLSASMessageType::stampcard);
}

TEST_F(AssemblyTest, ANewProcessorFillsOnlyLaterAssemblies) {
    // Answers with a result chosen by the test, whatever template and item it is given.
    struct Fixed final : ZNLPlaceholderProcessing {
        ZNLContentTemplate substituteAllPlaceholdersIn(const ZNLContentTemplate&, ZNLPlaceholderProcessable&) override {
            return answer;
        }
// Defines an override that returns the template unchanged. The processor interface has one such
// method for each fixed token, and this test needs none of them.
#define UNUSED(name)                                                                                  \
    ZNLContentTemplate name(const ZNLContentTemplate& c, const ZNLPlaceholderProcessable&) override { \
        return c;                                                                                     \
    }
        UNUSED(substitutePlaceholderInWithStmpTotalFromItem)
        UNUSED(substitutePlaceholderInWithCurBalanceFromItem)
        UNUSED(substitutePlaceholderInWithStmpCurrentFromItem)
        UNUSED(substitutePlaceholderInWithStmpMissingFromItem)
        UNUSED(substitutePlaceholderInWithIndvDiscountFromItem)
        UNUSED(substitutePlaceholderInWithExtMessageIdFromItem)
        UNUSED(substitutePlaceholderInWithMsgValidDateFromItem)
        UNUSED(substitutePlaceholderInWithMsgCreateDateFromItem)
        UNUSED(substitutePlaceholderInWithP2PPhoneNoFromItem)
        UNUSED(substitutePlaceholderInWithP2PTrxValueFromItem)
#undef UNUSED
        Dictionary answer;
    };
    const auto messages = valueOf(decode<ZNLListWalletMessageDataFromSAS>(fmt::format(
        R"({{"items": [{{"contentId": "{}", "messageType": "p2p", "messageStatus": "HIDDEN"}}]}})", contentId)));
    const Dictionary templates = content(fmt::format(R"({{"{}_DetailView": {{"a": "b"}}}})", contentId));
    auto fixed = std::make_shared<Fixed>();
    // The number 1 is not a text, and a single such value leaves the item without any attributes,
    // even the valid "a".
    fixed->answer = Dictionary{{"a", "text"}, {"n", 1}};
    function->setProcessor(fixed);
    EXPECT_TRUE(function->assembleWalletItems(messages, templates).front()->attributes().empty());
    // The function shares ownership of the processor, so the new answer takes effect without
    // another setProcessor call. Unlike a number, a null only drops its own key.
    fixed->answer = Dictionary{{"a", "text"}, {"gone", nullptr}};
    const auto item = function->assembleWalletItems(messages, templates).front();
    EXPECT_EQ(item->attributes(), (std::map<std::string, std::string>{{"a", "text"}}));
    EXPECT_EQ(item->status(), ZNLSASMessageStatus::hidden);
}

TEST_F(AssemblyTest, NoProcessorKeepsTheOneInUse) {
    const auto messages = valueOf(decode<ZNLListWalletMessageDataFromSAS>(fmt::format(
        R"({{"items": [{{"contentId": "{}", "messageType": "p2p", "messageStatus": "HIDDEN", "stampCurrent": 4}}]}})",
        contentId)));
    const Dictionary templates = content(fmt::format(R"({{"{}_DetailView": {{"a": "@STMP_CUR@"}}}})", contentId));
    // Passing a null pointer must not clear the processor: the same object stays in use, and it
    // still fills @STMP_CUR@ with 4.
    const auto inUse = function->processor();
    function->setProcessor(nullptr);
    EXPECT_EQ(function->processor(), inUse);
    EXPECT_EQ(function->assembleWalletItems(messages, templates).front()->attributes(),
              (std::map<std::string, std::string>{{"a", "4"}}));
}

}  // namespace
}  // namespace tests
