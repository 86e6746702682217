/*
 * Drives the mobile marketing service through its real web service and placeholder processor
 * against a scripted backend, and checks both the requests it sends and the items it hands back. A
 * fetch usually takes two steps: a route delivers messages, then the search route delivers the
 * templates that the messages' content ids name, and the two are joined into items. The fixture
 * holds one service and one contact book, and its helpers turn the callback style of the service
 * into results that a test can wait for. Answers are registered before the call that needs them,
 * and the exchange returned by the registration later shows the request. Some tests destroy the
 * service while a request is held open, or change location and Bluetooth state, to check what the
 * service does then.
 */
#include <gmock/gmock.h>

#include <Platform/Core/Device/Location.h>
#include <Platform/Core/Environment/Application.h>
#include <Platform/Core/Notifications/NotificationCenter.h>
#include <Platform/Core/Text/Format.h>
#include <Simulators/Beacon/SimulatedRadio.h>
#include <Tests/Support/Backend/BackendFixture.h>
#include <ZenopLib/Commons/Logging/Log.h>
#include <ZenopLib/Modules/MobileMarketingModule/ZNLMobileMarketingService.h>
#include <ZenopLib/Modules/SmartBeaconModule/BluetoothService.h>

namespace tests {
namespace {

using namespace zenop;
using testing::ElementsAre;

// The home-stream, marketplace and wallet routes deliver messages, and each of those fetches goes
// on to searchRoute for the templates. The query string is not part of these constants, so tests
// compare it separately through request().query().
constexpr auto homeStreamRoute = "GET /smartphone/service/v22/privateCustomers/messages/homestream";
constexpr auto marketplaceRoute = "GET /smartphone/service/v22/privateCustomers/messages/marketplace";
constexpr auto walletRoute = "GET /smartphone/service/v22/privateCustomers/messages/wallet";
constexpr auto searchRoute = "POST /smartphone/service/v22/privateCustomers/messages/content/search";
constexpr auto statusRoute = "PUT /smartphone/service/v22/privateCustomers/messages/statuses";
constexpr auto favoritesRoute = "GET /smartphone/service/v22/privateCustomers/zenopmore/favoriteItems";
constexpr auto challengeRoute = "GET /smartphone/service/v22/privateCustomers/messages/challenge/*";

// Only this id has upper-case letters. The service asks for templates under the lower-case form,
// so the tests build the expected keys with lower(first), while second and third can be used as
// they stand.
const std::string first = "3F2504E0-4F89-11D3-9A0C-0305E82C3301";
const std::string second = "7c9e6679-7425-40de-944b-e07fc1f90ae7";
const std::string third = "a0eebc99-9c0b-4ef8-bb6d-6bb9bd380a11";

std::string lower(std::string text) {
    // The cast to unsigned char is needed because std::tolower is undefined for negative values,
    // which a plain char may hold.
    for (char& character : text)
        character = static_cast<char>(std::tolower(static_cast<unsigned char>(character)));
    return text;
}

// Builds one message as JSON text. The list id is used twice, so "L1" also yields the
// messageTypeId "T-L1", which the removal test expects to see again. The extra text is inserted
// unchanged before the closing brace and must therefore begin with a comma. Doubled braces are the
// format library's escape for a single one.
std::string homeStreamMessage(const std::string& contentId, std::string_view listId, std::string_view extra = "") {
    return fmt::format(R"({{"contentId": "{}", "listId": "{}", "messageCreateDate": 0, "messageType": "p2p",
                            "messageTypeId": "T-{}"{}}})",
                       contentId, listId, listId, extra);
}

// Builds the answer of the search route. Each content is inserted as raw JSON, not as a quoted
// string, so it must be valid JSON itself: the entries {"a", "1"} and {"b", "2"} give {"a": 1,
// "b": 2}. An empty list gives {}.
std::string templatesOf(std::initializer_list<std::pair<std::string, std::string>> entries) {
    std::string body = "{";
    for (const auto& [key, content] : entries) {
        // A body longer than the opening brace already holds an entry, so only then is a comma put
        // before the next key.
        body += (body.size() > 1 ? ", \"" : "\"") + key + "\": " + content;
    }
    return body + "}";
}

// Knows a single number and answers every other one with no name, so a test can tell a replaced
// number from one left as it was.
struct ContactBook final : ZNLContactBookService {
    std::optional<std::string> contactDisplayNameWithPhoneNumber(std::string_view phoneNumber) override {
        // Recorded before the lookup, so numbers without a name are listed as well, and repeated
        // questions show up as repeated entries.
        asked.emplace_back(phoneNumber);
        if (phoneNumber == "+41791234567") return "Anna Muster";
        return std::nullopt;
    }
    std::vector<std::string> asked;
};

// Serves as the success callback itself, supplies the failure callback through onFailure(), and
// yields the result through get(). Copies share one result: a callback that holds a copy fills the
// outcome the test is waiting on.
template <class T>
using Outcome = Awaited<Result<T>>;

// Gives each test its own service, wired to the backend fixture's transport, so whatever the test
// registers there is what the service receives.
class MarketingServiceTest : public BackendTest {
protected:
    template <class Item>
    Outcome<ZNLItems<Item>> outcomeFor() {
        return {};
    }

    // Starts the fetch and returns without waiting. The caller waits by calling get() on the
    // returned copy.
    Outcome<ZNLItems<ZNLHomeStreamItem>> homeStream() {
        const Outcome<ZNLItems<ZNLHomeStreamItem>> outcome;
        service->getHomeStreamItemsWith(ZNLHomeStreamSettings::defaultSettings(), outcome, outcome.onFailure());
        return outcome;
    }

    Result<> act(const std::function<void(OnSuccess<>, OnFailure)>& action) {
        const Outcome<std::monostate> outcome;
        action([outcome] { outcome(std::monostate()); }, outcome.onFailure());
        if (!outcome.get()) return Failure(outcome.get().error());
        return {};
    }

    // Each call makes a separate service with its own processor, but on the same transport and
    // contact book. A test that has dropped its service can therefore go on with a new one and the
    // same backend.
    std::shared_ptr<ZNLMobileMarketingDefaultService> makeService() const {
        return std::make_shared<ZNLMobileMarketingDefaultService>(
            std::make_shared<ZNLMobileMarketingDefaultWebService>(transport),
            std::make_shared<ZNLPlaceholderDefaultProcessor>(), contacts);
    }

    // Must stay declared before service: members are initialised in declaration order, and
    // makeService() reads contacts while service is being initialised.
    const std::shared_ptr<ContactBook> contacts = std::make_shared<ContactBook>();
    std::shared_ptr<ZNLMobileMarketingDefaultService> service = makeService();
};

TEST_F(MarketingServiceTest, TheHomeStreamJoinsMessagesWithTheirTemplatesAndNamesContacts) {
    // Of the three messages only the first carries a phone number and a text. Its text contains a
    // placeholder of its own, which checks replacement inside a replaced value.
    const Exchange messages = backend.expect(
        homeStreamRoute,
        Answer::json(fmt::format(R"({{"items": [{}, {}, {}]}})",
                                 homeStreamMessage(first, "L1", R"(, "p2pMobilePhoneNumber": "+41791234567",
                                                                    "msgText": "Money from @P2P_PHONE_NO@")"),
                                 homeStreamMessage(second, "L2"), homeStreamMessage(third, "L3"))));
    // The first and third messages get a HomeStream template. The second gets only a DetailView
    // one, which belongs to another screen, so that message ends up without content.
    const Exchange search = backend.expect(
        searchRoute,
        Answer::json(templatesOf({{lower(first) + "_HomeStream",
                                   R"({"title": "@MSG_TEXT@", "sender": "@P2P_PHONE_NO@", "width": 3, "gone": null})"},
                                  {third + "_HomeStream", R"({"title": "Third"})"},
                                  {second + "_DetailView", R"({"title": "Not this screen"})"}})));

    const auto items = valueOf(homeStream().get());
    EXPECT_EQ(messages.request().query(),
              "balance=0&isBle=false&isLocation=false&isOptin=false&isPush=false&latitude=0&longitude=0");
    // All three ids are asked for in message order, each with the suffix of the screen. Whether a
    // template exists is known only from the answer.
    EXPECT_EQ(search.request().json(),
              (Dictionary{{"ids", List{lower(first) + "_HomeStream", second + "_HomeStream", third + "_HomeStream"}}}));
    EXPECT_EQ(search.request().headers["Content-Type"], "application/json");

    ASSERT_EQ(items.size(), 2U);
    // Only string values become attributes, so the number in width and the null in gone are
    // missing here. The sender placeholder turns into the contact's name, whereas the same
    // placeholder inside the message text turns into the bare number.
    EXPECT_EQ(items[0]->attributes(),
              (std::map<std::string, std::string>{{"sender", "Anna Muster"}, {"title", "Money from +41791234567"}}));
    EXPECT_EQ(items[0]->position(), 0);
    EXPECT_EQ(items[1]->homeStreamMessageDataFromSAS().listId, "L3");
    // The message without a template was dropped before numbering, so the third message follows
    // the first at position 1 without a gap.
    EXPECT_EQ(items[1]->position(), 1);
    // The original content keeps its placeholders and its non-string values. Both sides are
    // compared as parsed JSON, so spacing and key order do not matter.
    EXPECT_EQ(valueOf(parseJson(items[0]->originalCMSContent())),
              json(R"({"title": "@MSG_TEXT@", "sender": "@P2P_PHONE_NO@", "width": 3, "gone": null})"));
    // The number stands in two places of the first item, yet the contact book is asked once, and
    // messages without a number do not ask at all.
    EXPECT_THAT(contacts->asked, ElementsAre("+41791234567"));

    // An item written to JSON and read back must keep its replaced attributes and its original
    // message. Its cacheable identifier is the list id of the message.
    const auto readBack = valueOf(ZNLHomeStreamItem::fromJSON(items[0]->toJSONString()));
    EXPECT_EQ(readBack->attributes(), items[0]->attributes());
    EXPECT_EQ(readBack->originalSASMessage(), items[0]->originalSASMessage());
    EXPECT_EQ(readBack->cacheableIdentifier(), "L1");
}

TEST_F(MarketingServiceTest, ARemovedItemStaysHiddenOnlyOnceTheBackendAcceptedIt) {
    // Registers both answers anew on every call, because each home-stream fetch sends a message
    // request and a template request.
    const auto fetch = [&] {
        backend.expect(homeStreamRoute,
                       Answer::json(fmt::format(R"({{"items": [{}, {}]}})", homeStreamMessage(first, "L1"),
                                                homeStreamMessage(second, "L2"))));
        backend.expect(searchRoute, Answer::json(templatesOf({{lower(first) + "_HomeStream", R"({"a": "1"})"},
                                                              {second + "_HomeStream", R"({"a": "2"})"}})));
        return valueOf(homeStream().get());
    };
    const auto items = fetch();

    // A refused removal must leave the item visible, so the next fetch still returns both items.
    backend.expect(statusRoute, Answer::error(500, "qvapp_down"));
    EXPECT_EQ(statusCode(errorOf(act([&](auto onSuccess, auto onFailure) {
                  service->removeItemsFromHomeStream({items[0]}, onSuccess, onFailure);
              }))),
              500);
    EXPECT_EQ(fetch().size(), 2U);

    // A 204 has no body and still counts as success. From here on the service filters the item out
    // itself, since the backend stub keeps sending both messages.
    const Exchange removal = backend.expect(statusRoute, Answer::status(204));
    valueOf(act(
        [&](auto onSuccess, auto onFailure) { service->removeItemsFromHomeStream({items[0]}, onSuccess, onFailure); }));
    // Home-stream messages here have no messageId, and the list id is sent in its place.
    EXPECT_EQ(removal.request().json(), (Dictionary{{"items", List{Dictionary{{"messageTypeId", "T-L1"},
                                                                              {"screen", "homescreen"},
                                                                              {"status", "removeHomescreen"},
                                                                              {"messageId", "L1"}}}}}));
    const auto later = fetch();
    ASSERT_EQ(later.size(), 1U);
    EXPECT_EQ(later[0]->cacheableIdentifier(), "L2");
    // Unlike a message without a template, a removed item keeps its place in the numbering: L2
    // stays at position 1 although it is now the only item returned.
    EXPECT_EQ(later[0]->position(), 1);
}

TEST_F(MarketingServiceTest, CouponsOfAScreenComeFromItsItemsOfThoseTypes) {
    // The screen holds one coupon and one stampcard, and both get a template below. Only the
    // message type can therefore decide which of them couponsFrom returns.
    const Exchange marketplace = backend.expect(
        marketplaceRoute,
        Answer::json(fmt::format(
            R"({{"items": [{{"contentId": "{}", "messageType": "coupon_merchant", "messageTypeId": "M1"}},
                           {{"contentId": "{}", "messageType": "stampcard", "stampTotalRequired": -1}}]}})",
            first, second)));
    backend.expect(searchRoute, Answer::json(templatesOf({{lower(first) + "_DetailView", R"({"t": "@STMP_TOT@"})"},
                                                          {second + "_DetailView", R"({"t": "@STMP_TOT@"})"}})));
    const Outcome<ZNLItems<ZNLMobileMarketingItem>> coupons;
    // Source 1 reads the marketplace and source 2, used further down, the wallet. The call fetches
    // the whole screen and then filters it by type.
    service->couponsFrom(1, std::nullopt, coupons, coupons.onFailure());
    const auto items = valueOf(coupons.get());
    EXPECT_EQ(marketplace.request().query(), "isOptin=false&latitude=0&longitude=0");
    ASSERT_EQ(items.size(), 1U);
    EXPECT_EQ(items[0]->cacheableIdentifier(), "M1");

    // The item fetched above is passed straight on. Its message had no messageId, so the key is
    // expected with an explicit null.
    const Exchange move = backend.expect(statusRoute, Answer::status(200));
    valueOf(act([&](auto onSuccess, auto onFailure) { service->moveItemsToWallet(items, onSuccess, onFailure); }));
    EXPECT_EQ(move.request().json()["items"], (List{Dictionary{{"messageTypeId", "M1"},
                                                               {"screen", "marketplace"},
                                                               {"status", "activateMarketplace"},
                                                               {"messageId", nullptr}}}));

    backend.expect(walletRoute, Answer::json(fmt::format(
                                    R"({{"items": [{{"contentId": "{}", "messageType": "stampcard",
                                                     "messageStatus": "STORED", "stampTotalRequired": -1,
                                                     "messageId": "W1"}}]}})",
                                    second)));
    backend.expect(searchRoute, Answer::json(templatesOf({{second + "_DetailView", R"({"t": "@STMP_TOT@"})"}})));
    const Outcome<ZNLItems<ZNLMobileMarketingItem>> stampcards;
    service->stampcardsFrom(2, std::nullopt, stampcards, stampcards.onFailure());
    const auto cards = valueOf(stampcards.get());
    ASSERT_EQ(cards.size(), 1U);
    // A stamp total of -1 is passed through as a number, both in the placeholder and in the
    // formatted value, and is not treated as missing.
    EXPECT_EQ(cards[0]->attributes().at("t"), "-1");
    EXPECT_EQ(cards[0]->stampTotalRequiredFormatted(), "-1");
    // The call returns items by their base type. The cast shows that wallet messages still produce
    // wallet items, with "STORED" read as their status.
    EXPECT_EQ(std::dynamic_pointer_cast<ZNLWalletItem>(cards[0])->status(), ZNLSASMessageStatus::stored);

    // The service's lines follow the hub's level, whatever the library's is.
    const CapturedLog log;
    const Outcome<ZNLItems<ZNLMobileMarketingItem>> unknown;
    // This level is a global of the library, so it is set back right after the call to keep it
    // from affecting later tests.
    zenop::znlLogLevel = platform::LogLevel::off;
    service->couponsFrom(3, std::nullopt, unknown, unknown.onFailure());
    zenop::znlLogLevel = platform::LogLevel::info;
    // Pending work is given the chance to finish first, so that the check for no answer would also
    // notice a late one. An unknown source calls neither callback and leaves only the log line.
    settle();
    EXPECT_FALSE(unknown.hasArrived());
    EXPECT_TRUE(log.contains("Unknown marketing item source: 3"));
}

TEST_F(MarketingServiceTest, WalletActionsSendTheirStatusAndChangeTheItemsOnlyOnSuccess) {
    backend.expect(walletRoute, Answer::json(fmt::format(
                                    R"({{"items": [{{"contentId": "{}", "messageType": "coupon_zenop",
                                                     "messageStatus": "ACTIVATED", "messageId": "W1",
                                                     "messageTypeId": "Z"}}]}})",
                                    first)));
    backend.expect(searchRoute, Answer::json(templatesOf({{lower(first) + "_DetailView", R"({"t": "x"})"}})));
    const Outcome<ZNLItems<ZNLWalletItem>> wallet;
    service->getWalletItemsOnSuccess(wallet, wallet.onFailure());
    const auto items = valueOf(wallet.get());
    ASSERT_EQ(items.size(), 1U);

    // Waits for the outcome and returns the whole result, so the caller can check for failure as
    // well as look at the items. Passing false stores the items again instead of activating them.
    const auto activate = [&](bool on) {
        const Outcome<ZNLItems<ZNLMobileMarketingItem>> outcome;
        service->activateItemsForNextPayment(items, on, outcome, outcome.onFailure());
        return outcome.get();
    };
    backend.expect(statusRoute, Answer::error(400, "qvapp_refused"));
    EXPECT_FALSE(activate(false));
    // The new status is set only after the backend has accepted it, so after a 400 the item is
    // still activated, as it was fetched.
    EXPECT_EQ(items[0]->status(), ZNLSASMessageStatus::activated);

    // The body of a status answer is not parsed: a success with unreadable content still succeeds.
    const Exchange store = backend.expect(statusRoute, Answer::json("not JSON"));
    // Compares pointers: the caller gets back the very items it passed in, changed in place, and
    // not copies.
    EXPECT_EQ(valueOf(activate(false)).front(), items[0]);
    EXPECT_EQ(items[0]->status(), ZNLSASMessageStatus::stored);
    EXPECT_EQ(store.request().json()["items"],
              (List{Dictionary{
                  {"messageTypeId", "Z"}, {"screen", "wallet"}, {"status", "storeWallet"}, {"messageId", "W1"}}}));

    // An empty list is not cut short. The request is still sent, with an empty items array.
    const Exchange move = backend.expect(statusRoute, Answer::status(200));
    valueOf(act([&](auto onSuccess, auto onFailure) { service->moveItemsToWallet({}, onSuccess, onFailure); }));
    EXPECT_EQ(move.request().json(), (Dictionary{{"items", List{}}}));

    const Exchange displayed = backend.expect(statusRoute, Answer::status(200));
    // Both callbacks may be null. The update is sent all the same, and reading the request below
    // waits for it.
    service->markItemsAsDisplayed({items[0]}, nullptr, nullptr);
    EXPECT_EQ((*displayed.request().json()["items"].list())[0]["status"], "viewDetail");
}

TEST_F(MarketingServiceTest, ACouponlessPaymentOrOrderIsAnsweredAtOnce) {
    ZNLPaymentInfo payment(ZNLPaymentSource{});
    ZNLOrderDetailResponse order;
    // Covers both forms of having no coupons: the optional without a value in the first round, and
    // an empty list in the second.
    for (const bool empty : {false, true}) {
        if (empty) {
            payment.coupons.emplace();
            order.coupons.emplace();
        }
        // No answer is registered and nothing is waited for, so the flag can only become true if
        // the callback runs during the call itself.
        bool answered = false;
        service->getRedemptionCandidatesForPayment(
            payment, [&](const auto& items) { answered = items.empty(); }, [](const Error&) {});
        EXPECT_TRUE(answered);
        answered = false;
        service->getRedeemedMarketingItemsForOrder(
            order, [&](const auto& items) { answered = items.empty(); }, [](const Error&) {});
        EXPECT_TRUE(answered);
    }
}

TEST_F(MarketingServiceTest, CouponsOfAPaymentAreNumberedAndThoseOfAnOrderTakeTheirContentsType) {
    ZNLPaymentInfo payment(ZNLPaymentSource{});
    // The second coupon gets no template below and must drop out. The first one's stamp count of 4
    // has to reach the @STMP_CUR@ placeholder.
    payment.coupons = {{.contentId = uuid(first), .messageType = ZNLSASMessageType::couponMerchant, .stampCurrent = 4},
                       {.contentId = uuid(second), .messageType = ZNLSASMessageType::stampcard},
                       {.contentId = uuid(third), .messageType = ZNLSASMessageType::stampcard}};
    const Exchange search = backend.expect(
        searchRoute,
        Answer::json(templatesOf({{lower(first) + "_Overview", R"({"s": "@STMP_CUR@", "imageWallet": "w"})"},
                                  {third + "_Overview", R"({"s": "@STMP_CUR@"})"}})));
    const Outcome<ZNLItems<ZNLRedeemableMarketingItem>> candidates;
    service->getRedemptionCandidatesForPayment(payment, candidates, candidates.onFailure());
    const auto items = valueOf(candidates.get());
    EXPECT_EQ(search.request().json()["ids"],
              (List{lower(first) + "_Overview", second + "_Overview", third + "_Overview"}));
    ASSERT_EQ(items.size(), 2U);
    EXPECT_EQ(items[0]->attributes().at("s"), "4");
    // The third coupon moves up to position 1 because the second was dropped before numbering, as
    // with home-stream messages.
    EXPECT_EQ(items[1]->position(), 1);
    // The path is made of the lower-case content id, the language, the template's imageWallet
    // value and the scale: the id, then "_it/", then "w", then "@2x".
    EXPECT_EQ(items[0]->localizedPathForAssets(ZNLAssetType::banner, "@2x", "it"),
              "smartphone/camp/messages/" + lower(first) + "_it/w@2x");
    // A payment's coupons come without a backend message. The coupon's own data is stored as the
    // item's original message, and it must decode back to the same count.
    EXPECT_EQ(valueOf(decode<ZNLCouponDataFromSAS>(items[0]->originalSASMessage())).stampCurrent, 4);

    ZNLOrderDetailResponse order;
    order.coupons = {{.contentId = uuid(first), .couponType = ZNLSASMessageType::stampcard},
                     {.contentId = uuid(second), .couponType = ZNLSASMessageType::stampcard},
                     {.contentId = uuid(third), .couponType = ZNLSASMessageType::stampcard}};
    // Three cases for the type of a redeemed coupon: a message_type that is known replaces the
    // coupon's own type, while an unknown one such as "voucher", or none at all, leaves the
    // stampcard type in place.
    backend.expect(searchRoute,
                   Answer::json(templatesOf({{lower(first) + "_Overview", R"({"message_type": "coupon_merchant"})"},
                                             {second + "_Overview", R"({"message_type": "voucher"})"},
                                             {third + "_Overview", R"({"t": "x"})"}})));
    const Outcome<ZNLItems<ZNLRedeemedMarketingItem>> redeemed;
    service->getRedeemedMarketingItemsForOrder(order, redeemed, redeemed.onFailure());
    const auto orderItems = valueOf(redeemed.get());
    ASSERT_EQ(orderItems.size(), 3U);
    EXPECT_EQ(orderItems[0]->messageType(), ZNLSASMessageType::couponMerchant);
    EXPECT_EQ(orderItems[1]->messageType(), ZNLSASMessageType::stampcard);
    EXPECT_EQ(orderItems[2]->messageType(), ZNLSASMessageType::stampcard);
    // Items of an order are not numbered: even the third one has position 0, unlike the items of a
    // payment.
    EXPECT_EQ(orderItems[2]->position(), 0);
    // The type taken from the template must survive being written to JSON and read back, and must
    // not fall back to the coupon's stampcard type.
    EXPECT_EQ(valueOf(ZNLRedeemedMarketingItem::fromJSON(orderItems[0]->toJSONString()))->messageType(),
              ZNLSASMessageType::couponMerchant);
}

TEST_F(MarketingServiceTest, TemplateAnswersThatAreNoObjectFail) {
    // An array is valid JSON of the wrong kind and gives code 5. A bare string and unreadable text
    // both fail in decoding with code 4.
    const std::pair<std::string, int> cases[] = {{"[]", 5}, {"\"text\"", 4}, {"not JSON", 4}};
    for (const auto& [body, code] : cases) {
        // A wallet without messages still leads to the template request, so the failure under test
        // comes from the second answer.
        backend.expect(walletRoute, Answer::json(R"({})"));
        backend.expect(searchRoute, Answer::json(body));
        const Outcome<ZNLItems<ZNLWalletItem>> wallet;
        service->getWalletItemsOnSuccess(wallet, wallet.onFailure());
        const Error error = errorOf(wallet.get());
        EXPECT_EQ(error.code(), code) << body;
        if (code == 5) {
            EXPECT_EQ(error.localizedFailureReason(),
                      "Parsing the JSON response failed in module MobileMarketingModule");
            // The outer error names the module, and the error that caused it carries the same
            // code.
            EXPECT_TRUE(isZNLErrorWithCode(*error.cause(), 5));
        } else {
            EXPECT_EQ(error.domain(), decodingErrorDomain) << body;
        }
    }
}

TEST_F(MarketingServiceTest, AServiceThatIsGoneAnswersNoFetch) {
    // A held request stays unanswered until answer() is called, which leaves time to destroy the
    // service in between.
    const Exchange messages = backend.hold(homeStreamRoute);
    const Exchange favorites = backend.hold(favoritesRoute);
    bool called = false;
    service->getHomeStreamItemsWith(
        ZNLHomeStreamSettings::defaultSettings(), [&](auto) { called = true; }, [&](auto) { called = true; });
    service->getZenopMoreFavoriteItemsOnSuccess([&](auto) { called = true; }, [&](auto) { called = true; });
    // Waits until both requests have gone out. Dropping the service earlier would test a fetch
    // that never started.
    messages.request();
    favorites.request();
    // Releases the fixture's pointer to the service. The answers that follow are well-formed, so
    // only the missing service can keep the callbacks from running.
    service.reset();
    messages.answer(Answer::json("{}"));
    favorites.answer(Answer::json(R"({"items": []})"));
    settle();
    EXPECT_FALSE(called);
}

TEST_F(MarketingServiceTest, AServiceThatIsGoneAnswersNoFailedFetch) {
    ZNLPaymentInfo payment(ZNLPaymentSource{});
    payment.coupons = {{.contentId = uuid(first), .messageType = ZNLSASMessageType::couponMerchant}};
    ZNLOrderDetailResponse order;
    order.coupons = {{.contentId = uuid(first), .couponType = ZNLSASMessageType::stampcard}};
    bool called = false;
    // Takes any arguments, so the same lambda fits as success callback with items and as failure
    // callback with an error. Either call sets the flag.
    const auto mark = [&called](const auto&...) { called = true; };
    // One row per request that can fail. Fetches that start with messages have two rows, one
    // failing at the messages and one at the templates.
    struct Case {
        std::string_view fetch;
        // Answered first when the fetch starts with the messages; the failing request follows it.
        std::optional<std::string_view> messagesRoute;
        std::string_view failingRoute;
        std::function<void()> start;
    };
    // Hides the fixture's homeStream() in this test, since that helper would collect the outcome
    // instead of setting the flag.
    const auto homeStream = [&] {
        service->getHomeStreamItemsWith(ZNLHomeStreamSettings::defaultSettings(), mark, mark);
    };
    const auto marketplace = [&] {
        service->getMarketplaceItemsWith(ZNLMarketplaceSettings::defaultSettings(), mark, mark);
    };
    const auto wallet = [&] { service->getWalletItemsOnSuccess(mark, mark); };
    const Case cases[] = {
        {"home-stream messages", std::nullopt, homeStreamRoute, homeStream},
        {"home-stream templates", homeStreamRoute, searchRoute, homeStream},
        {"marketplace messages", std::nullopt, marketplaceRoute, marketplace},
        {"marketplace templates", marketplaceRoute, searchRoute, marketplace},
        {"wallet messages", std::nullopt, walletRoute, wallet},
        {"wallet templates", walletRoute, searchRoute, wallet},
        {"payment coupons", std::nullopt, searchRoute,
         [&] { service->getRedemptionCandidatesForPayment(payment, mark, mark); }},
        {"order coupons", std::nullopt, searchRoute,
         [&] { service->getRedeemedMarketingItemsForOrder(order, mark, mark); }},
        {"favourite ZenopMore items", std::nullopt, favoritesRoute,
         [&] { service->getZenopMoreFavoriteItemsOnSuccess(mark, mark); }},
    };
    for (const auto& [fetch, messagesRoute, failingRoute, start] : cases) {
        // The previous round dropped its service. The lambdas in the table read the fixture's
        // member when they run, so they pick up this new one.
        service = makeService();
        called = false;
        if (messagesRoute) backend.expect(*messagesRoute, Answer::json("{}"));
        // Has to be registered before start(), so that the request is held from the moment it
        // arrives.
        const Exchange failing = backend.hold(failingRoute);
        start();
        failing.request();
        service.reset();
        failing.answer(Answer::error(500, "qvapp_down"));
        settle();
        // The request must not have been cancelled when the service went away. Otherwise the error
        // would never have been delivered, and the silent callbacks would prove nothing.
        EXPECT_FALSE(failing.wasAbandoned()) << fetch;
        EXPECT_FALSE(called) << fetch;
    }
}

TEST_F(MarketingServiceTest, ARemovedFeaturedItemLeavesTheFavourites) {
    // The favourites below are compared with this item by icon path, link and message type id. The
    // title takes no part, as the entry titled "A" shows.
    const ZNLZenopMoreFeaturedItem featured{._description = "d",
                                            .iconPath = "icon.png",
                                            .inAppLink = "app://more",
                                            .label = "New",
                                            .labelBackgroundColor = "#fff",
                                            .messageTypeId = "MT",
                                            .title = "Featured"};
    const Exchange removal = backend.expect(statusRoute, Answer::status(200));
    valueOf(act([&](auto onSuccess, auto onFailure) { service->removeFeatured(featured, onSuccess, onFailure); }));
    EXPECT_EQ(
        removal.request().json()["items"],
        (List{Dictionary{
            {"messageTypeId", "MT"}, {"screen", "zenopmore"}, {"status", "removeZenopMore"}, {"messageId", nullptr}}}));

    // The first entry matches the removed item despite its other title. The second has another
    // icon path, and the third differs in isStaged and in the case of its messageTypeId, so both
    // of these stay.
    const Exchange favorites = backend.expect(favoritesRoute, Answer::json(R"({"items": [
            {"iconPath": "icon.png", "inAppLink": "app://more", "isStaged": false, "messageTypeId": "MT", "title": "A"},
            {"iconPath": "other.png", "inAppLink": "app://more", "isStaged": false, "messageTypeId": "MT", "title": "B"},
            {"iconPath": "icon.png", "inAppLink": "app://more", "isStaged": true, "messageTypeId": "mt", "title": "C"}]})"));
    const Outcome<ZNLFindZenopMoreFavoriteItemsResponse> outcome;
    service->getZenopMoreFavoriteItemsOnSuccess(outcome, outcome.onFailure());
    const auto kept = valueOf(outcome.get()).items;
    ASSERT_EQ(kept.size(), 2U);
    EXPECT_EQ(kept[0].title, "B");
    EXPECT_EQ(kept[1].title, "C");
    EXPECT_EQ(favorites.request().headers["Accept"], "application/json");

    // Has to exist before the failing call, as the warning is written while that call is being
    // handled.
    const CapturedLog log;
    backend.expect(statusRoute, Answer::error(500, "qvapp_down"));
    // A tracking failure does two things: it reaches the caller's failure callback and it leaves a
    // warning in the log. The lines below check both.
    const auto tapped = act([&](auto onSuccess, auto onFailure) {
        service->trackZenopMoreItemTappedWithZenopMoreItem(featured, onSuccess, onFailure);
    });
    // The item's plain description and the error's full one, not their debug and localised texts.
    const std::string error = errorOf(tapped).description();
    const auto texts = log.texts();
    const auto warning = std::ranges::find_if(
        texts, [](const std::string& text) { return text.starts_with("Failed to track ZenopMoreItem tapped: "); });
    ASSERT_NE(warning, texts.end());
    EXPECT_THAT(*warning, testing::MatchesRegex("Failed to track ZenopMoreItem tapped: <ZNLZenopMoreFeaturedItem: "
                                                "0x[0-9a-f]+> with error: .*"));
    EXPECT_TRUE(warning->ends_with(" with error: " + error)) << *warning;
    // Makes sure that the two texts of the error differ. If they were equal, the check above could
    // not tell which one had been logged.
    EXPECT_NE(errorOf(tapped).localizedDescription(), error);
}

TEST_F(MarketingServiceTest, ChallengesAreActivatedByTheirStatusAndFetchedByASafeId) {
    ZNLChallenge challenge{.contentId = "C", .messageId = "M7", .status = ZNLChallengeStatus::available, .typeId = "T"};
    // Activation depends on the challenge's status: an available one is activated on the ongoing
    // screen, and an announced one is only prepared on the upcoming screen.
    for (const auto& [status, screen, action] :
         {std::tuple{ZNLChallengeStatus::available, "ongoingChallenges", "activateChallenge"},
          std::tuple{ZNLChallengeStatus::announced, "upcomingChallenges", "prepareChallenge"}}) {
        challenge.status = status;
        const Exchange activation = backend.expect(statusRoute, Answer::status(200));
        valueOf(
            act([&](auto onSuccess, auto onFailure) { service->activateChallenge(challenge, onSuccess, onFailure); }));
        EXPECT_EQ(
            activation.request().json()["items"],
            (List{Dictionary{{"messageTypeId", "T"}, {"screen", screen}, {"status", action}, {"messageId", "M7"}}}));
    }

    // An empty object means that there is no challenge. It counts as a success without a value and
    // not as an error.
    const Exchange fetch = backend.expect(challengeRoute, Answer::json("{}"));
    const Outcome<std::optional<ZNLChallenge>> none;
    service->getChallengeWith("abc-12", none, none.onFailure());
    EXPECT_FALSE(valueOf(none.get()).has_value());
    EXPECT_EQ(fetch.request().path(), "/smartphone/service/v22/privateCustomers/messages/challenge/abc-12");

    // An id with a segment of "." or ".." is refused with code 1, wherever the segment stands,
    // because it would lead to another path of the backend.
    for (const auto id : {"..", "../../accountSummary", ".", "a/./b"}) {
        const Outcome<std::optional<ZNLChallenge>> refused;
        service->getChallengeWith(id, refused, refused.onFailure());
        EXPECT_TRUE(isZNLErrorWithCode(errorOf(refused.get()), 1)) << id;
    }
    // Still only the request for "abc-12": the refused ids were turned away before anything was
    // sent.
    EXPECT_EQ(backend.requests(challengeRoute).size(), 1U);

    // An escaped dot travels escaped, so it names no segment of the path.
    const Exchange escaped = backend.expect(challengeRoute, Answer::json("{}"));
    const Outcome<std::optional<ZNLChallenge>> sent;
    // The percent sign itself is escaped as %25, so "%2e%2E" goes out as "%252e%252E" and is an
    // ordinary id to the backend.
    service->getChallengeWith("%2e%2E", sent, sent.onFailure());
    valueOf(sent.get());
    EXPECT_EQ(escaped.request().path(), "/smartphone/service/v22/privateCustomers/messages/challenge/%252e%252E");

    // Here the query is part of the expected route, which checks that a page size of -1 is sent
    // unchanged.
    backend.expect("GET /smartphone/service/v22/privateCustomers/messages/badges?numberOfBadges=-1&pageNumber=0",
                   Answer::json(R"({"badges": [{"badgeImageUrl": "u", "contentId": "c", "title": "t",
                                                "description": "d"}]})"));
    const Outcome<std::vector<ZNLBadge>> badges;
    service->getBadgesWithPageSize(-1, 0, badges, badges.onFailure());
    EXPECT_EQ(valueOf(badges.get()).front()._description, "d");
}

TEST_F(MarketingServiceTest, AnAnimationIsLoadedOnlyFromInsideItsFolder) {
    // The preferred language becomes part of the animation's folder, hence the "_fr" in the
    // download path below.
    Application::setBundle({.preferredLocalizations = {"fr"}});
    auto item = std::make_shared<ZNLMobileMarketingItem>("{}", "{}", ZNLSASMessageType::none, uuid(first));
    const Outcome<Bytes> missing;
    service->loadAdditionalDataFor(item, missing, missing.onFailure());
    // The outcome is there before anything is waited for: without an animation attribute the call
    // fails at once and sends no request.
    ASSERT_TRUE(missing.hasArrived());
    EXPECT_EQ(errorOf(missing.get()).localizedFailureReason(), "Animation path is missing");

    // Percent-encoded dots are refused here just like plain ones, in either letter case. This
    // differs from challenge ids, where the percent sign is escaped and the dots lose their
    // meaning.
    for (const auto name : {"../../../accountSummary", "x/%2E%2e/y"}) {
        item->setAttributes({{"animation", name}});
        const Outcome<Bytes> refused;
        service->loadAdditionalDataFor(item, refused, refused.onFailure());
        EXPECT_TRUE(isZNLErrorWithCode(errorOf(refused.get()), 1)) << name;
    }

    item->setAttributes({{"animation", "confetti.json"}});
    // A plain file name is placed in the folder made of the lower-case content id and the
    // language.
    const Exchange download = backend.expect("GET /smartphone/camp/messages/" + lower(first) + "_fr/confetti.json",
                                             Answer::data("frames", "application/json"));
    const Outcome<Bytes> loaded;
    service->loadAdditionalDataFor(item, loaded, loaded.onFailure());
    EXPECT_EQ(asText(valueOf(loaded.get())), "frames");
    download.request();
}

TEST_F(MarketingServiceTest, AHostsOwnItemsAreChangedAndLoadedThroughTheirOverrides) {
    struct HostWallet : ZNLWalletItem {
        using ZNLWalletItem::ZNLWalletItem;
        // Records the status and does not pass it on to the base class, so the list shows exactly
        // which calls the service made.
        void setStatus(ZNLSASMessageStatus status) override { set.push_back(status); }
        std::vector<ZNLSASMessageStatus> set;
    };
    struct HostAnimation : ZNLMobileMarketingItem {
        using ZNLMobileMarketingItem::ZNLMobileMarketingItem;
        // Replaces the path that is otherwise built from the animation attribute, which this item
        // does not have.
        std::optional<std::string> localizedPathForAnimation() const override { return "host/fx.json"; }
    };
    const auto wallet = std::make_shared<HostWallet>(
        "{}", "{}", ZNLSASMessageType::couponZenop, uuid(first), ZNLSASMessageStatus::stored,
        std::make_shared<const ZNLWalletMessageDataFromSAS>(ZNLWalletMessageDataFromSAS{.messageId = "W1"}));
    backend.expect(statusRoute, Answer::status(200));
    const Outcome<ZNLItems<ZNLMobileMarketingItem>> activated;
    service->activateItemsForNextPayment({wallet}, true, activated, activated.onFailure());
    valueOf(activated.get());
    // The service changed the item through the virtual setter, and did so once.
    EXPECT_EQ(wallet->set, std::vector{ZNLSASMessageStatus::activated});

    // The host's path is requested as it stands, below the server's root and without the message
    // folder in front.
    const Exchange download = backend.expect("GET /host/fx.json", Answer::data("frames", "application/json"));
    const Outcome<Bytes> loaded;
    service->loadAdditionalDataFor(std::make_shared<HostAnimation>("{}", "{}", ZNLSASMessageType::none, uuid(first)),
                                   loaded, loaded.onFailure());
    EXPECT_EQ(asText(valueOf(loaded.get())), "frames");
    download.request();
}

TEST_F(MarketingServiceTest, TheSettingsFollowTheDevicesLocation) {
    DeviceLocation::setAuthorization(LocationAuthorization::whenInUse);
    // Taken after the permission but before any position is known. The later check that its
    // latitude is still 0 shows that settings handed out are snapshots and do not follow the
    // device.
    ZNLHomeStreamSettings copy = service->getDefaultHomeStreamSettings();
    EXPECT_TRUE(copy.isLocationEnabled());
    const Location here{.latitude = 47.376887, .longitude = 8.541694, .timestamp = Date()};
    DeviceLocation::report({&here, 1});
    // Lets the reported position reach the service before new settings are asked for.
    settle();
    const ZNLHomeStreamSettings later = service->getDefaultHomeStreamSettings();
    // Coordinates are rounded to two decimals: 47.376887 becomes 47.38 and 8.541694 becomes 8.54.
    // Comparing decimals avoids the inexactness of binary floating point.
    EXPECT_EQ(later.latitude(), decimal("47.38"));
    EXPECT_EQ(later.longitude(), decimal("8.54"));
    EXPECT_EQ(service->getDefaultMarketplaceSettings().latitude(), decimal("47.38"));
    EXPECT_EQ(copy.latitude(), decimal("0"));

    const Exchange messages = backend.expect(homeStreamRoute, Answer::json("{}"));
    // A home stream without messages still asks for templates, with an empty list of ids, so this
    // answer has to be registered as well.
    const Exchange search = backend.expect(searchRoute, Answer::json("{}"));
    const Outcome<ZNLItems<ZNLHomeStreamItem>> outcome;
    service->getHomeStreamItemsWith(later, outcome, outcome.onFailure());
    EXPECT_TRUE(valueOf(outcome.get()).empty());
    EXPECT_EQ(messages.request().query(),
              "balance=0&isBle=false&isLocation=true&isOptin=false&isPush=false&latitude=47.38&longitude=8.54");
    EXPECT_EQ(search.request().json(), (Dictionary{{"ids", List{}}}));

    // The permission takes effect with the next settings requested, without waiting for pending
    // work.
    DeviceLocation::setAuthorization(LocationAuthorization::denied);
    EXPECT_FALSE(service->getDefaultMarketplaceSettings().isLocationEnabled());
}

// A Bluetooth service whose state is a plain flag, for posting state changes without a radio.
struct FixedBluetooth final : BluetoothServiceProtocol {
    explicit FixedBluetooth(bool enabled) : enabled(enabled) {}
    BluetoothServiceAuthorization authorization() const override {
        return BluetoothServiceAuthorization::allowedAlways;
    }
    BluetoothServiceState state() const override {
        return enabled ? BluetoothServiceState::poweredOn : BluetoothServiceState::poweredOff;
    }
    bool isBluetoothAuthorized() const override { return true; }
    bool isBluetoothEnabled() const override { return enabled; }
    void initialize() override {}
    // Public and changeable, so a test can switch the state and post the same object again.
    bool enabled;
};

TEST_F(MarketingServiceTest, TheHomeStreamSettingsFollowTheBluetoothState) {
    const auto radio = std::make_shared<simulators::SimulatedRadio>();
    // Installed before the Bluetooth service is created, so that the service works with this
    // simulated radio.
    platform::Radio::setDefault(radio);
    const auto bluetooth = std::make_shared<BluetoothService>();
    // Creating the Bluetooth service alone changes nothing. Its state reaches the marketing
    // service only after initialize() has run and the pending work is done.
    EXPECT_FALSE(service->getDefaultHomeStreamSettings().isBleEnabled());

    bluetooth->initialize();
    settle();
    const ZNLHomeStreamSettings powered = service->getDefaultHomeStreamSettings();
    EXPECT_TRUE(powered.isBleEnabled());
    const Exchange messages = backend.expect(homeStreamRoute, Answer::json("{}"));
    const Exchange search = backend.expect(searchRoute, Answer::json("{}"));
    const Outcome<ZNLItems<ZNLHomeStreamItem>> outcome;
    service->getHomeStreamItemsWith(powered, outcome, outcome.onFailure());
    EXPECT_TRUE(valueOf(outcome.get()).empty());
    EXPECT_EQ(messages.request().query(),
              "balance=0&isBle=true&isLocation=false&isOptin=false&isPush=false&latitude=0&longitude=0");
    search.request();

    // Only a Bluetooth service that posts counts, whatever its class; other objects, or none, change nothing.
    auto& center = platform::NotificationCenter::defaultCenter();
    // The first post carries a bool and the second nothing. Neither holds a Bluetooth service, so
    // the setting stays true.
    center.post(BluetoothService::didUpdateStateNotification, this, std::any(false));
    center.post(BluetoothService::didUpdateStateNotification, this);
    EXPECT_TRUE(service->getDefaultHomeStreamSettings().isBleEnabled());
    const auto other = std::make_shared<FixedBluetooth>(false);
    // std::any gives its content back only under the exact type it was stored with, so the pointer
    // is converted to one of the protocol type before it is wrapped.
    center.post(BluetoothService::didUpdateStateNotification, other.get(),
                std::any(std::shared_ptr<BluetoothServiceProtocol>(other)));
    EXPECT_FALSE(service->getDefaultHomeStreamSettings().isBleEnabled());
    // The object posted before is switched and posted again: the state is read anew with each
    // notification, and the setting changes without waiting.
    other->enabled = true;
    center.post(BluetoothService::didUpdateStateNotification, other.get(),
                std::any(std::shared_ptr<BluetoothServiceProtocol>(other)));
    EXPECT_TRUE(service->getDefaultHomeStreamSettings().isBleEnabled());

    // This time the change starts at the radio and travels through the real Bluetooth service, so
    // it needs settle() before it shows in the settings.
    radio->setState(platform::BluetoothState::poweredOff);
    settle();
    EXPECT_FALSE(service->getDefaultHomeStreamSettings().isBleEnabled());
    // The settings taken while the radio was on keep their value, just as the location settings
    // do.
    EXPECT_TRUE(powered.isBleEnabled());
    // The default radio is global, so it is cleared here to keep later tests from meeting this
    // one.
    platform::Radio::setDefault(nullptr);
}

/// A host's function, which sets itself up as the library's does.
class HostFunction : public ZNLMobileMarketingFunction {
public:
    // Listening starts only once the object is complete and owned by a shared pointer. The
    // constructor does not do it, so an instance made in another way would not react to
    // notifications.
    static std::shared_ptr<HostFunction> make() {
        auto function = std::make_shared<HostFunction>();
        function->startListening();
        return function;
    }
    // Public because std::make_shared has to be able to call it. Code that wants a listening
    // function goes through make().
    HostFunction()
        : ZNLMobileMarketingFunction(std::make_shared<ZNLPlaceholderDefaultProcessor>(),
                                     std::make_shared<ContactBook>()) {}
};

// Needs no backend and no marketing service, so it is a plain test without the fixture: the base
// class alone must pick up the posted state.
TEST(MarketingFunctionTest, AHostsFunctionListensToTheBluetoothStateOnceItIsSetUp) {
    const auto function = HostFunction::make();
    const auto bluetooth = std::make_shared<FixedBluetooth>(true);
    platform::NotificationCenter::defaultCenter().post(BluetoothService::didUpdateStateNotification, bluetooth.get(),
                                                       std::any(std::shared_ptr<BluetoothServiceProtocol>(bluetooth)));
    // Checked directly after the post, with no waiting in between, so the notification has to be
    // handled during the call to post().
    EXPECT_TRUE(function->homeStreamSettings()->isBleEnabled());
}

}  // namespace
}  // namespace tests
