/*
 * Pins down the JSON form of the P2P requests and answers, along with the action names and the
 * attachment built from a picture or a reference. Encoded values are compared as text with
 * literals that have gone through the same JSON writer, so key order counts but the literals'
 * layout does not. Decoding is tested from the other side, mostly with bodies that must be
 * refused.
 */
#include <gmock/gmock.h>

#include <Platform/Core/Json/Coding.h>
#include <Tests/Support/TestSupport.h>
#include <ZenopLib/Commons/Coding/DataInitializable.h>
#include <ZenopLib/Modules/P2PModule/ZNLP2PDefaultService.h>

namespace tests {
namespace {

using namespace zenop;

const std::string orderId = "0a0a0a0a-0000-4000-8000-00000000000a";

// Parsing and writing the literal again removes its line breaks and indentation, so it can be
// compared with encode() character by character.
std::string written(std::string_view json) {
    return writeJson(tests::json(json));
}

// Gives the error, or nothing when the text decodes. EXPECT_TRUE on the result therefore means
// that decoding failed.
template <class T>
std::optional<Error> decodingFailure(std::string_view json) {
    const auto result = decode<T>(json);
    if (result) return std::nullopt;
    return result.error();
}

TEST(P2PModelTest, AbsentValuesAreNullInSomeBodiesAndLeftOutOfOthers) {
    const ZNLCurrencyAmount five{decimal("5"), "CHF"};
    // A send request writes its absent values as null, so the backend sees every key. The accept
    // request below leaves out its absent message and sender instead, and a changed default in
    // either type shows up here.
    EXPECT_EQ(encode(ZNLP2PSendMoneyRequest{.amount = five, .orderUuid = uuid(orderId)}),
              written(R"({"amount": {"amount": 5, "currency": "CHF"}, "certificateFingerprint": "",
                          "moneyReceiverMobileNumber": "", "orderUuid": "0a0a0a0a-0000-4000-8000-00000000000a",
                          "reservationDate": "", "sendMoneyEvenIfCustomerUnknown": false, "signature": "",
                          "financialAccountId": null, "message": null, "moneyReceiver": null, "moneySender": null,
                          "p2pAttachment": null})"));
    EXPECT_EQ(encode(ZNLP2PAcceptRequestMoneyRequest{"ab12", "2026-01-15T12:00:00", "c2ln"}),
              written(R"({"certificateFingerprint": "ab12", "reservationDate": "2026-01-15T12:00:00",
                          "signature": "c2ln"})"));
    // Both habits meet in one body: the group's own absent values are written as null, while the
    // participant inside p2pRequests shows only the amount it was given.
    EXPECT_EQ(encode(ZNLP2PGroupRequestMoneyRequest{
                  .groupUuid = uuid(orderId), .initiatorAmount = five, .p2pRequests = {{.requestedAmount = five}}}),
              written(R"({"groupUuid": "0a0a0a0a-0000-4000-8000-00000000000a",
                          "initiatorAmount": {"amount": 5, "currency": "CHF"},
                          "p2pRequests": [{"requestedAmount": {"amount": 5, "currency": "CHF"}}],
                          "initiator": null, "message": null, "p2pAttachment": null})"));
    EXPECT_EQ(encode(ZNLP2PUpdateStatusRequest{ZNLP2PAction::remind, std::nullopt}),
              written(R"({"state": "REMIND", "message": null})"));
    // An untouched content type is written as CSV_TEXT, so whoever builds an attachment by hand
    // must set it. The absent content reference is left out, unlike the two absent times.
    EXPECT_EQ(encode(ZNLP2PAttachment{.content = {.docType = ZNLOrderDocType::p2pPicture}}),
              written(R"({"content": {"id": 0, "contentType": "CSV_TEXT", "data": "", "docName": "",
                          "docType": "P2P_PICTURE", "ctlCreTs": null, "ctlModTs": null}})"));
}

TEST(P2PModelTest, AnswersDecodeStrictly) {
    const auto send = valueOf(decode<ZNLP2PSendMoneyResponse>(
        R"({"orderState": "SUCCESSFUL", "orderUuid": "0A0A0A0A-0000-4000-8000-00000000000A",
            "customerIsUnknownSendSMS": null})"));
    // A null flag in this answer counts as false, and it is written back as a plain false. The
    // UUID likewise comes in in upper case and goes out in lower case.
    EXPECT_FALSE(send.customerIsUnknownSendSMS);
    EXPECT_EQ(encode(send), written(R"({"customerIsUnknownSendSMS": false, "orderState": "SUCCESSFUL",
                                        "orderUuid": "0a0a0a0a-0000-4000-8000-00000000000a"})"));
    EXPECT_TRUE(valueOf(decode<ZNLP2PGroupRequestMoneyResponse>(
                            R"({"groupUuid": "0a0a0a0a-0000-4000-8000-00000000000a", "p2pResponses": []})"))
                    .p2pResponses.empty());
    const auto request = valueOf(decode<ZNLP2PRequestMoneyRequest>(
        R"({"orderUuid": "0a0a0a0a-0000-4000-8000-00000000000a", "requestMoneyEvenIfCustomerUnknown": true,
            "requestedAmount": {"amount": 2.125, "currency": "EUR"}, "message": null})"));
    // Amounts are cut to two decimals, and the tie in 2.125 goes to 2.12 rather than 2.13.
    EXPECT_EQ(request.requestedAmount.amount, decimal("2.12"));
    EXPECT_FALSE(request.message);

    const std::string uuidText = R"("orderUuid": "0a0a0a0a-0000-4000-8000-00000000000a")";
    // The bodies from here on must each be refused. State and action names are compared with their
    // case, so "successful" and "remind" fail, as does the unknown state PAID. The others lack a
    // required key: the order UUID, the receiver's number, the flag of an entry in a group, a
    // first name or the last of the settings.
    EXPECT_TRUE(decodingFailure<ZNLP2PSendMoneyResponse>(R"({"orderState": "successful", )" + uuidText + "}"));
    EXPECT_TRUE(decodingFailure<ZNLP2PAcceptRequestMoneyResponse>(R"({"orderState": "PAID", )" + uuidText + "}"));
    EXPECT_TRUE(decodingFailure<ZNLP2PAcceptRequestMoneyResponse>(R"({"orderState": "P2P_AUTHORIZED"})"));
    EXPECT_TRUE(decodingFailure<ZNLP2PRequestMoneyResponse>(
        R"({"customerIsUnknownSendSMS": false, "orderState": "P2P_WAITING_CONFIRMATION", )" + uuidText + "}"));
    EXPECT_TRUE(decodingFailure<ZNLP2PGroupRequestMoneyResponse>(
        R"({"groupUuid": "0a0a0a0a-0000-4000-8000-00000000000a", "p2pResponses": [{"orderState": "SUCCESSFUL",
            "orderUuid": "0a0a0a0a-0000-4000-8000-00000000000a", "receiverMobileNumber": "1"}]})"));
    EXPECT_TRUE(decodingFailure<ZNLP2PUpdateStatusRequest>(R"({"state": "remind"})"));
    EXPECT_TRUE(decodingFailure<ZNLName>(R"({"lastName": "Meier"})"));
    EXPECT_TRUE(decodingFailure<ZNLP2PSettingsResponse>(
        R"({"hasDefaultReceivingAccount": true, "isDefaultReceivingAccount": true, "isP2PEnabled": true})"));

    // Absent data is an error of its own, which names the type that was asked for, and is not
    // treated as unreadable JSON.
    const Error nilData = errorOf(fromData<ZNLP2PSendMoneyRequest>(std::nullopt));
    EXPECT_EQ(nilData.code(), 5);
    EXPECT_EQ(nilData.localizedDescription(), "Unable to instantiate ZNLP2PSendMoneyRequest with nil data");
}

TEST(P2PModelTest, ActionsAndInfos) {
    EXPECT_EQ(fromRawValue<ZNLP2PAction>(5), std::nullopt);
    EXPECT_EQ(valueOf(fromString<ZNLP2PAction>("GIFT_UNBOXED")), ZNLP2PAction::giftUnboxed);
    const Error error = errorOf(fromString<ZNLP2PAction>("withdraw"));
    EXPECT_EQ(error.domain(), enumDecodingErrorDomain);
    EXPECT_EQ(error.localizedDescription(), "Unsupported case: withdraw for ZNLP2PAction");

    const ZNLP2PInfo known{uuid(orderId), ZNLOrderState::successful, false};
    const ZNLP2PInfo unknown{uuid(orderId), ZNLOrderState::successful, true};
    EXPECT_NE(known, unknown);
    // The hash leaves out the flag that equality compares. That is allowed, since equal values
    // still have equal hashes; these two unequal infos merely collide.
    EXPECT_EQ(std::hash<ZNLP2PInfo>()(known), std::hash<ZNLP2PInfo>()(unknown));
}

TEST(P2PModelTest, AnAttachmentIsThePictureOrElseTheReferencesBytes) {
    struct Case {
        std::optional<ProcessedImage> image;
        std::optional<P2PContentReference> reference;
        std::string content;
        std::string contentReference;
    };
    // A picture wins over the reference's bytes, as the last case shows: "JPG" is sent as SlBH and
    // "unused" nowhere, yet the reference itself still travels. Without a picture the content is
    // declared a JPEG whatever the reference is, with empty data if it has no bytes. Without a
    // reference the contentReference key is missing altogether.
    const std::vector<Case> cases{
        {ProcessedImage(toBytes("GIF"), ProcessedImageType::gif), std::nullopt,
         R"("contentType": "GIF", "data": "R0lG", "docName": "p2p.gif")", ""},
        {std::nullopt, P2PContentReference{"gif-1", ZNLContentReferenceSourceType::tenorGifId},
         R"("contentType": "JPEG", "data": "", "docName": "p2p.jpg")",
         R"(, "contentReference": {"reference": "gif-1", "source": "TENOR_GIF_ID"})"},
        {std::nullopt, P2PContentReference{"x", ZNLContentReferenceSourceType::none, toBytes("JPG")},
         R"("contentType": "JPEG", "data": "SlBH", "docName": "p2p.jpg")",
         R"(, "contentReference": {"reference": "x", "source": "NONE"})"},
        {ProcessedImage(toBytes("JPG"), ProcessedImageType::jpeg),
         P2PContentReference{"x", ZNLContentReferenceSourceType::none, toBytes("unused")},
         R"("contentType": "JPEG", "data": "SlBH", "docName": "p2p.jpg")",
         R"(, "contentReference": {"reference": "x", "source": "NONE"})"},
    };
    for (const Case& each : cases) {
        EXPECT_EQ(encode(ZNLP2PDefaultService::makeP2PAttachment(each.image, each.reference)),
                  written(R"({"content": {"id": 0, )" + each.content +
                          R"(, "docType": "P2P_PICTURE", "ctlCreTs": null, "ctlModTs": null})" + each.contentReference +
                          "}"));
    }
}

}  // namespace
}  // namespace tests
