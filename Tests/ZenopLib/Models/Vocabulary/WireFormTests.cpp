/*
 * Checks how models and enumerations are read from JSON and written back. A table holds one row
 * per model, with a function that decodes and encodes it and texts that say which keys are
 * required, defaulted, null or optional; the WireForm tests at the top walk the whole table, so a
 * new row is covered by each of them. Further tests look at rounding, error texts and dates,
 * compare the enumerations' wire names with their raw values, and check what a few models derive
 * from their fields.
 */
#include <algorithm>

#include <Platform/Core/Text/Unicode.h>
#include <Tests/ZenopLib/Models/Vocabulary/Samples.h>
#include <ZenopLib/Commons/Coding/DataInitializable.h>
#include <ZenopLib/Models/CodeResolution/ZNLCampaigningResponse.h>
#include <ZenopLib/Models/CodeResolution/ZNLUrlData.h>
#include <ZenopLib/Models/Notification/ZNLIosNotification.h>
#include <ZenopLib/Models/P2P/ZNLContentReference.h>
#include <ZenopLib/Models/P2P/ZNLName.h>
#include <ZenopLib/Models/Payment/ZNLPaymentCancellation.h>
#include <ZenopLib/Models/Payment/ZNLPaymentInfo.h>
#include <ZenopLib/Models/SmartBeacon/ZNLSmartBeaconModule.h>
#include <ZenopLib/Models/UserOnFile/ZNLUofTransactionType.h>
#include <ZenopLib/Modules/AccountModule/ZNLZenopId.h>
#include <ZenopLib/Modules/AppUrlModule/ZNLAppLink.h>
#include <ZenopLib/Modules/MobileMarketingModule/ZNLMessageStatusUpdate.h>
#include <ZenopLib/Modules/MobileMarketingModule/ZNLVariablePlaceHolders.h>
#include <ZenopLib/Modules/P2PModule/ZNLP2PModels.h>
#include <ZenopLib/Modules/RemoteConfigurationModule/ZNLGetConfigurations.h>

namespace zenop {
namespace {

using namespace samples;
using namespace tests;

/// How one model crosses the wire.
struct Form {
    // Used to trace a failure to its row, since one test runs through all models.
    std::string_view name;
    // Decodes a value as the row's model and encodes it again. A plain function pointer hides the
    // model type, so rows for different models fit in one vector.
    Result<Value> (*readAndWrite)(const Value&);

    /// An object with just the required keys.
    std::string_view required;
    /// The keys that are written with a value, and those that are written as null, when they were not read.
    std::string_view defaults;
    // Key names separated by single spaces, unlike the JSON objects around it; empty if the model
    // has none.
    std::string_view nulls;
    /// Values for optional keys, among them all that are left out when absent.
    std::string_view optional;
};

// Builds the row for the model T. The texts are kept as views, so they must outlive the row, as
// the literals in the table do.
template <class T>
Form form(std::string_view required, std::string_view defaults, std::string_view nulls, std::string_view optional) {
    // This lambda must capture nothing, or it would no longer convert to the function pointer in
    // Form. The type T reaches it through the template instead.
    const auto readAndWrite = [](const Value& json) -> Result<Value> {
        const auto model = decodeValue<T>(json);
        // A decoding error is handed on unchanged, so the tests for bad input see a failure here
        // and not a default model.
        if (!model) return Failure(model.error());
        return encodeValue(*model);
    };
    return {modelName<T>(), readAndWrite, required, defaults, nulls, optional};
}

// The texts of a row come in the order required, defaults, nulls, optional. Take the coupon: from
// the two keys of $coupon it writes those two, three stamp counts of 0 and four nulls, nine keys
// in all. Its messageValidDate is left out when absent, so it must appear among the optional
// values, or no test would touch it. Optional values must be in the form in which they are
// written, because they are compared after a round trip: the date is 2026-3-5 without leading
// zeros, and amounts have at most two decimal places.
std::vector<Form> forms() {
    return {
        form<ZNLName>(R"({"firstName": "Ada"})", "{}", "", R"({"lastName": "Muster"})"),
        form<ZNLContentReference>(R"({"reference": "17", "source": "NONE"})", "{}", "", "{}"),
        form<ZNLCouponDataFromSAS>(
            "$coupon", R"({"stampCollectedInTransaction": 0, "stampCurrent": 0, "stampTotalRequired": 0})",
            "couponDiscount individualDiscount messageId messageTypeId",
            R"({"stampCurrent": 3, "couponDiscount": 1.5, "individualDiscount": 2, "messageValidDate": "2026-3-5"})"),
        form<ZNLMerchantLoyaltyResponse>(
            "$program",
            R"({"activationRetries": 0, "credentialSizeMax": 0, "credentialSizeMin": 0, "programNumberSize": 0})",
            "credentialType loyaltyMinCategory programBarcodeType programType status addFailedText "
            "addLoyaltyButtonLabel addLoyaltyCredentialLabel addLoyaltyInputLabel addLoyaltyText addLoyaltyTitle "
            "lockedText programDescription programInfoUrl programInfoUrlLabel programLogoUuid programNumber "
            "programPinUrl programTitle programValidThru",
            R"({"credentialType": "NONE", "loyaltyMinCategory": "CAT3A", "programBarcodeType": "EAN_13",
                "programType": "BARCODE", "status": "INACTIVE", "programLogoUuid": $uuid2})"),
        form<ZNLLoyaltyInformationListResponse>("{}", "{}", "", R"({"merchantLoyalties": []})"),
        form<ZNLBnplPaymentInfo>(R"({"products": [{"code": "P30"}], "requiresPersonalDataSubmission": false})", "{}",
                                 "", "{}"),

        form<ZNLUofRegistrationResponse>("$offer", "{}", "merchantLogoUuid merchantName merchantUuid",
                                         R"({"merchantUuid": $uuid2})"),
        form<ZNLUofRegistrationRequest>("$registration", "{}", "", "{}"),
        form<ZNLMonitorUofRegistrationResponse>("{}", R"({"pollingInterval": 0})", "uofConnectionRegistrationState",
                                                R"({"pollingInterval": 500})"),
        form<ZNLUofConnectionRegistrationStateResponse>(R"({"registrationState": "ERROR"})", "{}", "connection",
                                                        R"({"connection": $connection})"),
        form<ZNLCancelUofRegistrationStatusResponse>(R"({"orderState": "CANCELED_BY_APP", "orderUuid": $uuid1})", "{}",
                                                     "", "{}"),
        form<ZNLUofConnectionResponse>("$connection", "{}", "expirationDate preferredFinancialAccountId",
                                       R"({"expirationDate": "2027-01-01T00:00:00Z"})"),
        form<ZNLUofConnectionSearchResponse>("{}", "{}", "", R"({"connections": []})"),
        form<ZNLUofConnectionStatusResponse>(R"({"connectionUuid": $uuid1, "state": "CANCELLED"})", "{}", "", "{}"),
        form<ZNLUofConnectionUpdateRequest>("{}", "{}", "", R"({"preferredFinancialAccountId": "CH93"})"),

        form<ZNLPaymentInformationResponse>(
            "$payment",
            R"({"confirmationNeeded": false, "merchantConfirmation": false, "pinlessPaymentAllowed": false})",
            "orderType paymentAuthorizationType startingOrigin amount availableAmount availableAmountCurrency beaconId "
            "bnplPaymentInfo branchName couponsToBeRedeemed currency errorCode errorText merchantLogoUuid "
            "merchantLoyalties merchantName merchantUuid orderUuid pairingUuid paymentPossible receiptButtonText "
            "receiptUrl terminalExtId token",
            R"({"orderType": "PAYMENT_IMMEDIATE", "paymentAuthorizationType": "UNDEFINED", "amount": 19.95,
                "startingOrigin": "ZENOP_MORE", "availableAmount": 100, "paymentPossible": "true"})"),
        form<ZNLPaymentResponse>(R"({"status": "CANCELED"})",
                                 R"({"confirmationNeeded": false, "couponsPossible": false})",
                                 "orderType startingOrigin amount couponsToBeRedeemed currency", R"({"amount": 0.05})"),
        form<ZNLPaymentConfirmation>("$confirmation", "{}", "financialAccountId", R"({"financialAccountId": "CH93"})"),
        form<ZNLPaymentConfirmationWithAdditionalAuthentication>("$confirmation", "{}",
                                                                 "additionalAuthentication financialAccountId",
                                                                 R"({"additionalAuthentication": ["a", "b"]})"),
        form<ZNLConfirmPaymentConfirmationResponse>(
            "{}", R"({"isPartial": false})",
            "confirmedAmount confirmedAmountCurrency remainingAmount remainingAmountCurrency uuid",
            R"({"isPartial": true, "confirmedAmount": 12.5, "remainingAmount": 7.5})"),
        form<ZNLConfirmPaymentResponse>(R"({"paymentConfirmation": {}, "paymentDetails": $payment})", "{}", "", "{}"),
        form<ZNLCombinedPaymentUofResponse>(
            R"({"initiatePayment": $payment, "mandatoryUofRegistration": true, "uofRegistration": $offer})", "{}", "",
            "{}"),
        form<ZNLPaymentWithUofConfirmation>(R"({"paymentConfirmation": $confirmation})", "{}", "",
                                            R"({"uofRegistrationRequest": $registration})"),
        form<ZNLPaymentWithUofConfirmationAndAdditionalAuthentication>(
            R"({"paymentConfirmation": $confirmation})", "{}", "", R"({"uofRegistrationRequest": $registration})"),
        form<ZNLConfirmPaymentWithUofResponse>(R"({"paymentConfirmation": {}, "paymentDetails": $payment})", "{}", "",
                                               R"({"uofConnectionDetails": $connection})"),
        form<ZNLConfirmPaymentWithBnplRequest>(R"({"bnplProductCode": "P30", "paymentConfirmation": $confirmation})",
                                               "{}", "", "{}"),
        form<ZNLConfirmPaymentWithBnplResponse>(
            R"({"bnplProduct": {"code": "P30"}, "paymentConfirmation": {}, "paymentDetails": $payment})", "{}", "",
            "{}"),
        form<ZNLPaymentCancellationRequest>("{}", "{}", "failureReason orderUuid pairingUuid",
                                            R"({"failureReason": "app_manualCancelRestore"})"),
        form<ZNLCombinedPaymentWithUofCancellationRequest>(R"({"paymentOrderUuid": $uuid1})", "{}", "failureReason",
                                                           "{}"),
        form<ZNLCreatePairingRequest>(
            R"({"beaconUuid": $uuid1, "major": 12, "minor": 34})", R"({"lastBeaconSignal": 0})",
            "beaconSignalTimestamps beaconSignalValues challenge preConfirmation response trigger",
            R"({"beaconSignalValues": [-60], "preConfirmation": $confirmation})"),
        form<ZNLCreatePairingResponse>(
            R"({"pairingState": "CANCELLED", "pairingUuid": $uuid1})", "{}",
            "beaconUuid branchName merchantLogoUuid merchantLoyalties merchantName merchantUuid orderUuid terminalUuid",
            R"({"merchantLoyalties": []})"),
        form<ZNLMonitorPairingResponse>("{}", R"({"pollingInterval": 0})", "initiatePayment",
                                        R"({"initiatePayment": $payment})"),
        form<ZNLMerchantInformationResponse>(
            "{}", "{}", "branchName logoUuid merchantLoyalties merchantName merchantUuid", R"({"logoUuid": $uuid1})"),

        form<ZNLSmartbeaconInfo>(R"({"rssiThreshold": -65.5, "smartbeaconUuid": $uuid1})", "{}",
                                 "supportedPaymentMethod", R"({"supportedPaymentMethod": "OFFLINE"})"),
        form<ZNLSmartBeaconModule>("{}", "{}", "", R"({"smartbeaconInfoList": []})"),
        form<ZNLCampaigningResponse>("{}", "{}", "operationStatus campaignLink campaignLinkText message",
                                     R"({"operationStatus": "WARNING"})"),
        form<ZNLUrlData>(R"({"url": "https://shop.example"})", "{}",
                         "branchName merchantLogoUuid merchantName merchantUuid", "{}"),

        form<ZNLIosNotification>(
            R"({"aps": {}})", "{}", "",
            R"({"issuerNotificationData": {"type": "INFO"}, "schemeNotificationData": {"notificationType": "CUSTOM"}})"),
        form<ZNLIosAps>("{}", R"({"content-available": 0})", "alert category",
                        R"({"content-available": 1, "alert": {"title": "Hi"}})"),
        form<ZNLMessageContent>("{}", "{}", "", R"({"body": "b", "title": "t"})"),
        form<ZNLMessageButton>("{}", "{}", "", R"({"link": "l", "text": "t"})"),
        form<ZNLMessageHeader>("{}", "{}", "notificationUuid", R"({"notificationUuid": $uuid1})"),
        form<ZNLNotificationIssuerData>(R"({"type": "SYSTEM"})", "{}", "tag alert appLink buttonList",
                                        R"({"tag": "RESEND_EMAIL", "buttonList": []})"),
        form<ZNLNotificationSchemeData>(R"({"notificationType": "ADV_INFORMATION_MESSAGE"})", "{}",
                                        "errorKey messageHeader orderUuid pairingUuid paymentResponse",
                                        R"({"paymentResponse": {"status": "SUCCESSFUL"}})"),
    };
}

Dictionary object(std::string_view text) {
    // The text must expand to an object. The dictionary is copied into the return value while the
    // temporary that owns it still lives.
    return *expand(text).dictionary();
}

/// Whether all that was read is written again. A nested model adds its own defaults, which its own row checks.
bool isKeptIn(const Value& read, const Value& written) {
    // Anything but an object has to be equal as a whole, lists included. A list in a row can
    // therefore hold only elements that write exactly what they read; many rows use an empty list.
    if (!read.dictionary()) return read == written;
    // Only the keys that were read are looked up, so extra keys in `written` do no harm: {"a": 1}
    // is kept in {"a": 1, "b": null}, but not in {"a": 2}.
    return written.dictionary() && std::ranges::all_of(*read.dictionary(), [&](const auto& member) {
               return isKeptIn(member.second, written[member.first]);
           });
}

// Feeds each model twice, once with the required keys alone and once with every other key present
// as null. Both must give the same output, which shows that null and absent mean the same for a
// key that is not required.
TEST(WireForm, AbsentFieldsAreDefaultedNullOrLeftOut) {
    for (const Form& form : forms()) {
        SCOPED_TRACE(form.name);
        // Becomes all that may be written besides the required keys: the defaults with their
        // values and the listed keys as null.
        Dictionary expected = object(form.defaults);
        for (const std::string_view key : split(form.nulls, " ")) {
            // Splitting an empty list can yield an empty piece, which must not become a key with
            // an empty name.
            if (!key.empty()) expected.set(key, nullptr);
        }
        const Dictionary required = object(form.required);
        // Only the keys matter here, as the values are overwritten with null below. The optional
        // text is needed for the keys that are left out when absent, since neither of the other
        // two texts names them.
        Dictionary withNulls = object(with(form.defaults, form.optional));
        withNulls.merge(expected);
        // The loop runs over a copy because its body changes the dictionary.
        for (const auto& [key, value] : Dictionary(withNulls)) {
            withNulls.set(key, nullptr);
        }
        // The required values go in after the loop has set the nulls. The other way round they
        // would be null too, and decoding would fail.
        withNulls.merge(required);

        for (const Dictionary& input : {required, withNulls}) {
            Dictionary written = *valueOf(form.readAndWrite(input)).dictionary();
            EXPECT_TRUE(isKeptIn(required, written)) << writeJson(written);
            // A required object can be written with more keys than it was read with, as nested
            // models add their defaults, so required keys are only checked with isKeptIn. They are
            // taken out here so that the rest can be compared exactly.
            for (const auto& [key, value] : required) {
                written.erase(key);
            }
            // Equality also catches a key too many: a messageValidDate written as null would fail
            // here.
            EXPECT_EQ(written, expected);
        }
    }
}

// Sends required and optional values together and expects each of them back, while a key that no
// model has must neither fail the decoding nor turn up in the output.
TEST(WireForm, OptionalValuesAreKeptAndUnknownKeysIgnored) {
    for (const Form& form : forms()) {
        const std::string full = with(form.required, form.optional);
        const Value written = valueOf(form.readAndWrite(json(with(full, R"({"unheardOf": [1]})"))));
        EXPECT_TRUE(isKeptIn(json(full), written)) << form.name << writeJson(written);
        EXPECT_FALSE(written.dictionary()->contains("unheardOf")) << form.name;
    }
}

TEST(WireForm, AMissingOrNullRequiredKeyFails) {
    for (const Form& form : forms()) {
        // Rows whose required text is {} have nothing to check here. Elsewhere each key is spoilt
        // alone, first as null and then by removal, with the others intact, so a failure can only
        // come from that key.
        for (const auto& [key, value] : object(form.required)) {
            Dictionary input = object(form.required);
            input.set(key, nullptr);
            EXPECT_FALSE(form.readAndWrite(input)) << form.name << " " << key;
            input.erase(key);
            EXPECT_FALSE(form.readAndWrite(input)) << form.name << " " << key;
        }
    }
}

TEST(WireForm, AHostileValueInAnyFieldFailsTheWholeAnswer) {
    for (const Form& form : forms()) {
        // Writing a model read from its required keys yields those keys, the defaults and the
        // nulls. Together with the optional text below, that names every key in the row.
        const Dictionary valid = *valueOf(form.readAndWrite(expand(form.required))).dictionary();
        for (const auto& [key, value] : object(with(writeJson(valid), form.optional))) {
            // 1e300 is a valid double but far outside any 64-bit integer, -9.3e18 lies just below
            // the smallest one (about -9.22e18), and [[]] is a list with a list in it. None may be
            // cut down to fit, replaced by a default or ignored, not even in an optional field.
            for (const std::string_view hostile : {"1e300", "-9.3e18", "[[]]"}) {
                // Each round starts from a fresh copy, so exactly one field is bad at a time.
                Dictionary input = valid;
                input.set(key, json(hostile));
                EXPECT_FALSE(form.readAndWrite(input)) << form.name << " " << key << " " << hostile;
            }
        }
    }
}

TEST(WireForm, AmountsAreRoundedToTwoPlaces) {
    const auto payment =
        decoded<ZNLPaymentInformationResponse>(with("$payment", R"({"amount": 0.125, "availableAmount": 1.005})"));
    // 0.125 lies exactly between two results and goes to 0.12, where rounding half up would give
    // 0.13. Below, -65.456 goes to the nearer -65.46. The rounding happens on decoding, so the
    // fields already hold the short value.
    EXPECT_EQ(payment.amount, decimal("0.12"));
    EXPECT_EQ(payment.availableAmount, decimal("1"));
    EXPECT_EQ(decoded<ZNLSmartbeaconInfo>(R"({"rssiThreshold": -65.456, "smartbeaconUuid": $uuid1})").rssiThreshold,
              decimal("-65.46"));
}

TEST(WireForm, AnUnknownEnumerationTextDeepInsideFailsTheWholeAnswer) {
    // The first program in the list is good and only the second is bad, so the check must reach
    // beyond the first element. The wire name is BARCODE; names are compared with their case.
    const std::string programs =
        R"({"merchantLoyalties": [$program, )" + with("$program", R"({"programType": "barcode"})") + "]}";
    // `decode` gets plain JSON here. That works because `with` has already replaced the words,
    // including the $program inside `programs`.
    const Error error =
        errorOf(decode<ZNLMonitorPairingResponse>(R"({"initiatePayment": )" + with("$payment", programs) + "}"));

    EXPECT_EQ(error.domain(), "EnumDecodingErrorDomain");
    // The innermost error arrives unchanged through payment and pairing response, and it names the
    // text and the enumeration.
    EXPECT_EQ(error.localizedDescription(), "Unsupported case: barcode for ZNLLoyaltyProgramType");
}

TEST(WireForm, NoDataIsAnErrorThatNamesTheModel) {
    // Having no data at all is reported as an error of its own, whose text takes the model's name
    // from the type argument.
    const Error error = errorOf(fromData<ZNLIosNotification>(std::nullopt));
    EXPECT_EQ(error.code(), 5);
    EXPECT_EQ(error.localizedDescription(), "Unable to instantiate ZNLIosNotification with nil data");
}

TEST(WireForm, ACouponDropsADateThatItCannotRead) {
    // The text is a point in time, not a plain date. Such a text empties the field and the coupon
    // survives, unlike an unknown enumeration name. A value that is not text, such as 1e300, still
    // fails the whole coupon, as the test of hostile values shows.
    const auto coupon =
        decoded<ZNLCouponDataFromSAS>(with("$coupon", R"({"messageValidDate": "2026-05-31T23:59:59Z"})"));
    EXPECT_FALSE(coupon.messageValidDate);
    // A date that was dropped is left out of the output, not written as null.
    EXPECT_FALSE(json(coupon.toJSONString()).dictionary()->contains("messageValidDate"));
    EXPECT_EQ(json(coupon.toJSONString())["messageType"], "coupon_merchant");
}

/// Checks that the raw values run from `first` to `last` in the byte order of the wire names.
template <WireEnum Enum>
void expectSorted(std::int64_t first, std::int64_t last) {
    // The value Enum{} only selects the table for the type. The table's first name then serves to
    // tell the enumerations apart in failure messages.
    const auto& cases = wireNames(Enum{}).cases();
    SCOPED_TRACE(cases.front().name);
    EXPECT_TRUE(std::ranges::is_sorted(cases, {}, &WireNames::Case::name));
    // With the loop below, this leaves no gaps: from 1 to 80 there must be 80 cases, from 0 to 4
    // there must be five. A failure leaves this helper only, and the calling test goes on with the
    // next enumeration.
    ASSERT_EQ(std::ssize(cases), last - first + 1);
    for (std::int64_t rawValue = first; const auto& entry : cases) {
        EXPECT_EQ(entry.rawValue, rawValue++);
    }
    // Zero is valid even where the names start at 1; it is then the empty case, which is not in
    // the table. The value after the last must be refused.
    EXPECT_TRUE(fromRawValue<Enum>(0));
    EXPECT_FALSE(fromRawValue<Enum>(last + 1));

    // Each name and its near misses are found exactly as a walk through the table finds them. No case is named "",
    // so its error gives the end of every other: " for " and the type.
    const std::string unsupported = "Unsupported case: ";
    const std::string forType = errorOf(fromString<Enum>("")).localizedDescription().substr(unsupported.size());
    for (const auto& entry : cases) {
        const std::string name(entry.name);
        std::string otherCase = name;
        // Flipping this bit changes the case of an ASCII letter, so CAT3A becomes CAT3a. A digit
        // or underscore turns into some other character, which is a near miss as well.
        otherCase.back() = static_cast<char>(otherCase.back() ^ 0x20);
        // A shortened or changed name could happen to be another case, so a linear search decides
        // what to expect.
        for (const std::string& text : {name, name.substr(0, name.size() - 1), otherCase, name + "_", " " + name}) {
            const auto found = std::ranges::find(cases, std::string_view(text), &WireNames::Case::name);
            const auto rawValue = fromString<Enum>(text);
            if (found == cases.end()) {
                // The whole error is compared, so its text must quote the input exactly, with a
                // leading space or trailing underscore if it has one.
                EXPECT_EQ(errorOf(rawValue),
                          Error::described(enumDecodingErrorDomain, 0, unsupported + text + forType));
            } else {
                EXPECT_EQ(std::to_underlying(valueOf(rawValue)), found->rawValue) << text;
            }
        }
    }
}

template <WireEnum Enum>
int rawValueOf(std::string_view name) {
    return std::to_underlying(valueOf(fromString<Enum>(name)));
}

TEST(Enumerations, KeepTheRawValuesThatAreStored) {
    // Because values follow the byte order of the names without gaps, a name added in the middle
    // would move each later one up by one. The fixed bounds make such a change fail here, before
    // values stored earlier take on another meaning.
    expectSorted<ZNLOrderState>(1, 80);
    expectSorted<ZNLOrderType>(1, 30);
    expectSorted<ZNLTransactionSide>(1, 3);
    expectSorted<ZNLOrderDocType>(0, 4);
    expectSorted<ZNLDocContentType>(0, 8);
    expectSorted<ZNLUofTransactionType>(1, 5);
    expectSorted<ZNLContentReferenceSourceType>(0, 2);
    expectSorted<ZNLLoyaltyProgramTitleTheme>(0, 1);
    expectSorted<ZNLClientCategory>(1, 5);
    expectSorted<ZNLSASMessageType>(1, 16);
    expectSorted<ZNLNotificationType>(0, 25);
    expectSorted<ZNLPaymentCancellationFailureReason>(1, 9);

    EXPECT_EQ(rawValueOf<ZNLOrderState>("P2P_AWAITING_DORMANT_RECEIVER"), 37);
    // These values do not follow the byte order of the names: KIOSKBOX sorts before NONE but has
    // the higher value. They are checked one by one, as expectSorted would refuse them.
    EXPECT_EQ(rawValueOf<ZNLVoucherType>("NONE"), 1);
    EXPECT_EQ(rawValueOf<ZNLVoucherType>("KIOSKBOX"), 2);
    EXPECT_EQ(rawValueOf<ZNLLoyaltyCredentialType>("NONE"), 2);
    EXPECT_EQ(rawValueOf<ZNLStartingOrigin>("USER_INPUT"), 7);
    EXPECT_EQ(paymentSourceFromRawValue(1), ZNLPaymentSource::beaconPairing);
    EXPECT_FALSE(paymentSourceFromRawValue(2));
}

TEST(Enumerations, SpellCancellationAsTheBackendDoes) {
    // The wire uses both spellings, one for each of these enumerations, and each refuses the
    // other's. Making them uniform would stop one of them from decoding.
    EXPECT_EQ(rawValueOf<ZNLPairingState>("CANCELLED"), 0);
    EXPECT_EQ(rawValueOf<ZNLPaymentInformationResponseState>("CANCELED"), 0);
    EXPECT_FALSE(fromString<ZNLPairingState>("CANCELED"));
    EXPECT_FALSE(fromString<ZNLPaymentInformationResponseState>("CANCELLED"));
}

TEST(Enumerations, TheEmptyCaseHasNoWireName) {
    // The empty case exists only in code, with raw value 0. It gives no text to write, and an
    // empty text does not lead back to it.
    EXPECT_FALSE(toString(ZNLOrderState::none));
    EXPECT_FALSE(fromString<ZNLOrderState>(""));
    EXPECT_EQ(debugDescription(ZNLOrderState::none), "nil");
}

/// Encoded on its own, outside a model, an enumeration is its raw value, and it reads back from it alone.
template <WireEnum Enum>
void expectRawValueOnItsOwn(Enum value, std::string_view rawValue) {
    SCOPED_TRACE(rawValue);
    EXPECT_EQ(encode(value), rawValue);
    EXPECT_EQ(valueOf(decode<Enum>(rawValue)), value);
    // The value's wire name as a JSON string is refused here, although inside a model that name is
    // what is read and written.
    EXPECT_FALSE(decode<Enum>(writeJson(Value(toString(value)))));
}

TEST(Enumerations, OnTheirOwnAreTheirRawValues) {
    expectRawValueOnItsOwn(ZNLOSType::iOS, "1");
    expectRawValueOnItsOwn(ZNLOSType::android, "0");
    expectRawValueOnItsOwn(ZNLClientUpdateType::updateRequired, "3");
    expectRawValueOnItsOwn(ZNLAppLinkType::uofRegistration, "1");
    expectRawValueOnItsOwn(ZNLAppLinkResult::success, "1");
    expectRawValueOnItsOwn(ZNLOrderDocType::p2pPicture, "4");
    expectRawValueOnItsOwn(ZNLDocContentType::csvText, "0");
    expectRawValueOnItsOwn(ZNLOrderState::p2pAwaitingDormantReceiver, "37");
    expectRawValueOnItsOwn(ZNLP2PAction::giftUnboxed, "2");
    expectRawValueOnItsOwn(ZNLSASMessageStatusAction::activateMarketplace, "2");
    expectRawValueOnItsOwn(ZNLSASMessagePlayoutScreen::wallet, "10");
    expectRawValueOnItsOwn(ZNLDateValuePlaceholderDateStyle::short_, "4");
    expectRawValueOnItsOwn(ZNLDateValuePlaceholderTimeStyle::medium, "1");
    expectRawValueOnItsOwn(ZNLNumberValuePlaceholderStyle::percent, "4");
    expectRawValueOnItsOwn(ZNLZenopIdSource::selfDeclared, "1");
    // So is each of a list of them.
    const std::vector states{ZNLOrderState::paired, ZNLOrderState::none, ZNLOrderState::waitingMerchantUpdate};
    EXPECT_EQ(encode(states), "[46,0,80]");
    EXPECT_EQ(valueOf(decode<std::vector<ZNLOrderState>>("[46,0,80]")), states);
    EXPECT_FALSE(decode<std::vector<ZNLOrderState>>(R"(["PAIRED"])"));
    // The last order state is 80, so 81 is just out of range; one bad element fails the whole
    // list.
    EXPECT_FALSE(decode<std::vector<ZNLOrderState>>("[81]"));
    EXPECT_FALSE(decode<ZNLSASMessagePlayoutScreen>("11"));

    // Without a name, an enumeration whose first case is a value of its own gives none.
    EXPECT_EQ(valueOf(fromString<ZNLSASMessagePlayoutScreen>(std::optional<std::string>())),
              ZNLSASMessagePlayoutScreen::none);
    // For this enumeration a missing name is an error instead, and the text shows nil in place of
    // the name.
    EXPECT_EQ(errorOf(fromString<ZNLOSType>(std::optional<std::string>())),
              Error::described(enumDecodingErrorDomain, 0, "Unsupported case: nil for ZNLOSType"));
    EXPECT_FALSE(fromString<ZNLOrderDocType>(std::optional<std::string>()));
}

TEST(Push, OnlyTheFourPaymentKindsAreAboutAnOrder) {
    std::vector<std::string_view> orderKinds;
    // Walks every kind in the table, so a kind added later is tested too and fails the comparison
    // below if it counts as an order.
    for (const auto& kind : wireNames(ZNLNotificationType{}).cases()) {
        // The smallest payload that decodes: aps may be empty but must be there, and the scheme
        // data needs its kind.
        const Dictionary payload{{"aps", Dictionary()},
                                 {"schemeNotificationData", Dictionary{{"notificationType", kind.name}}}};
        if (valueOf(decodeValue<ZNLIosNotification>(payload)).isOrderNotification()) orderKinds.push_back(kind.name);
    }
    // The list is in the order of the table, which is the byte order of the names.
    EXPECT_EQ(orderKinds, (std::vector<std::string_view>{"PAY_OFFLINE_SUCCESS", "PAY_ONLINE_CANCEL",
                                                         "PAY_ONLINE_CREDIT", "PAY_ONLINE_REVERSAL"}));
    // Without scheme data there is no kind to look at, and the answer is no.
    EXPECT_FALSE(decoded<ZNLIosNotification>(R"({"aps": {}})").isOrderNotification());
}

TEST(UofConnections, AreGroupedByStateInTheirOrder) {
    using Response = ZNLUofConnectionResponse;
    using enum ZNLUofConnectionState;
    std::vector<Response> all;
    // The states are mixed on purpose, so that the results below show both the selection and the
    // kept order.
    for (const auto state : {ACTIVE, EXPIRED, PROCESSING, CANCELLED}) {
        all.push_back(Response::connection(decoded<Response>("$connection"), state));
    }
    const auto statesOf = [](const Response::Connections& connections) {
        std::vector<ZNLUofConnectionState> states;
        std::ranges::transform(connections.value(), std::back_inserter(states), &Response::connectionState);
        return states;
    };

    // A connection in PROCESSING counts as active and also forms a group of its own, so the groups
    // overlap.
    EXPECT_EQ(statesOf(Response::activeConnections(all)), (std::vector{ACTIVE, PROCESSING}));
    EXPECT_EQ(statesOf(Response::passiveConnections(all)), (std::vector{EXPIRED, CANCELLED}));
    EXPECT_EQ(statesOf(Response::processingConnections(all)), std::vector{PROCESSING});
    // No list gives no group, which differs from an empty one.
    EXPECT_FALSE(Response::activeConnections(std::nullopt));
}

TEST(LoyaltyProgram, DerivesItsAssetPathsAndIssuerData) {
    const auto bare = decoded<ZNLMerchantLoyaltyResponse>("$program");
    // The paths are built from the logo's uuid, so without a logo there is none. The issuer data,
    // in contrast, keeps its key and gives 0 for a missing category.
    EXPECT_FALSE(bare.loyaltyProgramIconPath());
    EXPECT_EQ(bare.issuerData(), (Dictionary{{"loyaltyMinCategory", 0}}));

    const auto program = decoded<ZNLMerchantLoyaltyResponse>(
        with("$program", R"({"programLogoUuid": $uuid2, "loyaltyMinCategory": "CAT3B"})"));
    // The three paths differ only in the format that follows this common part.
    const std::string file = "/smartphone/file/v5/files/" + std::string(secondUuid) + "/content?format=";
    EXPECT_EQ(program.loyaltyProgramBannerPath(), file + "BANNER&resolution=SCALE_FACTOR_2X");
    EXPECT_EQ(program.loyaltyProgramIconPath(), file + "ICON&resolution=SCALE_FACTOR_2X");
    EXPECT_EQ(program.loyaltyProgramLogoPath(), file + "LOGO&resolution=SCALE_FACTOR_2X");
    // The category is given as its raw value, not its wire name: CAT3B is 4 in the range from 1 to
    // 5.
    EXPECT_EQ(program.issuerData(), (Dictionary{{"loyaltyMinCategory", 4}}));
}

}  // namespace
}  // namespace zenop
