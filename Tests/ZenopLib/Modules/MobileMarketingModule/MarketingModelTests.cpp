/*
 * Checks the marketing models from JSON text to typed message, from message to item, and from item
 * back to JSON. Most item tests wrap a message in a shared pointer, build an item on it, and then
 * read its paths, formatted values or written form. Host subclasses override accessors to show
 * that the base code goes through them and not through its own fields. Later tests cover status
 * updates, request queries, challenges and the Zenop more items. Screen scale and bundle are set
 * on the application as a whole, and asset paths depend on them.
 */
#include <gmock/gmock.h>

#include <Platform/Core/Environment/Application.h>
#include <Platform/Core/Json/Coding.h>
#include <Platform/Core/Text/Format.h>
#include <Tests/Support/TestSupport.h>
#include <ZenopLib/Commons/Coding/DataInitializable.h>
#include <ZenopLib/Models/Marketing/ZNLChallenge.h>
#include <ZenopLib/Modules/MobileMarketingModule/ZNLCouponItems.h>
#include <ZenopLib/Modules/MobileMarketingModule/ZNLMarketplaceAndWalletItems.h>
#include <ZenopLib/Modules/MobileMarketingModule/ZNLMessageStatusUpdate.h>
#include <ZenopLib/Modules/MobileMarketingModule/ZNLMobileMarketingFunction.h>
#include <ZenopLib/Modules/MobileMarketingModule/ZNLMobileMarketingRequests.h>
#include <ZenopLib/Modules/MobileMarketingModule/ZNLZenopMoreItems.h>

namespace tests {
namespace {

using namespace zenop;

// Input carries the id in upper case, while written messages and folder names use the lower case
// form below.
constexpr auto contentId = "3F2504E0-4F89-11D3-9A0C-0305E82C3301";
constexpr auto lowerContentId = "3f2504e0-4f89-11d3-9a0c-0305e82c3301";

// The extra text is pasted in just before the closing brace, so it has to begin with a comma
// unless it is empty. Doubled braces are literal ones for the formatter.
ZNLHomestreamMessageDataFromSAS homeStreamMessage(std::string_view extra = "") {
    return valueOf(decode<ZNLHomestreamMessageDataFromSAS>(fmt::format(
        R"({{"contentId": "{}", "listId": "L", "messageCreateDate": 0, "messageType": "p2p"{}}})", contentId, extra)));
}

std::shared_ptr<ZNLHomeStreamItem> homeStreamItem(ZNLHomestreamMessageDataFromSAS message) {
    // The message moves into shared ownership first, because its JSON, type and id are then read
    // from the same object that the item keeps.
    auto shared = std::make_shared<const ZNLHomestreamMessageDataFromSAS>(std::move(message));
    return std::make_shared<ZNLHomeStreamItem>(shared->toJSONString(), "{}", shared->messageType, shared->contentId,
                                               shared);
}

// A null status reads as none and is written as null again. A field the input lacks, such as
// variablePlaceHolders, is still written, but an absent valid date leaves its key out.
TEST(CampaignMessageTest, AMinimalMessageTakesTheDefaultsAndWritesNullsButNoMissingDate) {
    const auto message = homeStreamMessage(R"(, "messageStatus": null)");
    EXPECT_FALSE(message.isReminder);
    EXPECT_EQ(message.messageStatus, ZNLSASMessageStatus::none);
    EXPECT_EQ(message.stampMissing, 0);
    const Value written = valueOf(parseJson(message.toJSONString()));
    EXPECT_EQ(written["contentId"], lowerContentId);
    EXPECT_TRUE(written["messageStatus"].isNull());
    EXPECT_TRUE(written.dictionary()->contains("variablePlaceHolders"));
    EXPECT_FALSE(written.dictionary()->contains("messageValidDate"));
}

// Ties go to the even hundredth: 12.345 lies midway between 12.34 and 12.35 and becomes 12.34,
// while 12.355 becomes 12.36.
TEST(CampaignMessageTest, DatesAreWrittenUnpaddedAndAmountsRoundedToEvenHundredths) {
    const auto message = homeStreamMessage(
        R"(, "messageValidDate": "2024-05-31", "individualDiscount": 12.345, "currentBalance": 12.355)");
    EXPECT_EQ(message.messageValidDate, (DateComponents{.year = 2024, .month = 5, .day = 31}));
    EXPECT_EQ(message.individualDiscount, decimal("12.34"));
    EXPECT_EQ(message.currentBalance, decimal("12.36"));
    EXPECT_EQ(valueOf(parseJson(message.toJSONString()))["messageValidDate"], "2024-5-31");
    // A valid date with a time attached is dropped without failing the message.
    EXPECT_FALSE(homeStreamMessage(R"(, "messageValidDate": "2024-05-31T23:59:59Z")").messageValidDate);

    ZNLHomestreamMessageDataFromSAS partial = message;
    // Without a day the date is incomplete, and the key is left out as it is for no date.
    partial.messageValidDate = DateComponents{.year = 2024, .month = 5};
    EXPECT_FALSE(valueOf(parseJson(partial.toJSONString())).dictionary()->contains("messageValidDate"));
}

TEST(CampaignMessageTest, UnknownTypesAndStatusesFailTheWholeList) {
    // Case counts, and an empty text is an unsupported value, unlike null. "activated" is refused
    // as a status text even though the enum has a value of that name.
    const std::pair<std::string, std::string> cases[] = {
        {R"("messageType": "Stampcard")", "Unsupported case: Stampcard for ZNLSASMessageType"},
        {R"("messageType": "")", "Unsupported case:  for ZNLSASMessageType"},
        {R"("messageType": "p2p", "messageStatus": "activated")",
         "Unsupported case: activated for ZNLSASMessageStatus"},
    };
    for (const auto& [fields, description] : cases) {
        // The first item is valid in each case, so the error has to come from the second one, and
        // it takes the whole list with it.
        const auto list = decode<ZNLListMarketplaceMessageDataFromSAS>(
            fmt::format(R"({{"items": [{{"contentId": "{0}", "messageType": "p2p"}}, {{"contentId": "{0}", {1}}}]}})",
                        contentId, fields));
        EXPECT_EQ(errorOf(list).localizedDescription(), description);
    }
    // A list without its "items" key decodes to no items, whereas the single message below lacks a
    // required key and fails.
    EXPECT_FALSE(valueOf(decode<ZNLListWalletMessageDataFromSAS>("{}")).items);
    EXPECT_EQ(errorOf(decode<ZNLWalletMessageDataFromSAS>(
                          fmt::format(R"({{"contentId": "{}", "messageType": "p2p"}})", contentId)))
                  .code(),
              static_cast<int>(DecodingFailure::keyNotFound));
    EXPECT_EQ(errorOf(fromData<ZNLListWalletMessageDataFromSAS>(nullptr)).localizedDescription(),
              "Unable to instantiate ZNLListWalletMessageDataFromSAS with nil data");
    // The transformer answers an unknown text with no value, where decoding raises an error.
    EXPECT_EQ(ZNLSASMessageTypeTransformer().messageTypeFromString("voucher"), std::nullopt);
    EXPECT_EQ(ZNLSASMessageTypeTransformer::stringFrom(ZNLSASMessageType::couponZenop), "coupon_zenop");
}

TEST(MarketingItemTest, AssetPathsChooseTheirFileLanguageAndScale) {
    auto item = homeStreamItem(homeStreamMessage());
    item->setAttributes({{"image", "teaser"}, {"merchantLogo", "logo.png"}});
    const std::string folder = std::string("smartphone/camp/messages/") + lowerContentId;
    // Banner and icon share the "image" attribute, and the logo has its own. "de-CH" and "DE" fall
    // back to English, since neither matches a supported language exactly. The scale goes after
    // the whole name, even behind an extension, as in logo.png@2x. Text and none have no picture
    // and so no path.
    const std::tuple<ZNLAssetType, std::string, std::string, std::optional<std::string>> cases[] = {
        {ZNLAssetType::banner, "@3x", "fr", folder + "_fr/teaser@3x"},
        {ZNLAssetType::icon, "", "de-CH", folder + "_en/teaser"},
        {ZNLAssetType::logo, "@2x", "DE", folder + "_en/logo.png@2x"},
        {ZNLAssetType::text, "", "it", std::nullopt},
        {ZNLAssetType::none, "", "it", std::nullopt},
    };
    for (const auto& [type, scale, language, path] : cases) {
        EXPECT_EQ(item->localizedPathForAssets(type, scale, language), path) << language;
    }
    // Without an explicit scale the screen's scale decides: 1.0 adds nothing, 2.0 adds @2x, and
    // the fractional 2.5 goes up to @3x.
    for (const auto& [scale, suffix] : {std::pair{1.0, ""}, {2.0, "@2x"}, {2.5, "@3x"}}) {
        Application::setScreenScale(scale);
        EXPECT_EQ(item->localizedPathForAssets(ZNLAssetType::banner, "it"), folder + "_it/teaser" + suffix);
    }
    // With no preferred localization, the path falls back to the English folder.
    Application::setBundle({.preferredLocalizations = {}});
    // Setting attributes replaces the whole map, so "image" is gone from here on and the banner at
    // the end has no path.
    item->setAttributes({{"animation", "fx.json"}});
    EXPECT_EQ(item->localizedPathForAnimation(), folder + "_en/fx.json");
    // Only a ".." segment climbs out of the folder.
    item->setAttributes({{"animation", "./fx/./a..b.json"}});
    // Single dots and the two dots inside a file name pass through unchanged.
    EXPECT_EQ(item->localizedPathForAnimation(), folder + "_en/./fx/./a..b.json");
    // This is ".." in percent encoding with mixed case. The segment is judged in its decoded form,
    // so the path is refused.
    item->setAttributes({{"animation", "fx/%2E%2e"}});
    EXPECT_FALSE(item->localizedPathForAnimation());
    EXPECT_FALSE(item->localizedPathForAssets(ZNLAssetType::banner));
}

TEST(MarketingItemTest, ItemsAnswerFromTheirMessagesWithSignedCounts) {
    auto homeStream = homeStreamItem(homeStreamMessage(
        R"(, "stampCurrent": -1, "stampMissing": 7, "individualDiscount": 12.50, "messageTypeId": "T42")"));
    EXPECT_EQ(homeStream->stampCurrentFormatted(), "-1");
    EXPECT_EQ(homeStream->stampMissingFormatted(), "7");
    // The trailing zero of 12.50 is not kept.
    EXPECT_EQ(homeStream->individualDiscount(), "12.5");
    EXPECT_EQ(homeStream->identifier(), std::string(lowerContentId) + "++T42");
    // The message carries a create date of 0, and the item reports no date for it.
    EXPECT_FALSE(homeStream->messageCreateDate());
    EXPECT_EQ(homeStream->cachePageName(), "HomeStream");

    const auto marketplaceMessage = std::make_shared<const ZNLMarketplaceMessageDataFromSAS>(
        ZNLMarketplaceMessageDataFromSAS{.contentId = uuid(contentId), .stampTotalRequired = -1});
    const ZNLMarketplaceItem marketplace(marketplaceMessage->toJSONString(), "{}", ZNLSASMessageType::stampcard,
                                         uuid(contentId), marketplaceMessage);
    EXPECT_EQ(marketplace.stampTotalRequiredFormatted(), "-1");
    // This item is cached under its whole message text, whereas the wallet item below is cached
    // under its message id.
    EXPECT_EQ(marketplace.cacheableIdentifier(), marketplace.originalSASMessage());
    // A count that is not set gives an empty text, so it can be told from a real 0.
    EXPECT_EQ(marketplace.stampCurrentFormatted(), "");

    const auto walletMessage = std::make_shared<const ZNLWalletMessageDataFromSAS>(
        ZNLWalletMessageDataFromSAS{.contentId = uuid(contentId),
                                    .messageStatus = ZNLSASMessageStatus::stored,
                                    .messageType = ZNLSASMessageType::stampcard,
                                    .stampCurrent = 3,
                                    .messageId = "W",
                                    .messageTypeId = "X",
                                    .messageValidDate = DateComponents{.year = 2026, .month = 3, .day = 5}});
    const ZNLWalletItem wallet(walletMessage->toJSONString(), "{}", ZNLSASMessageType::stampcard, uuid(contentId),
                               ZNLSASMessageStatus::stored, walletMessage);
    EXPECT_EQ(wallet.cacheableIdentifier(), "W");
    // The message has a day but no time, which is shown as midnight. A narrow no-break space, not
    // a plain one, stands before AM.
    EXPECT_EQ(wallet.messageValidDate(), "3/5/26, 12:00:00\u202fAM");
    // The written form nests the base item's fields under "super" and keeps the wallet status
    // beside it. Enums are written as numbers, here 3 for stored and 9 for stampcard, so
    // renumbering them would change how saved items read.
    const Value written = valueOf(parseJson(wallet.toJSONString()));
    EXPECT_EQ(written["status"], 3);
    EXPECT_EQ(written["super"]["messageType"], 9);
    EXPECT_EQ(valueOf(ZNLWalletItem::fromJSON(wallet.toJSONString()))->status(), ZNLSASMessageStatus::stored);

    Dictionary badStatus = *written.dictionary();
    // 7 is no known status, and reading fails instead of falling back to none.
    badStatus.set("status", 7);
    EXPECT_FALSE(ZNLWalletItem::fromJSON(writeJson(badStatus)));
    Dictionary noSuper = *written.dictionary();
    // Without the nested base fields there is no item to build.
    noSuper.erase("super");
    EXPECT_FALSE(ZNLWalletItem::fromJSON(writeJson(noSuper)));

    const ZNLRedeemableMarketingItem coupon("{}", "{}", ZNLSASMessageType::stampcard, uuid(contentId),
                                            std::make_shared<const ZNLCouponDataFromSAS>());
    // This class leaves the page name to its subclasses, so the call on a plain instance raises.
    EXPECT_EQ(thrownBy([&] { (void)coupon.cachePageName(); }).reason(), "Method must be overriden in subclasses");
}

TEST(MarketingItemTest, ABaseItemReadsBackWithoutALimitWhenItHadNone) {
    ZNLMobileMarketingItem item("{}", "{\"a\":1}", ZNLSASMessageType::tipZenop, uuid(contentId));
    item.setAttributes({{"a", "b"}});
    item.setPosition(4);
    // An absent limit leaves its key out, and reading has to accept that gap for the round trip
    // below to work.
    EXPECT_FALSE(valueOf(parseJson(item.toJSONString())).dictionary()->contains("limitPercentage"));
    const auto readBack = valueOf(ZNLMobileMarketingItem::fromJSON(item.toJSONString()));
    // Compares the stored field of the copy with the accessor of the original.
    EXPECT_EQ(readBack->fields().attributes, item.attributes());
    EXPECT_EQ(readBack->position(), 4);
    EXPECT_EQ(readBack->messageType(), ZNLSASMessageType::tipZenop);
    // The two texts alone are not enough: an item without the remaining fields is not read.
    EXPECT_FALSE(ZNLMobileMarketingItem::fromJSON(R"({"originalSASMessage": "", "originalCMSContent": ""})"));
}

/// An item kind whose accessors answer the host's values and leave the item's own fields alone.
template <class Item>
struct HostItem : Item {
    using Item::Item;
    using Item::localizedPathForAssets;
    // The answers here differ from what the tests pass to the constructor, so code that reads a
    // field directly gives a visibly wrong result.
    ZNLSASMessageType messageType() const override { return ZNLSASMessageType::tipZenop; }
    std::map<std::string, std::string> attributes() const override {
        return {{"image", "host"}, {"imageWallet", "hostWallet"}, {"merchantLogo", "hostLogo"}, {"animation", "a"}};
    }
    std::int64_t position() const override { return 9; }
    std::optional<ZNLNumberValuePlaceholder> limitPercentage() const override {
        return ZNLNumberValuePlaceholder{.name = "LIMIT_PERCENTAGE"};
    }
    // The shorter forms ask this one.
    std::optional<std::string> localizedPathForAssets(ZNLAssetType type, std::string_view screenScale,
                                                      std::string_view) const override {
        // Replaces whatever language was asked for by "it". The qualified call reaches the item's
        // own version; an unqualified one would call this override again without end.
        return Item::localizedPathForAssets(type, screenScale, "it");
    }
};

// The items are built with type none and no attributes, so each expected path and written value
// can come from the overrides alone. The redeemable and redeemed kinds take their picture from
// "imageWallet", the others from "image".
TEST(MarketingItemTest, EachItemKindReadsAHostsAccessorsForItsPathsAndItsForm) {
    const auto coupon = std::make_shared<const ZNLCouponDataFromSAS>();
    const auto marketplace = std::make_shared<const ZNLMarketplaceMessageDataFromSAS>();
    const auto wallet = std::make_shared<const ZNLWalletMessageDataFromSAS>();
    const auto home = std::make_shared<const ZNLHomestreamMessageDataFromSAS>(homeStreamMessage());
    const auto id = uuid(contentId);
    const auto none = ZNLSASMessageType::none;
    const std::pair<std::shared_ptr<ZNLMobileMarketingItem>, std::string> kinds[] = {
        {std::make_shared<HostItem<ZNLMobileMarketingItem>>("{}", "{}", none, id), "host"},
        {std::make_shared<HostItem<ZNLHomeStreamItem>>("{}", "{}", none, id, home), "host"},
        {std::make_shared<HostItem<ZNLMarketplaceItem>>("{}", "{}", none, id, marketplace), "host"},
        {std::make_shared<HostItem<ZNLWalletItem>>("{}", "{}", none, id, ZNLSASMessageStatus::stored, wallet), "host"},
        {std::make_shared<HostItem<ZNLRedeemableMarketingItem>>("{}", "{}", none, id, coupon), "hostWallet"},
        {std::make_shared<HostItem<ZNLRedeemedMarketingItem>>("{}", "{}", none, id,
                                                              std::make_shared<const ZNLOrderDetailCoupon>()),
         "hostWallet"},
    };
    const std::string folder = std::string("smartphone/camp/messages/") + lowerContentId;
    Application::setScreenScale(2.0);
    for (const auto& [item, image] : kinds) {
        EXPECT_EQ(item->imageId(), image);
        EXPECT_EQ(item->localizedPathForAssets(ZNLAssetType::banner), folder + "_it/" + image + "@2x");
        // French is asked for, but the shorter form passes through the override and ends in the
        // Italian folder.
        EXPECT_EQ(item->localizedPathForAssets(ZNLAssetType::logo, "fr"), folder + "_it/hostLogo@2x");
        // The animation path does not go through the overridden asset method, so it keeps the
        // English folder.
        EXPECT_EQ(item->localizedPathForAnimation(), folder + "_en/a");

        const Value written = valueOf(parseJson(item->toJSONString()));
        // The plain base item writes its fields at the top level, while kinds with fields of their
        // own nest them under "super".
        const Value& fields = written.dictionary()->contains("super") ? written["super"] : written;
        EXPECT_EQ(fields["messageType"], static_cast<int>(ZNLSASMessageType::tipZenop)) << image;
        EXPECT_EQ(fields["position"], 9);
        // The written form keeps the full attribute map, so "image" is "host" even for the kinds
        // that show "imageWallet".
        EXPECT_EQ(fields["attributes"]["image"], "host");
        EXPECT_EQ(fields["limitPercentage"]["name"], "LIMIT_PERCENTAGE");
    }
}

TEST(MarketingItemTest, TheKindsOwnAdditionsAreReachedThroughAHostsOverrides) {
    struct HostHomeStream : ZNLHomeStreamItem {
        using ZNLHomeStreamItem::ZNLHomeStreamItem;
        // Notes the keys and changes nothing, so the test can see which attributes were chosen for
        // replacement.
        void replacePhoneNumberAttribute(const std::vector<std::string>& keys, ZNLContactBookService&) override {
            replaced = keys;
        }
        std::vector<std::string> replaced;
    };
    struct HostMarketplace : ZNLMarketplaceItem {
        using ZNLMarketplaceItem::ZNLMarketplaceItem;
        std::optional<std::string> individualDiscount() const override { return "7"; }
    };
    struct HostWallet : ZNLWalletItem {
        using ZNLWalletItem::ZNLWalletItem;
        // Differs from the stored status given to the constructor, so the written number shows
        // which one was read.
        ZNLSASMessageStatus status() const override { return ZNLSASMessageStatus::activated; }
    };
    const auto id = uuid(contentId);
    const auto home = std::make_shared<HostHomeStream>("{}", "{}", ZNLSASMessageType::p2p, id,
                                                       std::make_shared<const ZNLHomestreamMessageDataFromSAS>(
                                                           homeStreamMessage(R"(, "p2pMobilePhoneNumber": "079")")));
    // "who" equals the phone number in the message and "text" does not, so "who" is the one key
    // handed over for replacement.
    home->setAttributes({{"who", "079"}, {"text", "hi"}});
    struct Book : ZNLContactBookService {
        std::optional<std::string> contactDisplayNameWithPhoneNumber(std::string_view) override { return "Ben"; }
    } book;
    replacePhoneNumbers({home}, book);
    EXPECT_EQ(home->replaced, std::vector<std::string>{"who"});
    // The override did no replacing, so the number stays and the contact name "Ben" does not
    // appear.
    EXPECT_EQ(home->attributes().at("who"), "079");

    const HostMarketplace marketplace("{}", "{}", ZNLSASMessageType::none, id,
                                      std::make_shared<const ZNLMarketplaceMessageDataFromSAS>());
    // Called through the base type: the formatting method asks the overridden accessor and so
    // finds "7", although the message has no discount.
    EXPECT_EQ(static_cast<const ZNLMarketplaceItem&>(marketplace).individualDiscountFormatted(), "7");
    const HostWallet wallet("{}", "{}", ZNLSASMessageType::none, id, ZNLSASMessageStatus::stored,
                            std::make_shared<const ZNLWalletMessageDataFromSAS>());
    // 1 is the override's activated; the constructor's stored would be written as 3.
    EXPECT_EQ(valueOf(parseJson(wallet.toJSONString()))["status"], 1);
}

TEST(StatusUpdateTest, ItemsBecomeRecordsOfTheirScreen) {
    const auto walletMessage = std::make_shared<const ZNLWalletMessageDataFromSAS>(
        ZNLWalletMessageDataFromSAS{.contentId = uuid(contentId), .messageTypeId = "W"});
    // Three items give two records, since the coupon yields none. The others keep their order.
    const std::vector<std::shared_ptr<ZNLMobileMarketingItem>> items{
        homeStreamItem(homeStreamMessage()),
        std::make_shared<ZNLRedeemableMarketingItem>("{}", "{}", ZNLSASMessageType::none, uuid(contentId),
                                                     std::make_shared<const ZNLCouponDataFromSAS>()),
        std::make_shared<ZNLWalletItem>("{}", "{}", ZNLSASMessageType::none, uuid(contentId), ZNLSASMessageStatus::none,
                                        walletMessage)};
    const ZNLSASMessagesUpdateRequest body{
        ZNLUpdateMarketingItemListTransformer::transform(items, ZNLSASMessageStatusAction::viewDetail)};
    // The home stream record sends the message's list id "L" as its messageId. A missing type id
    // becomes an empty text, while a missing message id is written as null.
    EXPECT_EQ(encode(body),
              R"({"items":[{"messageTypeId":"","screen":"homescreen","status":"viewDetail","messageId":"L"},)"
              R"({"messageTypeId":"W","screen":"wallet","status":"viewDetail","messageId":null}]})");

    // A missing screen reads as none and is written back as null, not as a text.
    const auto noScreen =
        valueOf(decode<ZNLMessageStatusSASUpdateData>(R"({"messageTypeId": "", "status": "storeWallet"})"));
    EXPECT_EQ(noScreen.screen, ZNLSASMessagePlayoutScreen::none);
    EXPECT_EQ(encode(noScreen), R"({"messageTypeId":"","screen":null,"status":"storeWallet","messageId":null})");
    // Action names are matched with their exact case, so "StoreWallet" is refused where
    // "storeWallet" is read.
    EXPECT_EQ(errorOf(decode<ZNLMessageStatusSASUpdateData>(R"({"messageTypeId": "", "status": "StoreWallet"})"))
                  .localizedDescription(),
              "Unsupported case: StoreWallet for ZNLSASMessageStatusAction");
}

TEST(MarketingRequestTest, QueriesHoldWhatIsSetInTheirOrder) {
    // Joins the items as name=value in their given order, so one comparison covers names, values
    // and order. No list and an empty list both give an empty text.
    const auto names = [](const std::optional<QueryItems>& items) {
        std::string text;
        for (const QueryItem& item : items.value_or(QueryItems())) {
            text += (text.empty() ? "" : "&") + item.name + "=" + item.value.value_or("");
        }
        return text;
    };
    EXPECT_EQ(names(ZNLFindHomestreamMessagesViaSASHTTPRequest(true, false, true, false, std::nullopt, std::nullopt,
                                                               std::nullopt)
                        .queryItems()),
              "isBle=true&isLocation=false&isOptin=true&isPush=false");
    // A balance of 0 is a set value and is sent; an absent one leaves its name out. The optional
    // values take their own places in the query: balance comes first, latitude last.
    EXPECT_EQ(names(ZNLFindHomestreamMessagesViaSASHTTPRequest(false, false, false, false, decimal("0"),
                                                               decimal("-0.25"), std::nullopt)
                        .queryItems()),
              "balance=0&isBle=false&isLocation=false&isOptin=false&isPush=false&latitude=-0.25");
    EXPECT_EQ(names(ZNLFindMarketplaceMessagesViaSASHTTPRequest(false, std::nullopt, std::nullopt).queryItems()),
              "isOptin=false");
    // The counts are passed on as they are, so -3 is sent without being raised to 0.
    EXPECT_EQ(names(ZNLGetChallengesOverviewHTTPRequest(0, -3).queryItems()),
              "numberOfBadges=0&numberOfPastChallenges=-3");
    // Here the result is no list at all, which the joining helper above could not tell from an
    // empty one.
    EXPECT_FALSE(ZNLFindWalletMessageViaSASHTTPRequest().queryItems());
    EXPECT_EQ(ZNLUpdateMessageStatusesViaSASHTTPRequest({}).additionalHeaders(),
              (HttpHeaders{{"Content-Type", "application/json"}}));
    // An empty id list is still written as a list, so the body keeps its key.
    EXPECT_EQ(asText(valueOf(ZNLFindMessageContentsViaCmsHTTPRequest({.ids = {}}).httpBody())), R"({"ids":[]})");
}

TEST(ChallengeModelTest, DatesAreInstantsAndStatusesExactTexts) {
    const std::string challenge = R"({"actionDescriptionHtml": "a", "actionsRequiredCount": 1, "actionsTakenCount": 5,
        "badgeImageUrl": "b", "badgeTheme": "t", "bannerDescriptionHtml": "h", "bannerImageUrl": "i", "contentId": "c",
        "endDate": "2024-05-31T23:59:59+02:00", "messageId": "m", "motivationalMessage": "go",
        "startDate": "2024-05-01T00:00:00Z", "status": "%s", "title": "T", "typeId": "y", "drawDate": null})";
    const auto withStatus = [&](std::string_view status) {
        std::string text = challenge;
        // The text is a copy, so the template can be filled in again with another status. The two
        // characters of the placeholder are swapped for the status.
        return text.replace(text.find("%s"), 2, status);
    };
    const auto decoded = valueOf(decode<ZNLChallenge>(withStatus("REDEEMED")));
    // 23:59:59 at two hours ahead of UTC is 21:59:59 UTC. The offset is worked into the instant
    // and is not kept.
    EXPECT_EQ(decoded.endDate, date("2024-05-31T21:59:59Z"));
    EXPECT_EQ(decoded.status, ZNLChallengeStatus::redeemed);
    EXPECT_FALSE(decoded.drawDate);
    EXPECT_TRUE(valueOf(parseJson(encode(decoded)))["drawDate"].isNull());
    // An offset has its hours and minutes, with a colon; a date without a time is no date either.
    for (const std::string_view endDate :
         {"2024-05-31T23:59:59+02", "2024-05-31T23:59:59+0200", "2024-05-31T18:29:59-0530", "2024-05-31"}) {
        std::string text = withStatus("REDEEMED");
        // 25 is the length of the date text being replaced, offset included.
        text.replace(text.find("2024-05-31T23:59:59+02:00"), 25, endDate);
        EXPECT_FALSE(decode<ZNLChallenge>(text)) << endDate;
    }

    // The lower case status fails the whole page, not just its one challenge.
    const auto page = decode<ZNLPastChallengesResponse>("{\"pastChallenges\": [" + withStatus("redeemed") + "]}");
    EXPECT_EQ(errorOf(page).localizedDescription(), "Unsupported case: redeemed for ZNLChallengeStatus");
    EXPECT_FALSE(valueOf(decode<ZNLGetChallengeResponse>(R"({"challenge": null})")).challenge);
    // An absent challenge leaves its key out, whereas an absent draw date is written as null.
    EXPECT_EQ(encode(ZNLGetChallengeResponse()), "{}");
    // The three lists and two totals given here do not satisfy the decoder, so an incomplete
    // overview is refused as a whole.
    EXPECT_FALSE(decode<ZNLChallengesOverviewResponse>(
        R"({"badges": [], "ongoingChallenges": [], "pastChallenges": [], "totalNumberOfBadges": 0,
            "totalNumberOfPastChallenges": 0})"));
}

TEST(ZenopMoreModelTest, ItemsAreKnownByLinkIconAndMessageType) {
    const auto featured = valueOf(decode<ZNLZenopMoreFeaturedItem>(
        R"({"description": "d", "iconPath": "/i.png", "inAppLink": "l", "isStaged": true, "label": "x",
            "labelBackgroundColor": "no colour", "messageTypeId": "M", "title": "t"})"));
    // The prefix ends in a slash and the icon path starts with one. They are joined as they are,
    // which gives the double slash.
    EXPECT_EQ(fullIconPath(featured), "/smartphone/camp/messages/zenopmore//i.png");
    EXPECT_TRUE(valueOf(parseJson(encode(featured)))["promotionalText"].isNull());
    const ZNLZenopMoreFavoriteItem favorite{.iconPath = "/i.png", .inAppLink = "l", .messageTypeId = "M", .title = "o"};
    // The titles "t" and "o" differ and do not count; link, icon path and message type decide.
    EXPECT_TRUE(isSameZenopMoreItem(featured, favorite));
    ZNLZenopMoreFavoriteItem otherCase = favorite;
    // Message types are compared with their exact case, so "m" makes it another item.
    otherCase.messageTypeId = "m";
    EXPECT_FALSE(isSameZenopMoreItem(featured, otherCase));
    // The favourites need their key to be present, unlike the wallet list above, which reads {} as
    // no items.
    EXPECT_FALSE(decode<ZNLFindZenopMoreFavoriteItemsResponse>("{}"));
    // isStaged is the number 1 here and not a boolean, and the item is refused.
    EXPECT_FALSE(decode<ZNLZenopMoreListItem>(
        R"({"iconPath": "", "inAppLink": "l", "isStaged": 1, "messageTypeId": "M", "title": "t", "description": ""})"));
}

}  // namespace
}  // namespace tests
