/*
 * Checks how order overviews, order details, coupons and order documents are decoded from JSON and
 * written back. The helpers put JSON text together from a minimal set of required fields plus
 * whatever a test adds, and decode it through fromData. The tests then look at defaults for absent
 * values, rounding of amounts, values that make the whole decoding fail, and the exact keys that
 * are written.
 */
#include <gmock/gmock.h>

#include <Platform/Core/Json/Coding.h>
#include <Platform/Core/Text/Format.h>
#include <Tests/Support/TestSupport.h>
#include <ZenopLib/Commons/Coding/DataInitializable.h>
#include <ZenopLib/Models/Orders/ZNLOrderDetailResponse.h>
#include <ZenopLib/Models/Orders/ZNLOrderOverview.h>
#include <ZenopLib/Models/Orders/ZNLSmartphoneOrderDocument.h>

namespace tests {
namespace {

using namespace zenop;

// Has no braces, so that callers can put it inside an object and append more fields. The
// identifier is in upper case, although others here are in lower case.
const std::string minimal =
    R"("ctlCreTs": "2023-01-05T10:11:12Z", "ctlModTs": "2023-01-05T10:11:12Z",
       "orderUuid": "0A0A0A0A-0000-4000-8000-00000000000A")";

template <class T>
Result<T> decoded(const std::string& json) {
    return fromData<T>(toBytes(json));
}

// Both arguments are inserted directly after an existing field, so a text that is not empty must
// begin with a comma.
Result<ZNLOrderOverviewResponse> pageWith(const std::string& entryFields, const std::string& extra = "") {
    return decoded<ZNLOrderOverviewResponse>(fmt::format(
        R"({{"entries": [{{{}{}}}], "serverUpdateTime": "2023-01-05T10:11:12Z"{}}})", minimal, entryFields, extra));
}

TEST(OrderOverviewTest, DecodesAMinimalEntryWithEmptyValues) {
    const auto page = valueOf(pageWith(""));
    ASSERT_EQ(page.entries.size(), 1U);
    const auto& entry = page.entries[0];
    EXPECT_FALSE(entry.merchantConfirmation || entry.p2pHasPicture || entry.p2pGiftIsUnboxed);
    EXPECT_EQ(entry.orderState, ZNLOrderState::none);
    EXPECT_EQ(entry.voucherType, ZNLVoucherType::none);
    EXPECT_EQ(entry.paidAmount, std::nullopt);
    EXPECT_EQ(page.groups, std::nullopt);
    // Identifiers compare by value: the upper case one in the input equals this lower case one.
    EXPECT_EQ(entry.orderUuid, uuid("0a0a0a0a-0000-4000-8000-00000000000a"));
}

TEST(OrderOverviewTest, ReadsStatesAndAmountsAndRefusesTheWholePageForOneBadValue) {
    // An explicit null is read like an absent state.
    EXPECT_EQ(valueOf(pageWith(R"(, "orderState": null)")).entries[0].orderState, ZNLOrderState::none);
    EXPECT_EQ(valueOf(pageWith(R"(, "orderState": "P2P_AWAITING_DORMANT_RECEIVER")")).entries[0].orderState,
              ZNLOrderState::p2pAwaitingDormantReceiver);
    // Amounts are rounded to hundredths, with halves going to the even digit: 0.125 becomes 0.12
    // and 0.135 becomes 0.14. 1.006 is no tie and goes up to 1.01.
    const std::vector<std::pair<std::string, std::string>> amounts = {
        {"0.125", "0.12"}, {"0.135", "0.14"}, {"1.006", "1.01"}, {"7", "7"}};
    for (const auto& [sent, read] : amounts) {
        EXPECT_EQ(valueOf(pageWith(R"(, "paidAmount": )" + sent)).entries[0].paidAmount, decimal(read)) << sent;
    }
    // One unknown state in one entry fails the whole page; the entry is neither skipped nor given
    // the state none.
    const Error state = errorOf(pageWith(R"(, "orderState": "NOT_A_STATE")"));
    EXPECT_EQ(state.domain(), "EnumDecodingErrorDomain");
    EXPECT_EQ(state.localizedDescription(), "Unsupported case: NOT_A_STATE for ZNLOrderState");
    // A timestamp with fractions of a second is refused.
    EXPECT_FALSE(decoded<ZNLOrderOverviewResponse>(
        R"({"entries": [{"ctlCreTs": "2023-01-05T10:11:12.123Z", "ctlModTs": "2023-01-05T10:11:12Z",
                         "orderUuid": "0a0a0a0a-0000-4000-8000-00000000000a"}],
            "serverUpdateTime": "2023-01-05T10:11:12Z"})"));
    // The first amount of the group has no currency, and that too fails the page.
    EXPECT_FALSE(pageWith("", R"(, "groups": [{"ctlCreTs": "2023-01-05T10:11:12Z",
        "groupUuid": "0a0a0a0a-0000-4000-8000-00000000000a", "initiatorAmount": {"amount": 1},
        "totalAmount": {"amount": 2, "currency": "CHF"}}])"));
    // An empty list of entries would do, but the server's update time is missing.
    EXPECT_FALSE(decoded<ZNLOrderOverviewResponse>(R"({"entries": []})"));
    EXPECT_EQ(errorOf(fromData<ZNLOrderOverviewResponse>(std::optional<ByteView>())).localizedDescription(),
              "Unable to instantiate ZNLOrderOverviewResponse with nil data");
}

TEST(OrderOverviewTest, WritesEveryKeyOfAnEntryWithAbsentValuesAsNull) {
    auto entry = valueOf(pageWith(R"(, "merchantLogoUuid": "ABCDEF00-0000-4000-8000-000000000000")")).entries[0];
    const Value written = encodeValue(entry);
    EXPECT_TRUE(written["groupUuid"].isNull());
    // The null check alone would not tell an absent key from one written as null, so the key
    // itself is looked up as well.
    EXPECT_TRUE(written.dictionary()->contains("groupUuid"));
    EXPECT_EQ(written["merchantLogoUuid"].text(), "abcdef00-0000-4000-8000-000000000000");
    // Must match the number of keys in an entry, which the table in the next test lists one by
    // one. A new field changes both.
    EXPECT_EQ(written.dictionary()->size(), 34U);
}

TEST(OrderOverviewTest, ReadsNoKeyOneByteOffAnEntrysOwnAsThatKey) {
    // Every key of an entry, the long ones too, each with a value that it reads.
    const std::pair<std::string_view, std::string_view> fields[] = {
        {"ctlCreTs", R"("2023-01-05T10:11:12Z")"},
        {"ctlModTs", R"("2023-01-06T10:11:12Z")"},
        {"merchantConfirmation", "true"},
        {"orderState", R"("PAIRED")"},
        {"orderType", R"("PAYMENT")"},
        {"orderUuid", R"("0a0a0a0a-0000-4000-8000-00000000000a")"},
        {"p2pGiftIsUnboxed", "true"},
        {"p2pHasGiftWrapping", "true"},
        {"p2pHasPicture", "true"},
        {"p2pOrderWasResent", "true"},
        {"paymentAuthorizationType", R"("PRE_AUTH")"},
        {"transactionSide", R"("DEBIT")"},
        {"uofTransactionType", R"("RECURRING")"},
        {"voucherType", R"("NONE")"},
        {"authorizedAmount", "1.25"},
        {"bnplPurchaseOrderUuid", R"("0b0b0b0b-0000-4000-8000-00000000000b")"},
        {"creditProviderName", R"("Provider")"},
        {"currency", R"("CHF")"},
        {"discount", "0.5"},
        {"failureReason", R"("none")"},
        {"financialAccountId", R"("CH93 0076 2011 6238 5295 7")"},
        {"groupUuid", R"("0c0c0c0c-0000-4000-8000-00000000000c")"},
        {"merchantBranchName", R"("Station")"},
        {"merchantLogoUuid", R"("0d0d0d0d-0000-4000-8000-00000000000d")"},
        {"merchantName", R"("Merchant")"},
        {"merchantTransactionReference", R"("REF-1")"},
        {"p2pInitiateContentReference", R"({"reference": "gift-1", "source": "GIFT_CONTENT_ID"})"},
        {"p2pInitiateMessage", R"("Thanks")"},
        {"p2pRecipientMobileNr", R"("+41791234567")"},
        {"p2pReplyMessage", R"("Welcome")"},
        {"p2pSenderMobileNr", R"("+41797654321")"},
        {"paidAmount", "1.75"},
        {"requestedAmount", "2.25"},
        {"sndPhaseTs", R"("2023-01-07T10:11:12Z")"},
    };
    // The page with the key at `renamed` written as `key`, or left out where `key` is empty.
    const auto outcome = [&](std::size_t renamed, std::string_view key) {
        // Both outcomes end up as a string, the encoded page or the error with its path, so a
        // missing required key can be compared in the same way as a missing optional one.
        std::string entry;
        for (std::size_t index = 0; index < std::size(fields); ++index) {
            const auto& [name, value] = fields[index];
            if (index == renamed && key.empty()) continue;
            // The comma depends on whether anything has been written yet and not on the index,
            // because the first field may be the one left out.
            entry += fmt::format(R"({}"{}": {})", entry.empty() ? "" : ", ", index == renamed ? key : name, value);
        }
        const auto page = decoded<ZNLOrderOverviewResponse>(
            fmt::format(R"({{"entries": [{{{}}}], "serverUpdateTime": "2023-01-05T10:11:12Z"}})", entry));
        if (!page) return page.error().description() + " at " + page.error().userInfo()[codingPathKey].description();
        return encode(*page);
    };
    for (std::size_t renamed = 0; renamed < std::size(fields); ++renamed) {
        const std::string_view name = fields[renamed].first;
        const std::string without = outcome(renamed, "");
        // The key must make a visible difference when it is spelled correctly. Otherwise the
        // comparisons below would hold for it without proving anything.
        EXPECT_NE(outcome(renamed, name), without) << name;
        for (std::size_t place = 0; place < name.size(); ++place) {
            std::string other(name);
            // Flips the lowest bit of one byte, which gives a key of the same length that differs
            // in one place: "ctlCreTs" becomes "btlCreTs" at place 0. Such a key must be ignored,
            // as if the field were absent.
            other[place] = static_cast<char>(other[place] ^ 1);
            EXPECT_EQ(outcome(renamed, other), without) << other;
        }
    }
}

TEST(OrderDetailTest, DecodesItsFieldsAsTheWireGivesThem) {
    // A null confirmation is read as false, and 0.375 is a tie that goes to the even 0.38.
    const auto order = valueOf(decoded<ZNLOrderDetailResponse>(
        "{" + minimal +
        R"(, "merchantConfirmation": null, "paidAmount": 0.375, "statusPendingUntilDate": "2024-03-31",
             "p2pSenderName": {"firstName": "Ann"}, "entries": [{"ctlCreTs": "2023-01-05T10:11:12Z",
             "transactionLabelType": "anything"}], "coupons": [{"contentId": "ABCDEF00-0000-4000-8000-000000000000",
             "couponType": "stampcard", "couponDiscount": 2.5}]})"));
    EXPECT_FALSE(order.merchantConfirmation);
    EXPECT_EQ(order.paidAmount, decimal("0.38"));
    EXPECT_EQ(order.statusPendingUntilDate, (DateComponents{.year = 2024, .month = 3, .day = 31}));
    EXPECT_EQ(order.p2pSenderName->firstName, "Ann");
    // The label type is kept as plain text, so a word that belongs to no known set is accepted.
    EXPECT_EQ(order.entries->at(0).transactionLabelType, "anything");
    EXPECT_EQ(order.coupons->at(0).couponType, ZNLSASMessageType::stampcard);

    // Nothing is converted to fit: a flag or an amount sent as text, a coupon type in upper case
    // and a stamp count with a fraction each refuse the whole order.
    for (const auto* bad : {R"(, "merchantConfirmation": "true")", R"(, "paidAmount": "1.00")",
                            R"(, "coupons": [{"contentId": "ABCDEF00-0000-4000-8000-000000000000",
                                              "couponType": "STAMPCARD"}])",
                            R"(, "coupons": [{"contentId": "ABCDEF00-0000-4000-8000-000000000000",
                                              "stampCurrent": 3.5}])"}) {
        EXPECT_FALSE(decoded<ZNLOrderDetailResponse>("{" + minimal + bad + "}")) << bad;
    }
    // Null does not satisfy a required field, though an optional one accepts it.
    EXPECT_FALSE(decoded<ZNLOrderDetailResponse>(R"({"ctlCreTs": null, "ctlModTs": "2023-01-05T10:11:12Z",
                                                     "orderUuid": "0a0a0a0a-0000-4000-8000-00000000000a"})"));
}

TEST(OrderDetailCouponTest, WritesAllNineKeysForTheMarketingItem) {
    const auto coupon = valueOf(decoded<ZNLOrderDetailCoupon>(
        R"({"contentId": "ABCDEF00-0000-4000-8000-000000000000", "couponDiscount": 2.5})"));
    EXPECT_EQ(coupon.couponType, ZNLSASMessageType::none);
    EXPECT_EQ(coupon.stampCurrent, 0);
    // Parses the written text again, so the checks do not depend on the order of its keys.
    const Value written = json(coupon.toJSONString());
    EXPECT_EQ(written.dictionary()->size(), 9U);
    EXPECT_EQ(written["contentId"].text(), "abcdef00-0000-4000-8000-000000000000");
    EXPECT_EQ(written["couponDiscount"].decimal(), decimal("2.5"));
    // The type none is written as null and not under a name of its own. The absent values also
    // keep their keys, which is how the count reaches nine.
    for (const auto* key : {"couponType", "individualDiscount", "messageId", "messageTypeId"}) {
        EXPECT_TRUE(written[key].isNull()) << key;
    }
}

TEST(OrderDocumentTest, TravelsItsIdentifierAsIdAndRequiresItsKinds) {
    const std::string fields = R"("contentType": "PNG", "data": "not base64", "docName": "p2p.png")";
    // Everything but docType is present here, so its absence alone causes the refusal.
    EXPECT_FALSE(decoded<ZNLSmartphoneOrderDocument>("{" + fields + "}"));
    auto document =
        valueOf(decoded<ZNLSmartphoneOrderDocument>("{" + fields + R"(, "docType": "AUTHORIZATION_PDF_LSV_LIGHT"})"));
    // Without an "id" in the input the identifier is 0.
    EXPECT_EQ(document._id, 0);
    EXPECT_EQ(document.contentType, ZNLDocContentType::png);
    EXPECT_EQ(document.docType, ZNLOrderDocType::authorizationPdfLsvLight);
    // The data stays the text that was sent; decoding it as base64 is not part of reading the
    // document.
    EXPECT_EQ(document.data, "not base64");
    document._id = 17;
    const Value written = encodeValue(document);
    // The member _id appears under the key "id" in the JSON, and its own name must not show up
    // there.
    EXPECT_EQ(written["id"].integer(), 17);
    EXPECT_FALSE(written.dictionary()->contains("_id"));
    EXPECT_TRUE(written["ctlCreTs"].isNull());
    EXPECT_TRUE(written.dictionary()->contains("ctlCreTs"));
}

}  // namespace
}  // namespace tests
