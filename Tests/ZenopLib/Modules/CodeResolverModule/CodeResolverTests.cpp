/*
 * Sends codes through the processor against a scripted backend and checks what comes out: the
 * resolved type, the payload, the error code, and what the payment and user-on-file services hold
 * afterwards. A test queues an answer for a route first, because the request leaves as soon as the
 * code is handed over. The waiting helper turns the callback into a returned outcome, so tests
 * read as a plain sequence of steps. The combined payment tests go on through confirmation and the
 * poll of the merchant's registration, and follow progress by the length of the host's event list.
 * The services are shared within one test, so a payment begun by one step still blocks the next.
 */
#include <gmock/gmock.h>

#include <Platform/Core/Json/Coding.h>
#include <Platform/Core/Text/Format.h>
#include <Platform/Core/Text/Unicode.h>
#include <Tests/ZenopLib/Modules/PaymentModule/PaymentFixture.h>
#include <ZenopLib/Commons/Logging/Log.h>
#include <ZenopLib/Modules/AppUrlModule/ZNLAppUrlService.h>
#include <ZenopLib/Modules/CodeResolverModule/ZNLCodeResolutionOperation.h>
#include <ZenopLib/Modules/CodeResolverModule/ZNLCodeResolverWebService.h>

namespace tests {
namespace {

using namespace zenop;

/// Hands out a fixed scanner section, and nothing else.
class FixedConfiguration final : public ZNLRemoteConfigurationService {
public:
    explicit FixedConfiguration(ZNLQrScannerModule scanner) : scanner_(std::move(scanner)) {}

    // Calls back before returning, so a caller that waits for the refresh is not left hanging.
    void refreshConfigurationWithCompletion(Completion<> completion) override { completion({}); }
    // Observers are not remembered, so a configuration reaches the resolver only when a test calls
    // remoteConfigurationDidChange itself.
    void addRemoteConfigurationObserver(const std::shared_ptr<ZNLRemoteConfigurationObserver>&) override {}
    void removeRemoteConfigurationObserver(const ZNLRemoteConfigurationObserver&) override {}
    std::optional<ZNLExperiment> experimentWithName(std::string_view) const override { return std::nullopt; }
    std::optional<std::vector<ZNLSmartbeaconInfo>> smartbeaconInfos() const override { return std::nullopt; }
    std::optional<ZNLQrScannerModule> qrScannerConfiguration() const override { return scanner_; }
    // The completion is dropped without being called; code that waits for an application update
    // would wait for ever on this double.
    void applicationUpdatesWithParameters(const ZNLGetConfigurationsHTTPRequest&,
                                          Completion<ZNLApplicationUpdateType>) override {}

private:
    ZNLQrScannerModule scanner_;
};

// What one resolution callback delivered. The members stand in the order of the callback's
// arguments, because emplace fills them by position.
struct Outcome {
    ZNLResolvedOperationType type{};
    ZNLResolvedPayload payload;
    std::optional<Error> error;

    // Gives 0 when there is no error, so comparing with an expected nonzero code fails as a normal
    // expectation after an unexpected success, instead of reading an empty optional.
    int code() const { return error ? error->code() : 0; }
};

class CodeResolverTest : public PaymentTest {
protected:
    // Starts a resolution and blocks until its callback has run. The callback holds the slot by
    // shared pointer, so a late call after a timeout still writes to live memory.
    Outcome resolveWith(std::string code, ZNLCodeResolutionOptions options) {
        auto outcome = std::make_shared<std::optional<Outcome>>();
        processor->resolveCode(
            std::move(code), options,
            [outcome](ZNLResolvedOperationType type, ZNLResolvedPayload payload, std::optional<Error> error) {
                expectMainQueue();
                // Guards against a second callback for the same resolution, which would otherwise
                // silently replace the first outcome.
                EXPECT_FALSE(outcome->has_value());
                outcome->emplace(type, std::move(payload), std::move(error));
            });
        // Throwing ends the test here; returning would dereference an empty optional.
        if (!eventually([&] { return outcome->has_value(); })) throw Exception("Timed out", "no resolution came");
        return **outcome;
    }

    // Suits only codes that get as far as the backend. A code refused earlier, such as an empty
    // one, would leave the queued answer unused.
    Outcome resolveAnswered(Answer answer) {
        backend.expect(codeRoute, std::move(answer));
        return resolveWith("CODE", options);
    }

    // Not const, because a test may adjust it before resolving, as the dispatcher test does with
    // isBnplEligible.
    ZNLCodeResolutionOptions options{false, ZNLStartingOrigin::userInput};
};

// Each refusal has its own code: 501 for an empty code, 909 while a payment runs, 510 for an
// ignored one. Pairs of conditions that hold at once show the order: with a payment running, an
// empty code still gives 501, and "ignored" gives 909 where an idle queue would give 510.
TEST_F(CodeResolverTest, EmptyBusyAndIgnoredCodesAreRefusedInThatOrder) {
    resolver->remoteConfigurationDidChange(*std::make_shared<FixedConfiguration>(ZNLQrScannerModule({{
        {.iOSRegEx = "^https://bank\\.example/", .reference = "qvapp_bank_code"},
        {.iOSRegEx = "ignored", .reference = "qvapp_first"},
        {.iOSRegEx = "ignored-too", .reference = "qvapp_second"},
    }})));
    EXPECT_EQ(resolveWith("", options).code(), 501);
    // The text matches two patterns, since "ignored-too" contains "ignored". The earlier entry of
    // the list decides, so the key is qvapp_first. It also shows that a pattern may match in the
    // middle of a code.
    const Outcome ignored = resolveWith("a code that is ignored-too", options);
    EXPECT_EQ(ignored.code(), 510);
    EXPECT_EQ(zenopErrorKey(*ignored.error), "qvapp_first");

    // Withholding the poll's answer keeps the payment running, and so the queue busy, for the two
    // resolutions below.
    backend.hold(pollRoute());
    startPayment();
    EXPECT_EQ(resolveWith("", options).code(), 501);
    EXPECT_EQ(resolveWith("ignored", options).code(), 909);
    // Gives a stray request time to show up before the count. The single one is accounted for by
    // startPayment, so none of the four refused codes reached the backend.
    settle();
    EXPECT_EQ(backend.requests(codeRoute).size(), 1U);
}

TEST_F(CodeResolverTest, BackendRefusalsBecomeTheModuleErrorOfTheirKey) {
    struct Case {
        Answer answer;
        int code;
    };
    // Three keys have a code of their own. Other keys of a 400 fall back to 105, even one that
    // reads like a specific reason. The two JSON answers that cannot be used end in 501, the code
    // that an empty input gets too, and a bare 401 gives 104 without a key.
    for (const Case& each : std::vector<Case>{
             {Answer::error(400, "ORDERSERVICE.EVOUCHERUSED"), 506},
             {Answer::error(400, "pairingservice.invalidToken"), 502},
             {Answer::error(400, "qvapp_smartphoneservice_codeRetries_error_lockedTooManyInvalidAttemps"), 508},
             {Answer::error(400, "qvapp_something_else"), 105},
             {Answer::error(400, "smartphoneservice.error.swiss_qr_code_unsupported"), 105},
             {Answer::json(R"({"identifier": "payment"})"), 501},
             {Answer::json("not json"), 501},
             {Answer::status(401), 104},
         }) {
        const Outcome outcome = resolveAnswered(each.answer);
        EXPECT_EQ(outcome.type, ZNLResolvedOperationType::none);
        // The loop runs all rows through the same two expectations, so the body is printed to tell
        // which row failed.
        EXPECT_EQ(outcome.code(), each.code) << each.answer.body;
    }
}

// One resolution succeeds and one fails, to bring out both kinds of line: a verbose one for the
// identifier received and a warning for the failure.
TEST_F(CodeResolverTest, TheOperationsLinesFollowTheHubsLevelWhateverTheLibrarysIs) {
    const CapturedLog log;
    // Off for both resolutions. Lines that arrive all the same prove that the operation does not
    // ask this level before it writes.
    znlLogLevel = LogLevel::off;
    resolveAnswered(Answer::json(R"({"identifier": "CAMPAIGNING", "campaigning": {"operationStatus": "SUCCESS"}})"));
    resolveAnswered(Answer::status(401));
    znlLogLevel = LogLevel::info;
    // Counts matches instead of looking for one, so a line written twice fails as well. Only the
    // start of the text is compared, because the error's description follows "Optional(". Flag,
    // context and function must fit on the same message.
    const auto written = [&](std::string_view start, LogFlag flag) {
        return std::ranges::count_if(log.messages(), [&](const LogMessage& message) {
            return message.text.starts_with(start) && message.flag == flag && message.context == 0 &&
                   message.function == "start()";
        });
    };
    EXPECT_EQ(written("Did receive code resolution info for identifier: CAMPAIGNING", LogFlag::verbose), 1);
    EXPECT_EQ(written("ZNLCodeResolutionOperation failed: Optional(", LogFlag::warning), 1);
}

// The operation is never started, so it needs neither a backend nor a data source.
TEST(CodeResolutionOperation, ShowsWhatItWasMadeWith) {
    int calls = 0;
    const auto operation = std::make_shared<ZNLCodeResolutionOperation>(
        "CODE", ZNLCodeResolutionOptions(true, ZNLStartingOrigin::qrCodeScan), nullptr,
        [&](std::optional<ZNLCodeResolutionInfo>, std::optional<Error>) { ++calls; });
    EXPECT_EQ(operation->code(), "CODE");
    EXPECT_EQ(operation->options().originType, ZNLStartingOrigin::qrCodeScan);
    EXPECT_EQ(operation->dataSource(), nullptr);
    // Calling what the getter returns raises the captured counter, which shows that it is the
    // given completion and not an empty one.
    operation->completion()(std::nullopt, std::nullopt);
    EXPECT_EQ(calls, 1);
}

// The answers follow one another on a single fixture, so their order matters: the registration
// comes last because it leaves the queue blocked, and a code resolved after it is refused.
TEST_F(CodeResolverTest, EachKindOfAnswerStartsItsWorkOrHandsBackItsPayload) {
    const Outcome campaign = resolveAnswered(Answer::json(
        R"({"identifier": "CAMPAIGNING", "campaigning": {"operationStatus": "SUCCESS", "message": "Hi"}})"));
    EXPECT_EQ(campaign.type, ZNLResolvedOperationType::campaign);
    EXPECT_EQ(std::get<ZNLCampaigningResponse>(campaign.payload).message, "Hi");

    const Outcome url =
        resolveAnswered(Answer::json(R"({"identifier": "OPEN_URL", "url": {"url": "https://a.example"}})"));
    EXPECT_EQ(url.type, ZNLResolvedOperationType::openUrl);
    EXPECT_EQ(std::get<ZNLUrlData>(url.payload).url, "https://a.example");

    // A type of none without an error: the answer was understood, but there is nothing to start or
    // hand back.
    const Outcome wrong = resolveAnswered(Answer::json(R"({"identifier": "WRONG_VERSION"})"));
    EXPECT_EQ(wrong.type, ZNLResolvedOperationType::none);
    EXPECT_FALSE(wrong.error);

    // The type is none here too, but with an error: the identifier promises a payment and the
    // answer brings no data for it, so no payment may be left behind.
    const Outcome empty = resolveAnswered(Answer::json(R"({"identifier": "PAYMENT"})"));
    EXPECT_EQ(empty.type, ZNLResolvedOperationType::none);
    EXPECT_EQ(empty.code(), 501);
    EXPECT_EQ(service->currentPayment(), nullptr);

    // Doubled braces come out of fmt as single ones. The certificate request is a bare header
    // line, which is enough because this kind of answer hands the offer back without signing it.
    const std::string offer = fmt::format(
        R"({{"certificateSigningRequest": "{}", "creationDate": "2026-01-16T08:00:00Z",
             "expirationDate": "2027-01-16T08:00:00Z", "orderUuid": "{}"}})",
        "-----BEGIN CERTIFICATE REQUEST-----", otherOrderId);
    const Outcome registration =
        resolveAnswered(Answer::json(fmt::format(R"({{"identifier": "UOF", "uofRegistration": {}}})", offer)));
    EXPECT_EQ(registration.type, ZNLResolvedOperationType::uofRegistration);
    EXPECT_EQ(std::get<ZNLUofRegistrationResponse>(registration.payload).orderUuid, uuid(otherOrderId));
    // The registration itself now occupies the queue. The next code gets 1106, not the 909 of a
    // running payment, and is refused without an answer having been queued for it.
    EXPECT_FALSE(queue->canStartBlockingOperation());
    EXPECT_EQ(resolveWith("NEXT", options).code(), 1106);
}

/// A code that stands for a payment combined with the merchant's user-on-file offer.
Answer combinedAnswer() {
    // This offer is signed later, so it needs a real certificate request. Its line breaks may not
    // stand raw in a JSON string, so each becomes a backslash and an n.
    const std::string offer = fmt::format(
        R"({{"certificateSigningRequest": "{}", "creationDate": "2026-01-16T08:00:00Z",
             "expirationDate": "2027-01-16T08:00:00Z", "orderUuid": "{}"}})",
        replaceAll(makeCertificateRequest("Bakery"), "\n", "\\n"), otherOrderId);
    return Answer::json(fmt::format(
        R"({{"identifier": "PAYMENT_WITH_UOFREGISTRATION",
             "combinedPaymentUof": {{"initiatePayment": {}, "mandatoryUofRegistration": false, "uofRegistration": {}}}}})",
        paymentJson("CUSTOMER_PAIRED", ""), offer));
}

// Has to stay above registrationPollRoute, which is built from it: constants at namespace scope in
// one source file are initialised in the order of their definitions.
const std::string connectionId = "cccccccc-0000-4000-8000-00000000000c";

/// The backend took the combined confirmation and made a connection that the merchant is still to confirm.
Answer connectionAnswer() {
    // The arguments are numbered because one of them fills three fields: {0} is the payment, {1}
    // the connection and {2} the id used for certificate, logo and merchant. With fmt, numbered
    // and unnumbered fields cannot be mixed in one text.
    return Answer::json(fmt::format(
        R"({{"paymentConfirmation": {{}}, "paymentDetails": {0}, "uofConnectionDetails": {{
             "certificateUuid": "{2}", "merchantLogoUuid": "{2}", "merchantUuid": "{2}", "merchantName": "Bakery",
             "creationDate": "2026-01-15T12:00:00Z", "uofConnectionUuid": "{1}", "connectionState": "PROCESSING"}}}})",
        paymentJson("SUCCESSFUL"), connectionId, otherPairingId));
}

/// The poll that follows that connection.
const std::string registrationPollRoute =
    "GET /smartphone/activenotificationservice/v16/monitorUofRegistration?appState=UNKNOWN&uofConnectionUuid=" +
    connectionId;

// Two attempts at one payment. The issuer declines the first for want of authorization, so payment
// and offer have to survive it; the second carries an additional authentication, succeeds and uses
// the offer up.
TEST_F(CodeResolverTest, ACombinedPaymentIsConfirmedWithTheSignedOfferAndWaitsForTheMerchant) {
    backend.expect(pollRoute(), pollAnswer("WAITING_CONFIRMATION"));
    backend.expect(codeRoute, combinedAnswer());
    resolveWith("CODE", options);
    service->processCurrentPayment(nullptr);
    // The host has had two events once the payment waits for confirmation. The later waits for 3
    // and 4 build on this number, so an extra event would shift them.
    ASSERT_TRUE(eventually([&] { return host->events.size() == 2; }));
    // Kept for both attempts, and read again at the end for isUofAccepted.
    const PaymentInfo payment = host->lastPayment;

    // The issuer first wants more; the offer stays for the second attempt.
    backend.expect("POST /smartphone/service/v22/payments/confirmWithUof",
                   Answer::error(400, "finp.sender.issuerDeclined.insufficient_user_authorization"));
    // valueOf only vouches that the confirmation could be started. The issuer's refusal comes
    // later, as a host event.
    valueOf(service->confirmPaymentWithUof(signers.signer, signers.caSigner, payment, std::nullopt, std::nullopt,
                                           std::nullopt, nullptr));
    ASSERT_TRUE(eventually([&] { return host->events.size() == 3; }));
    EXPECT_EQ(host->events.back(), "error 915");
    EXPECT_TRUE(userOnFile->currentCombineRegistration());

    const Exchange confirmation = backend.expect(
        "POST /smartphone/service/v22/payments/confirmWithUofAndAdditionalAuthentication", connectionAnswer());
    backend.expect(registrationPollRoute,
                   Answer::json(R"({"uofConnectionRegistrationState": {"registrationState": "SUCCESSFUL"}})"));
    std::optional<ZNLSignedCertificate> uploaded;
    // The authentication strings are what sends this attempt to the route with additional
    // authentication; the first attempt passed nullopt in their place.
    valueOf(service->confirmPaymentWithUof(signers.signer, signers.caSigner, payment, std::nullopt, std::nullopt,
                                           std::vector<std::string>{"otp:1"},
                                           [&](const std::optional<ZNLUofConnectionResponse>& connection,
                                               const std::optional<ZNLSignedCertificate>& certificate) {
                                               EXPECT_EQ(connection->uofConnectionUuid, uuid(connectionId));
                                               // The certificate handed to the caller, held on to
                                               // for comparison with the one that went to the
                                               // backend.
                                               uploaded = certificate;
                                           }));
    ASSERT_TRUE(eventually([&] { return host->events.size() == 4; }));
    EXPECT_EQ(host->events.back(), "success " + orderId);
    EXPECT_TRUE(payment->isUofAccepted);
    ASSERT_TRUE(uploaded);
    // Two separate facts are checked: the certificate sent is the one given to the caller, and it
    // was issued by the CA signer. Equal texts alone would not show who issued it.
    const Value registration = confirmation.request().json()["uofRegistrationRequest"];
    EXPECT_EQ(registration["signatureCertificate"].text(), uploaded->pemCertificate);
    EXPECT_TRUE(isIssuedBy(uploaded->pemCertificate, signers.caSigner->getCertificate()));
    EXPECT_FALSE(userOnFile->currentCombineRegistration());
}

// Two runs that both lose the offer, by different ways: first the merchant refuses after the
// payment was accepted, then the confirmation itself is refused.
TEST_F(CodeResolverTest, AMerchantThatRefusesTheOfferCancelsThePaymentAndAnyOtherRefusalDropsTheOffer) {
    const std::string confirmWithUof = "POST /smartphone/service/v22/payments/confirmWithUof";
    // Brings a combined payment to the point where it can be confirmed. Clearing the events first
    // lets both runs wait for the same counts, 2 and then 3. A failed ASSERT leaves only this
    // lambda, so the test body would carry on after it.
    const auto startCombined = [&] {
        host->events.clear();
        backend.expect(pollRoute(), pollAnswer("WAITING_CONFIRMATION"));
        backend.expect(codeRoute, combinedAnswer());
        resolveWith("CODE", options);
        service->processCurrentPayment(nullptr);
        ASSERT_TRUE(eventually([&] { return host->events.size() == 2; }));
        ASSERT_TRUE(userOnFile->currentCombineRegistration());
    };

    // The payment went through, but the merchant does not take the registration.
    startCombined();
    // The confirmation is accepted here; the refusal comes only with the answer to the
    // registration poll queued next.
    backend.expect(confirmWithUof, connectionAnswer());
    backend.expect(registrationPollRoute,
                   Answer::json(R"({"uofConnectionRegistrationState": {"registrationState": "ERROR"}})"));
    valueOf(service->confirmPaymentWithUof(signers.signer, signers.caSigner, host->lastPayment, std::nullopt,
                                           std::nullopt, std::nullopt, nullptr));
    ASSERT_TRUE(eventually([&] { return host->events.size() == 3; }));
    // The host hears of a cancellation and not of an error, although the confirmation's payment
    // details said SUCCESSFUL.
    EXPECT_EQ(host->events.back(), "cancelled");
    EXPECT_FALSE(userOnFile->currentCombineRegistration());
    // Also a precondition of the second run: a payment still in place would have its code refused
    // with 909.
    EXPECT_EQ(service->currentPayment(), nullptr);

    // A refusal of the confirmation for another reason than the issuer's drops the offer with the payment.
    startCombined();
    backend.expect(confirmWithUof, Answer::error(400, "be_smartphoneservice_error_codeUnknown"));
    // Queued ahead of the confirmation, because the cancellation follows from the refusal with no
    // further call by the test.
    const Exchange cancellation =
        backend.expect("POST /smartphone/service/v22/payments/cancelWithUof", Answer::json("{}"));
    valueOf(service->confirmPaymentWithUof(signers.signer, signers.caSigner, host->lastPayment, std::nullopt,
                                           std::nullopt, std::nullopt, nullptr));
    ASSERT_TRUE(eventually([&] { return host->events.size() == 3; }));
    EXPECT_EQ(host->events.back(), "error 901");
    EXPECT_EQ(cancellation.request().json()["paymentOrderUuid"].text(), orderId);
    // Only the plain confirmation's path has a reason of its own.
    EXPECT_TRUE(cancellation.request().json()["failureReason"].isNull());
    EXPECT_FALSE(userOnFile->currentCombineRegistration());
    // The error event may reach the host before the payment is let go, so the remaining work runs
    // out first.
    settle();
    EXPECT_EQ(service->currentPayment(), nullptr);
}

// A poll that breaks is treated differently from a poll that answers ERROR: the host gets error
// 107 instead of "cancelled", and the request to the backend carries a failure reason.
TEST_F(CodeResolverTest, ARegistrationThatCannotBeFollowedCancelsThePaymentWithTheReasonOfItsPoll) {
    backend.expect(pollRoute(), pollAnswer("WAITING_CONFIRMATION"));
    backend.expect(codeRoute, combinedAnswer());
    resolveWith("CODE", options);
    service->processCurrentPayment(nullptr);
    ASSERT_TRUE(eventually([&] { return host->events.size() == 2; }));

    backend.expect("POST /smartphone/service/v22/payments/confirmWithUof", connectionAnswer());
    // The registration's poll fails as the transport reports a server error: with the failing address beneath.
    backend.expect(registrationPollRoute, Answer::status(500));
    const Exchange cancellation =
        backend.expect("POST /smartphone/service/v22/payments/cancelWithUof", Answer::json("{}"));
    valueOf(service->confirmPaymentWithUof(signers.signer, signers.caSigner, host->lastPayment, std::nullopt,
                                           std::nullopt, std::nullopt, nullptr));
    ASSERT_TRUE(eventually([&] { return host->events.size() == 3; }));
    EXPECT_EQ(host->events.back(), "error 107");
    EXPECT_EQ(cancellation.request().json()["failureReason"].text(), "app_activeNotificationError");
    EXPECT_FALSE(userOnFile->currentCombineRegistration());
}

// The offer's orderUuid is otherOrderId, an id apart from the payment's own, so the check on
// userOnFile cannot pass by picking up the payment's order.
TEST_F(CodeResolverTest, ACombinedPaymentStartsThePaymentAndKeepsTheOffer) {
    const Outcome combined = resolveAnswered(combinedAnswer());
    EXPECT_EQ(combined.type, ZNLResolvedOperationType::paymentWithUofRegistration);
    EXPECT_FALSE(combined.error);
    EXPECT_TRUE(service->currentPayment()->isCombinedWithUof);
    EXPECT_EQ(userOnFile->currentCombineRegistration()->orderUuid, uuid(otherOrderId));

    // Before it has an order, it is cancelled by its pairing.
    const Exchange cancellation = backend.expect(cancelRoute, Answer::json("{}"));
    service->cancelCurrentPayment();
    EXPECT_EQ(cancellation.request().json()["pairingUuid"].text(), pairingId);
    // The payment is still there when cancelCurrentPayment returns or shortly after, so its end is
    // waited for.
    ASSERT_TRUE(eventually([&] { return service->currentPayment() == nullptr; }));
}

// Goes straight to a dispatcher, because the processor refuses a code while a payment runs and the
// resolution would never get this far.
TEST_F(CodeResolverTest, ARefusedCombinedPaymentLeavesTheRunningOnesOfferAlone) {
    ASSERT_FALSE(resolveAnswered(combinedAnswer()).error);

    // A host hands over a resolution of its own while that payment still runs.
    ZNLCodeResolutionInfo another{
        .identifier = ZNLQrType::paymentWithUofRegistration,
        .combinedPaymentUof =
            valueOf(fromData<ZNLQrCodeProcessingResponse>(toBytes(combinedAnswer().body))).combinedPaymentUof};
    // Without an id of its own, the last check could not tell the second offer from the first.
    another.combinedPaymentUof->uofRegistration.orderUuid = uuid(orderId);
    ZNLOperationDispatcher dispatcher(service, userOnFile);
    const auto dispatched = dispatcher.dispatchOperationForCodeResolution(another, ZNLStartingOrigin::userInput, false);
    // The refusal has to come before the new offer is stored; the other way round, the running
    // payment would be confirmed with an offer that is not its own.
    EXPECT_EQ(dispatched.error->code(), 909);
    EXPECT_EQ(userOnFile->currentCombineRegistration()->orderUuid, uuid(otherOrderId));
}

TEST_F(CodeResolverTest, PreConfirmedOptionsSendASignatureOverTheLimitAndNoOrder) {
    ZNLPaymentOptions paymentOptions{.signer = signers.signer,
                                     .financialAccountId = "CH-1",
                                     .automaticPaymentConfirmationLimit = Amount(50, Currency::chf()),
                                     .isBnplEligible = true};
    // WRONG_VERSION ends the resolution without starting anything, which leaves the queue free for
    // the second resolution below.
    const Exchange code = backend.expect(codeRoute, Answer::json(R"({"identifier": "WRONG_VERSION"})"));
    resolveWith("CODE", ZNLCodeResolutionOptions(true, ZNLStartingOrigin::none, paymentOptions));
    const Value body = code.request().json();
    // The limit of 50 francs is signed as the text "50.00", so both the amount and its two
    // decimals are part of what the signature covers.
    EXPECT_TRUE(isSignedConfirmation(body["preConfirmation"], *signers.signer, "50.00"));
    EXPECT_EQ(body["preConfirmation"]["financialAccountId"].text(), "CH-1");
    EXPECT_TRUE(body["orderUuid"].isNull());
    // An origin of none reaches the backend as no value, not as a text of its own.
    EXPECT_TRUE(body["startingOrigin"].isNull());
    EXPECT_EQ(body["bnplEligible"], Value(true));
    EXPECT_EQ(body["requireUserConfirmation"], Value(true));

    // No answer is queued this time: the signature is made before the request, so a failing signer
    // ends the resolution with 204 on its own.
    paymentOptions.signer = std::make_shared<FailingSigner>(signers.signer);
    EXPECT_EQ(resolveWith("CODE", ZNLCodeResolutionOptions(true, ZNLStartingOrigin::none, paymentOptions)).code(), 204);
}

// Reading is stricter than writing. The request above goes out with no starting origin, yet a text
// without one, or with null, is refused, so such a request cannot be read back.
TEST(CodeResolutionRequest, IsReadOnlyWithItsStartingOrigin) {
    const auto read = [](std::string_view origin) {
        // The origin's text brings its own comma, so the member can be left out altogether and the
        // rest is still valid JSON.
        return decode<ZNLQrCodeProcessingRequest>(asBytes(
            fmt::format(R"({{"bnplEligible": false, "qrCode": "CODE", "requireUserConfirmation": true{}}})", origin)));
    };
    EXPECT_EQ(valueOf(read(R"(, "startingOrigin": "QR_CODE_SCAN")")).startingOrigin, ZNLStartingOrigin::qrCodeScan);
    EXPECT_FALSE(read(""));
    EXPECT_FALSE(read(R"(, "startingOrigin": null)"));
}

// The beacon flag outranks the identifier: wrongVersion by itself resolves to none, but with the
// flag set a pairing starts and blocks the queue.
TEST_F(CodeResolverTest, AHostBuiltBeaconResolutionStartsAnAutomaticPairing) {
    ZNLOperationDispatcher dispatcher(service, userOnFile);
    const auto dispatched = dispatcher.dispatchOperationForCodeResolution(
        {.isAutomaticBeaconPairing = true, .identifier = ZNLQrType::wrongVersion}, ZNLStartingOrigin::none, false);
    EXPECT_EQ(dispatched.type, ZNLResolvedOperationType::automaticBeaconPairing);
    EXPECT_EQ(beacon->pairings, 1);
    EXPECT_EQ(service->currentPayment()->source, ZNLPaymentSource::beaconPairing);
    EXPECT_FALSE(queue->canStartBlockingOperation());
}

// The caller must still get its callback, with error 108, and the payment in the answer must not
// be started.
TEST_F(CodeResolverTest, AnAnswerAfterTheProcessorWentAwayStartsNothing) {
    const Exchange code = backend.hold(codeRoute);
    auto outcome = std::make_shared<std::optional<Outcome>>();
    processor->resolveCode("CODE", options,
                           [outcome](ZNLResolvedOperationType type, ZNLResolvedPayload payload,
                                     std::optional<Error> error) { outcome->emplace(type, payload, error); });
    // The request has to be out before the processor goes, and the answer has to come after. In
    // another order the test would miss the stretch in which the answer has nobody to dispatch it.
    code.request();
    processor.reset();
    code.answer(codeAnswer());
    ASSERT_TRUE(eventually([&] { return outcome->has_value(); }));
    EXPECT_EQ((*outcome)->code(), 108);
    EXPECT_EQ(service->currentPayment(), nullptr);
}

TEST_F(CodeResolverTest, TheProcessorDispatchesThroughTheDispatcherItWasGiven) {
    // A host's dispatcher that only notes what it was handed, and starts nothing.
    class NotingDispatcher final : public ZNLOperationDispatcher {
    public:
        using ZNLOperationDispatcher::ZNLOperationDispatcher;
        Dispatched dispatchOperationForCodeResolution(const ZNLCodeResolutionInfo& resolution, ZNLStartingOrigin,
                                                      bool isBnplEligible) override {
            handed.emplace_back(resolution.identifier, isBnplEligible);
            // A type that a payment answer would not lead to, so finding it in the outcome proves
            // that it came from this dispatcher.
            return {ZNLResolvedOperationType::campaign, std::nullopt};
        }
        std::vector<std::pair<ZNLQrType, bool>> handed;
    };
    const auto dispatcher = std::make_shared<NotingDispatcher>(service, userOnFile);
    // Replaces the fixture's processor, which resolveWith uses, but keeps its resolver, so the
    // code still goes to the same backend.
    processor =
        std::make_shared<ZNLOperationProcessor>(std::make_shared<ZNLAppUrlDefaultService>(), resolver, dispatcher);
    options.paymentOptions.isBnplEligible = true;
    const Outcome outcome = resolveAnswered(codeAnswer());
    EXPECT_EQ(outcome.type, ZNLResolvedOperationType::campaign);
    EXPECT_EQ(dispatcher->handed, (std::vector<std::pair<ZNLQrType, bool>>{{ZNLQrType::payment, true}}));
    EXPECT_EQ(service->currentPayment(), nullptr);
}

// The link has a query, but only an unrelated parameter. The refusal comes before consumeUrl
// returns, which is why the flag is checked without waiting.
TEST_F(CodeResolverTest, AnAppLinkWithoutARequestIsRefused) {
    bool arrived = false;
    processor->consumeUrl(*Url::parse("wallet://pay?other=1"), options,
                          [&](ZNLResolvedOperationType type, ZNLResolvedPayload, std::optional<Error> error) {
                              arrived = true;
                              EXPECT_EQ(type, ZNLResolvedOperationType::none);
                              EXPECT_EQ(error->code(), 401);
                          });
    EXPECT_TRUE(arrived);
}

}  // namespace
}  // namespace tests
