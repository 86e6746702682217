/*
 * Drives the P2P service from the call to the request on the wire and back to the reported
 * outcome. Calls that move money are signed by a device signer, and the tests check that signature
 * against the text it should cover. A gift without a picture first makes the service fetch a
 * placeholder, so such a send takes two requests, of which the second depends on the first. The
 * clock is moved by hand, which fixes the signed timestamps and lets the tests step exactly up to
 * the limits for duplicates and timeouts.
 */
#include <cmath>

#include <gmock/gmock.h>

#include <Platform/Core/Environment/Application.h>
#include <Platform/Core/Json/Coding.h>
#include <Platform/Core/Logging/LogHub.h>
#include <Platform/Core/Text/Format.h>
#include <Platform/Imaging/Image.h>
#include <Tests/Support/Backend/BackendFixture.h>
#include <Tests/Support/Security/SecuritySupport.h>
#include <ZenopLib/Modules/AttachmentModule/ZNLAttachmentDefaultService.h>
#include <ZenopLib/Modules/P2PModule/ZNLP2PDefaultService.h>

namespace tests {
namespace {

using namespace zenop;

const std::string orderId = "0a0a0a0a-0000-4000-8000-00000000000a";
const std::string groupId = "9b9b9b9b-0000-4000-8000-00000000009b";
const std::string sendRoute = "POST /smartphone/service/v22/orders/p2p/send";
const std::string statusRoute = "PUT /smartphone/service/v22/orders/" + orderId + "/p2p/status";
const std::string settingsPath = "/smartphone/service/v22/p2p/p2pSettings";
// The since key belongs to none of the settings that are checked, so reading this text also shows
// that an unknown key does no harm.
const std::string settingsJson =
    R"({"hasDefaultReceivingAccount": true, "isDefaultReceivingAccount": false, "isP2PEnabled": true,
        "otherAccountsRegistered": false, "since": 2019})";

/// Upper case, which the service must not send as it is.
Uuid order() {
    return uuid("0A0A0A0A-0000-4000-8000-00000000000A");
}

Amount chf(std::string_view value) {
    return {decimal(value), Currency::chf()};
}

/// The JSON text as the library writes it, keys in the given order.
std::string written(std::string_view json) {
    return writeJson(tests::json(json));
}

// Builds the answer to a P2P order call. The extra text is placed directly after the opening
// brace, so it has to end with a comma when it is given. The UUID is in upper case, as a backend
// may write it, and must still equal the order that was sent.
Answer orderAnswer(std::string_view state, std::string_view extra = "") {
    return Answer::json(fmt::format(R"({{{}"orderState": "{}", "orderUuid": "{}"}})", extra, state,
                                    "0A0A0A0A-0000-4000-8000-00000000000A"));
}

/// The text that a withdrawal of that amount signs at the manual clock's start.
std::string signedText(std::string_view amount) {
    // The signature covers this text byte for byte, so the order of the tags, the lower case UUID
    // and the two decimals of the amount all matter: an amount of 7.5 has to be passed here as
    // 7.50.
    return fmt::format(
        "<Amount>{}</Amount><Currency>CHF</Currency><Operation>WITHDRAW</Operation>"
        "<AuthorizationTimestamp>2026-01-15T12:00:00</AuthorizationTimestamp>"
        "<OrderUuid>{}</OrderUuid>",
        amount, orderId);
}

class P2PTest : public BackendTest {
protected:
    /// The signature of a received body, once it has been checked against `text`.
    std::string verifiedSignature(const ReceivedRequest& request, std::string_view text) {
        // The signature is checked with the signer's certificate instead of being compared with a
        // fixed value. Callers then put the returned text into the body they expect, so that
        // comparison says nothing about the signature itself; this check is what does.
        const std::string signature = request.json()["signature"].text().value_or("");
        const auto bytes = decodeBase64(signature);
        EXPECT_TRUE(bytes && isSignedBy(signer->getCertificate(), *bytes, asBytes(text))) << text;
        return signature;
    }

    // Sends 12.50 francs with the same people, account and message each time, so that a test names
    // only what it is about. The outcome is returned without waiting, which lets a test move the
    // clock or drop the service while the call is still running.
    Awaited<Result<ZNLP2PInfo>> send(std::optional<P2PContentReference> reference = std::nullopt,
                                     std::optional<ProcessedImage> image = std::nullopt, bool evenIfUnknown = false) {
        const Awaited<Result<ZNLP2PInfo>> outcome;
        service->sendMoney(signer, order(), "+41790000001", ZNLName{"Ana", "Meier"}, ZNLName{"Ben", std::nullopt},
                           "account-7", chf("12.50"), "Lunch", std::move(image), std::move(reference), evenIfUnknown,
                           outcome);
        return outcome;
    }

    const std::shared_ptr<ZNLSigner> signer = makeDeviceSigners().signer;
    const std::shared_ptr<ZNLP2PWebService> webService = std::make_shared<ZNLP2PWebService>(transport);
    const std::shared_ptr<ZNLAttachmentDefaultService> attachments =
        std::make_shared<ZNLAttachmentDefaultService>(transport);
    // Declared last because it is built from the two services above. It is the one member that is
    // not const, as a test lets go of it in the middle of a call, while webService stays at hand
    // for what the P2P service does not expose.
    std::shared_ptr<ZNLP2PDefaultService> service = ZNLP2PDefaultService::create(webService, attachments);
};

TEST_F(P2PTest, SendingSignsAWithdrawalAndPostsTheWholeBody) {
    const Exchange call = backend.expect(sendRoute, orderAnswer("SUCCESSFUL"));
    const auto outcome = send();
    EXPECT_EQ(valueOf(outcome.get()), (ZNLP2PInfo{order(), ZNLOrderState::successful, false}));

    const ReceivedRequest& request = call.request();
    EXPECT_EQ(request.headers["Accept"], "application/json");
    EXPECT_EQ(request.headers["Content-Type"], "application/json");
    // The whole body is compared, so an added, missing or reordered key fails. Ben has no last
    // name and his object leaves the key out, whereas the missing attachment is written as null.
    EXPECT_EQ(request.body,
              written(fmt::format(
                  R"({{"amount": {{"amount": 12.50, "currency": "CHF"}},
                                     "certificateFingerprint": "{}", "moneyReceiverMobileNumber": "+41790000001",
                                     "orderUuid": "{}", "reservationDate": "2026-01-15T12:00:00",
                                     "sendMoneyEvenIfCustomerUnknown": false, "signature": "{}",
                                     "financialAccountId": "account-7", "message": "Lunch",
                                     "moneyReceiver": {{"firstName": "Ana", "lastName": "Meier"}},
                                     "moneySender": {{"firstName": "Ben"}}, "p2pAttachment": null}})",
                  signer->getCertificateFingerprint(), orderId, verifiedSignature(request, signedText("12.50")))));
}

TEST_F(P2PTest, AnUnknownReceiverIsAnErrorUnlessTheMoneyWasToGoAnyway) {
    // The backend accepts the order in both halves and flags the receiver as unknown. What differs
    // is the caller's last argument: with false the flag turns the answer into error 802, with
    // true the same answer is a success that carries the flag on.
    backend.expect(sendRoute,
                   orderAnswer("P2P_AWAITING_REGISTRATION_RECEIVER", R"("customerIsUnknownSendSMS": true,)"));
    const Error refused = errorOf(send().get());
    EXPECT_EQ(refused.code(), 802);
    EXPECT_EQ(refused.domain(), ZNLErrorDomain);

    backend.expect(sendRoute,
                   orderAnswer("P2P_AWAITING_REGISTRATION_RECEIVER", R"("customerIsUnknownSendSMS": true,)"));
    EXPECT_EQ(valueOf(send(std::nullopt, std::nullopt, true).get()),
              (ZNLP2PInfo{order(), ZNLOrderState::p2pAwaitingRegistrationReceiver, true}));
}

TEST_F(P2PTest, MissingArgumentsFailAtOnceNamingTheLastAndSendNothing) {
    struct Case {
        std::function<void(Completion<ZNLP2PInfo>)> call;
        std::string name;
    };
    const auto none = std::nullopt;
    // When several arguments are missing, the error names the one that is checked last. With
    // everything missing from a send that is the amount; with signer and amount given it is the
    // mobile number, although the order UUID is missing too. Accepting without signer and order
    // names the order. Reordering the checks in the service changes these messages.
    const std::vector<Case> cases{
        {[&](auto done) {
             service->sendMoney(nullptr, none, none, none, none, none, none, none, none, none, false, done);
         },
         "amount"},
        {[&](auto done) {
             service->sendMoney(nullptr, order(), "1", none, none, none, chf("1"), none, none, none, false, done);
         },
         "signer"},
        {[&](auto done) {
             service->sendMoney(signer, none, none, none, none, none, chf("1"), none, none, none, false, done);
         },
         "mobileNumber"},
        {[&](auto done) { service->requestMoney(none, "1", none, none, chf("1"), none, none, none, false, done); },
         "orderUuid"},
        {[&](auto done) { service->requestMoney(order(), none, none, none, none, none, none, none, false, done); },
         "amount"},
        {[&](auto done) { service->acceptP2PRequest(nullptr, none, none, none, none, chf("1"), none, done); },
         "orderUuid"},
        {[&](auto done) { service->declineP2PRequest(none, "no", done); }, "orderUuid"},
        {[&](auto done) { service->withdrawP2PRequestWihOrderUuid(none, done); }, "orderUuid"},
        {[&](auto done) { service->remindP2PRequestWihOrderUuid(none, done); }, "orderUuid"},
        {[&](auto done) { service->answerSendMoney(none, "thanks", done); }, "orderUuid"},
    };
    for (const Case& each : cases) {
        const Awaited<Result<ZNLP2PInfo>> outcome;
        each.call(outcome);
        // Asserted before get(), because the failure must arrive within the call itself and not
        // after some later step.
        ASSERT_TRUE(outcome.hasArrived()) << each.name;
        const Error error = errorOf(outcome.get());
        EXPECT_EQ(error.code(), 801);
        EXPECT_EQ(error.localizedFailureReason(), "At least the argument " + each.name + " is missing.");
        EXPECT_EQ(zenopErrorKey(error), "P2PModule.exception.invalidArgument");
    }
    // Lets outstanding work finish first, so that a request sent late would still be counted.
    settle();
    EXPECT_TRUE(backend.requests().empty());
}

TEST_F(P2PTest, AGiftWithoutBytesTravelsWithItsPlaceholderAsAJpeg) {
    const Bytes placeholder = valueOf(Image::filled(300, 200, Pixel{200, 30, 30}).encodeJpeg(0.9));
    // The gift's id becomes one path segment, so its special characters are escaped: ? to %3F, #
    // to %23 and the percent sign to %25, which turns the id's own %25 into %2525. The reference
    // in the body keeps the id as it was given.
    const Exchange fetch = backend.expect("GET /smartphone/camp/messages/gifts/wrap%3Fred%23%2525/placeholder.jpeg",
                                          Answer::data(placeholder, "image/jpeg"));
    const Exchange call = backend.expect(sendRoute, orderAnswer("SUCCESSFUL"));
    const auto outcome = send(P2PContentReference{"wrap?red#%25", ZNLContentReferenceSourceType::giftContentId});
    valueOf(outcome.get());
    // Confirms that the placeholder was really asked for; the picture's size below then shows that
    // it was used.
    fetch.request();

    const Value attachment = call.request().json()["p2pAttachment"];
    EXPECT_EQ(attachment["contentReference"],
              tests::json(R"({"reference": "wrap?red#%25", "source": "GIFT_CONTENT_ID"})"));
    const Value content = attachment["content"];
    EXPECT_EQ(content["docName"], Value("p2p.jpg"));
    EXPECT_EQ(content["contentType"], Value("JPEG"));
    EXPECT_EQ(content["docType"], Value("P2P_PICTURE"));
    EXPECT_EQ(content["id"], Value(0));
    // The picture is encoded anew on its way, so its bytes differ from the placeholder's and the
    // size is compared instead. At a screen scale of 2, for example, 300 by 200 becomes 150 by
    // 100.
    const Image sent = valueOf(Image::decode(*decodeBase64(content["data"].text().value_or(""))));
    // The transport reads the picture at the screen's scale, and each of its points becomes one pixel.
    EXPECT_EQ(sent.width(), std::lround(300 / Application::screenScale()));
    EXPECT_EQ(sent.height(), std::lround(200 / Application::screenScale()));
    // The signed text is the same as for a send without a gift; the picture and its reference are
    // not covered by it.
    verifiedSignature(call.request(), signedText("12.50"));
}

TEST_F(P2PTest, AGiftWhosePlaceholderCannotBeFetchedSendsNoMoney) {
    backend.expect("GET /smartphone/camp/messages/gifts/wrap-1/placeholder.jpeg", Answer::error(400, "qvapp_gone"));
    const Error error =
        errorOf(send(P2PContentReference{"wrap-1", ZNLContentReferenceSourceType::giftContentId}).get());
    // A refusal is no picture, so the transport reports an unexpected answer.
    EXPECT_EQ(error.code(), 106);
    EXPECT_EQ(error.domain(), ZNLErrorDomain);
    settle();
    EXPECT_TRUE(backend.requests(sendRoute).empty());

    // This id would lead out of the gifts path, so it is refused with 107 before anything is
    // requested. The count of 1 below is the placeholder request from the first half.
    const auto unsafe =
        send(P2PContentReference{"../../privateCustomers", ZNLContentReferenceSourceType::giftContentId});
    EXPECT_EQ(errorOf(unsafe.get()).code(), 107);
    settle();
    EXPECT_EQ(backend.requests().size(), 1U);
}

TEST_F(P2PTest, APlaceholderFailureKeepsWhatCausedIt) {
    // A server error ends in 107, whereas the refusal with status 400 in the test before gives
    // 106. The error that callers see is the library's own, and the underlying one with its code
    // -1011 stays reachable as the cause. As before, no send follows.
    backend.expect("GET /smartphone/camp/messages/gifts/wrap-1/placeholder.jpeg", Answer::status(500));
    const Error error =
        errorOf(send(P2PContentReference{"wrap-1", ZNLContentReferenceSourceType::giftContentId}).get());
    EXPECT_EQ(error.code(), 107);
    EXPECT_TRUE(error.is<ZNLError>());
    const std::optional<Error> cause = error.cause();
    ASSERT_TRUE(cause);
    EXPECT_EQ(cause->code(), -1011);
    settle();
    EXPECT_TRUE(backend.requests(sendRoute).empty());
}

TEST_F(P2PTest, AGiftIsForgottenWhenTheServiceGoesWhileItsPlaceholderLoads) {
    const Exchange fetch = backend.hold("GET /smartphone/camp/messages/gifts/wrap-1/placeholder.jpeg");
    const auto outcome = send(P2PContentReference{"wrap-1", ZNLContentReferenceSourceType::giftContentId});
    // Waits for the request to reach the backend, so that the service goes while the placeholder
    // is loading and not before. The answer that follows is a proper JPEG, so the silence
    // afterwards cannot come from an unreadable picture. The caller gets neither a value nor an
    // error.
    fetch.request();
    service.reset();
    fetch.answer(Answer::data(valueOf(Image::filled(4, 4, Pixel::white()).encodeJpeg(0.5)), "image/jpeg"));
    settle();
    EXPECT_FALSE(outcome.hasArrived());
}

TEST_F(P2PTest, RequestingMoneyAsksTheOtherPersonToPayTheCustomer) {
    const Exchange call =
        backend.expect("POST /smartphone/service/v22/orders/p2p/requests",
                       orderAnswer("P2P_WAITING_CONFIRMATION",
                                   R"("customerIsUnknownSendSMS": true, "receiverMobileNumber": "+41790000002",)"));
    const Awaited<Result<ZNLP2PInfo>> outcome;
    // The roles are turned round compared with a send: the number belongs to Cleo, who is to pay
    // and so is the moneySender, while the customer Ben is the moneyReceiver. An unknown person is
    // no error here, even though the last argument is false; the flag is merely passed on in the
    // info.
    service->requestMoney(order(), "+41790000002", ZNLName{"Cleo", std::nullopt}, ZNLName{"Ben", "Keller"}, chf("30"),
                          std::nullopt, ProcessedImage(toBytes("GIF89a"), ProcessedImageType::gif), std::nullopt, false,
                          outcome);
    EXPECT_EQ(valueOf(outcome.get()), (ZNLP2PInfo{order(), ZNLOrderState::p2pWaitingConfirmation, true}));
    EXPECT_EQ(call.request().body,
              written(fmt::format(R"({{"orderUuid": "{}", "requestMoneyEvenIfCustomerUnknown": false,
                                       "requestedAmount": {{"amount": 30, "currency": "CHF"}}, "message": null,
                                       "moneyReceiver": {{"firstName": "Ben", "lastName": "Keller"}},
                                       "moneySender": {{"firstName": "Cleo"}},
                                       "moneySenderMobileNumber": "+41790000002",
                                       "p2pAttachment": {{"content": {{"id": 0, "contentType": "GIF",
                                           "data": "R0lGODlh", "docName": "p2p.gif", "docType": "P2P_PICTURE",
                                           "ctlCreTs": null, "ctlModTs": null}}}}}})",
                                  orderId)));
}

TEST_F(P2PTest, AcceptingSignsTheAmountWithoutSendingIt) {
    const Exchange call =
        backend.expect("PUT /smartphone/service/v22/orders/" + orderId + "/p2p/accept", orderAnswer("P2P_AUTHORIZED"));
    const Awaited<Result<ZNLP2PInfo>> outcome;
    // The amount is needed for the signature alone. It is signed as 7.50, in the same text as a
    // send, but the body holds neither the amount nor the order, which stands in the route. Absent
    // values are left out of this body and not written as null.
    service->acceptP2PRequest(signer, order(), std::nullopt, std::nullopt, ZNLName{"Ben", std::nullopt}, chf("7.5"),
                              "Here you go", outcome);
    EXPECT_EQ(valueOf(outcome.get()), (ZNLP2PInfo{order(), ZNLOrderState::p2pAuthorized, false}));
    EXPECT_EQ(call.request().body,
              written(fmt::format(R"({{"certificateFingerprint": "{}", "reservationDate": "2026-01-15T12:00:00",
                                       "signature": "{}", "message": "Here you go",
                                       "moneySender": {{"firstName": "Ben"}}}})",
                                  signer->getCertificateFingerprint(),
                                  verifiedSignature(call.request(), signedText("7.50")))));
}

TEST_F(P2PTest, StatusUpdatesReportTheStateTheyLeadTo) {
    using enum ZNLOrderState;
    struct Case {
        std::function<void(Completion<ZNLP2PInfo>)> call;
        std::string body;
        ZNLOrderState reported;
    };
    // The reported state follows from the action and not from the answer, which holds nothing but
    // the order's UUID. A comment reports successful, a decline p2pRequestDeclined, a withdrawal
    // rejected and a reminder p2pWaitingConfirmationReminded. A new action therefore needs its
    // state chosen in the service.
    const std::vector<Case> cases{
        {[&](auto done) { service->answerSendMoney(order(), "Thanks!", done); },
         R"({"state": "COMMENT", "message": "Thanks!"})", successful},
        {[&](auto done) { service->declineP2PRequest(order(), "Not mine", done); },
         R"({"state": "DECLINE", "message": "Not mine"})", p2pRequestDeclined},
        {[&](auto done) { service->withdrawP2PRequestWihOrderUuid(order(), done); },
         R"({"state": "WITHDRAW", "message": null})", rejected},
        {[&](auto done) { service->remindP2PRequestWihOrderUuid(order(), done); },
         R"({"state": "REMIND", "message": null})", p2pWaitingConfirmationReminded},
    };
    for (const Case& each : cases) {
        // The backend's state is ignored.
        const Exchange call = backend.expect(statusRoute, Answer::json(R"({"orderUuid": ")" + orderId + R"("})"));
        const Awaited<Result<ZNLP2PInfo>> outcome;
        each.call(outcome);
        EXPECT_EQ(valueOf(outcome.get()), (ZNLP2PInfo{order(), each.reported, false}));
        EXPECT_EQ(call.request().body, written(each.body));
    }

    const Exchange unbox = backend.expect(statusRoute, Answer::json(R"({"orderUuid": ")" + orderId + R"("})"));
    const Awaited<Result<ZNLP2PUpdateStatusResponse>> unboxed;
    // Unboxing is called on the web service directly. It hands back the backend's own response and
    // takes success and failure as separate callbacks.
    webService->unboxGiftForOrder(order(), unboxed, unboxed.onFailure());
    EXPECT_EQ(valueOf(unboxed.get()).orderUuid, order());
    EXPECT_EQ(unbox.request().body, written(R"({"state": "GIFT_UNBOXED", "message": null})"));

    // Although the state is not read from the answer, the answer still has to decode: without its
    // orderUuid the call fails with code 1 and the decoding error as cause.
    backend.expect(statusRoute, Answer::json("{}"));
    const Awaited<Result<ZNLP2PInfo>> unreadable;
    service->remindP2PRequestWihOrderUuid(order(), unreadable);
    const Error error = errorOf(unreadable.get());
    EXPECT_EQ(error.code(), 1);
    EXPECT_EQ(error.cause().value().domain(), decodingErrorDomain);
}

TEST_F(P2PTest, ASplitLeavesOutWhoIsAskedForNothing) {
    const Exchange call = backend.expect(
        "POST /smartphone/service/v22/orders/p2p/groupRequests",
        Answer::json(fmt::format(R"({{"groupUuid": "{}", "p2pResponses": [{{"customerIsUnknownSendSMS": false,
                                     "orderState": "P2P_WAITING_CONFIRMATION", "orderUuid": "{}",
                                     "receiverMobileNumber": "+41790000003"}}]}})",
                                 groupId, orderId)));
    const auto participant = [](std::string_view amount, std::optional<std::string> number) {
        return ZNLP2PRequestMoneyBaseType{chf(amount).znlCurrencyAmount(), std::nullopt, std::move(number)};
    };
    const Awaited<Result<ZNLP2PGroupRequestMoneyResponse>> outcome;
    // A participant is left out when the amount is zero by value, so both 0 and 0.00 go, with or
    // without a number. Of the four, 12.50 and -1 remain in their original order. The absent
    // number and name of the last one are left out of its entry, while the group's missing
    // initiator is written as null.
    service->requestGroupSplit(uuid(groupId), chf("12.50"), std::nullopt, "Dinner",
                               {participant("0", "+41790000001"), participant("12.50", "+41790000003"),
                                participant("0.00", std::nullopt), participant("-1", std::nullopt)},
                               std::nullopt, std::nullopt, outcome);
    const auto response = valueOf(outcome.get());
    ASSERT_EQ(response.p2pResponses.size(), 1U);
    EXPECT_EQ(response.p2pResponses[0].receiverMobileNumber, "+41790000003");
    EXPECT_EQ(call.request().body,
              written(fmt::format(R"({{"groupUuid": "{}", "initiatorAmount": {{"amount": 12.50, "currency": "CHF"}},
                                       "p2pRequests": [
                                           {{"requestedAmount": {{"amount": 12.50, "currency": "CHF"}},
                                             "moneySenderMobileNumber": "+41790000003"}},
                                           {{"requestedAmount": {{"amount": -1, "currency": "CHF"}}}}],
                                       "initiator": null, "message": "Dinner", "p2pAttachment": null}})",
                                  groupId)));
}

TEST_F(P2PTest, TheSettingsTravelInTheQuery) {
    const Exchange read = backend.expect("GET " + settingsPath, Answer::json(settingsJson));
    const Exchange makeDefault = backend.expect(
        "PUT " + settingsPath + "?isDefaultReceivingAccount=true&isP2PEnabled=true", Answer::json(settingsJson));
    const Exchange enable = backend.expect("PUT " + settingsPath + "?isP2PEnabled=true", Answer::json(settingsJson));
    const ZNLP2PSettingsResponse expected{true, false, true, false};

    // The three calls share one signature, which lets pointers to members run them through the
    // same check. The PUT requests carry their values in the query and have no body. Making the
    // account the default also sends isP2PEnabled=true, so it switches P2P on in the same step.
    for (const auto& call : {&ZNLP2PService::retrieveP2PAccountSettings, &ZNLP2PService::setAccountAsP2PDefault,
                             &ZNLP2PService::enableP2P}) {
        const Awaited<Result<ZNLP2PSettingsResponse>> settings;
        ((*service).*call)(settings);
        EXPECT_EQ(encode(valueOf(settings.get())), encode(expected));
    }
    EXPECT_EQ(read.request().body, "");
    EXPECT_EQ(enable.request().body, "");
    EXPECT_EQ(makeDefault.request().headers["Accept"], "application/json");

    // A null isP2PEnabled is not taken as false; the settings as a whole are refused.
    backend.expect("GET " + settingsPath, Answer::json(R"({"hasDefaultReceivingAccount": true,
        "isDefaultReceivingAccount": true, "isP2PEnabled": null, "otherAccountsRegistered": true})"));
    const Awaited<Result<ZNLP2PSettingsResponse>> unreadable;
    service->retrieveP2PAccountSettings(unreadable);
    const Error error = errorOf(unreadable.get());
    EXPECT_EQ(error.code(), 1);
    EXPECT_EQ(error.domain(), ZNLErrorDomain);
    EXPECT_EQ(error.cause().value().domain(), decodingErrorDomain);
}

TEST_F(P2PTest, ASecondSendWithinTwoSecondsIsLoggedButSent) {
    const CapturedLog log;
    // Counts instead of just searching, so that the checks below can tell a second warning from
    // the first one still in the log. The level and the context must match as well as the text.
    const auto duplicates = [&] {
        return std::ranges::count_if(log.messages(), [](const LogMessage& message) {
            return message.text == "Duplicate send money request attempted" && message.flag == LogFlag::error &&
                   message.context == 0;
        });
    };
    backend.expect(sendRoute, orderAnswer("SUCCESSFUL"));
    valueOf(send().get());
    EXPECT_EQ(duplicates(), 0);
    EXPECT_TRUE(log.contains("Sending money with orderUuid: " + orderId));
    const Date first = webService->lastSendMoneyDate();
    EXPECT_EQ(first, Clock::now());

    // The second send comes 1.5 seconds after the first and is logged as a duplicate, yet it still
    // goes out. Its answer cannot be decoded, but the remembered date moves to this moment all the
    // same.
    advance(1.5s);
    backend.expect(sendRoute, Answer::json("{}"));
    EXPECT_EQ(errorOf(send().get()).code(), 1);
    EXPECT_EQ(duplicates(), 1);
    EXPECT_EQ(webService->lastSendMoneyDate(), Clock::now());

    // Exactly two seconds after the last remembered send no longer counts as a duplicate, so the
    // count stays at 1. The refused send does not move the date, which remains at 1.5 seconds
    // after the first.
    advance(2s);
    backend.expect(sendRoute, Answer::error(400, "qvapp_refused"));
    EXPECT_EQ(errorOf(send().get()).code(), 105);
    EXPECT_EQ(duplicates(), 1);
    EXPECT_EQ(webService->lastSendMoneyDate(), first + 1.5s);
}

TEST_F(P2PTest, ASendWaitsThirtySecondsForItsAnswer) {
    const Exchange held = backend.hold(sendRoute);
    const auto outcome = send();
    // Stops one second short of the limit to show that the call is still waiting; the next second
    // ends it with 101. The connection must be given up as well, which may take a moment to reach
    // the backend, hence the repeated look.
    advance(29s);
    EXPECT_FALSE(outcome.hasArrived());
    advance(1s);
    EXPECT_EQ(errorOf(outcome.get()).code(), 101);
    EXPECT_TRUE(eventually([&] { return held.wasAbandoned(); }));
}

}  // namespace
}  // namespace tests
