/*
 * Drives the payment service through whole payments against a scripted backend and checks what the
 * host is told. A test scripts or holds an answer for a route, calls the service, waits until the
 * host has written down the expected number of events, and then looks at the request that was
 * sent. Many tests begin with startPaymentAwaitingConfirmation, which leaves the two events
 * "paired" and "confirm", so a third event is the outcome. Outcomes that need the backend arrive
 * later and are awaited with eventually, while settle gives something unwanted the time to show
 * up. An ended payment must clear currentPayment and free the blocking queue, or the next code
 * would be refused.
 */
#include <gmock/gmock.h>

#include <Platform/Core/Json/Coding.h>
#include <Platform/Core/Text/Format.h>
#include <Platform/Core/Url/UrlCoding.h>
#include <Tests/ZenopLib/Modules/PaymentModule/PaymentFixture.h>
#include <ZenopLib/Models/Payment/ZNLPaymentError.h>

namespace tests {
namespace {

using namespace zenop;
using testing::ElementsAre;

// Handed to the confirmations and expected back unchanged as financialAccountId.
const std::string account = "CH93-0000-0000";

/// The code of the library error and those of the library errors below it.
std::vector<int> codesOf(const std::optional<Error>& error) {
    std::vector<int> codes;
    // The codes run from the outermost error inwards and stop at the first error of another
    // domain, even if a library error lies below it. No error gives an empty list, so
    // ElementsAre(909) also proves that no library error is the direct cause of the 909.
    for (auto current = error; current && current->domain() == ZNLErrorDomain; current = current->cause()) {
        codes.push_back(current->code());
    }
    return codes;
}

// The plain path from the scanned code to success, followed by a check that the ended payment no
// longer blocks the next one.
TEST_F(PaymentTest, AScannedCodeIsPolledConfirmedWithAValidSignatureAndSucceedsOnce) {
    startPaymentAwaitingConfirmation();
    const ReceivedRequest code = backend.requests(codeRoute).front();
    EXPECT_EQ(code.json()["qrCode"].text(), "CODE-1");
    EXPECT_EQ(code.json()["startingOrigin"].text(), "QR_CODE_SCAN");
    EXPECT_TRUE(code.json()["preConfirmation"].isNull());

    // The running payment occupies the blocking queue, so a second code is refused with 909 and
    // resolves to no operation.
    std::optional<Error> busy;
    EXPECT_EQ(resolve("CODE-2", &busy), ZNLResolvedOperationType::none);
    EXPECT_THAT(codesOf(busy), ElementsAre(909));

    const Exchange confirmation = backend.expect(confirmRoute, confirmationAnswer());
    valueOf(service->confirmPayment(signers.signer, host->lastPayment, account, std::nullopt));
    ASSERT_TRUE(eventually([&] { return host->events.size() == 3; }));
    EXPECT_EQ(host->events.back(), "success " + orderId);
    const Value body = confirmation.request().json();
    // The backend sent the amount as 12.5, but the signature covers the text with two decimals,
    // 12.50. A signature over the shorter text would not pass here.
    EXPECT_TRUE(isSignedConfirmation(body, *signers.signer, "12.50"));
    EXPECT_EQ(body["reservationDate"].text(), "2026-01-15T12:00:00");
    EXPECT_EQ(body["financialAccountId"].text(), account);
    // Success lets go of both the payment and the queue; the resolution of CODE-3 below depends on
    // it.
    EXPECT_EQ(service->currentPayment(), nullptr);
    EXPECT_TRUE(queue->canStartBlockingOperation());

    // The code is resolved but not processed, so it adds no "paired" event. The count staying at 3
    // therefore also shows that success was told once.
    backend.expect(codeRoute, codeAnswer(otherPairingId));
    EXPECT_EQ(resolve("CODE-3"), ZNLResolvedOperationType::payment);
    settle();
    EXPECT_EQ(host->events.size(), 3U);
}

// Each variant of a confirmation has its own backend path, but all of them must carry the same
// kind of signed confirmation.
TEST_F(PaymentTest, EveryConfirmationReachesItsOwnPath) {
    struct Case {
        std::string route;
        std::optional<std::vector<std::string>> additionalAuthentication;
        bool combined;
        bool bnpl;
    };
    // An empty list of additional authentications is read in two ways. The plain confirmation
    // treats it like no authentication and stays on the ordinary route, while the combined one
    // takes the route with additional authentication as soon as a list is given, even an empty
    // one.
    const std::vector<Case> cases{
        {confirmRoute, std::vector<std::string>{}, false, false},
        {"POST /smartphone/service/v22/payments/confirmWithAdditionalIssuerAuthentication",
         std::vector<std::string>{"otp:1234"}, false, false},
        {"POST /smartphone/service/v22/payments/confirmWithUof", std::nullopt, true, false},
        {"POST /smartphone/service/v22/payments/confirmWithUofAndAdditionalAuthentication", std::vector<std::string>{},
         true, false},
        {"POST /smartphone/service/v22/payments/confirmWithBnpl", std::nullopt, false, true},
    };
    // All rounds share one service and one host. Each payment must have succeeded before the next
    // round can start, and the events are cleared so that the outcome is the third one again.
    for (const Case& each : cases) {
        SCOPED_TRACE(each.route);
        host->events.clear();
        startPaymentAwaitingConfirmation();
        const PaymentInfo payment = host->lastPayment;
        Answer answer = confirmationAnswer();
        if (each.bnpl) {
            // The doubled braces are literal ones for the formatter, and the single pair takes the
            // payment. This route nests the payment under paymentDetails instead of answering with
            // the plain confirmation.
            answer = Answer::json(fmt::format(
                R"({{"bnplProduct": {{"code": "P30"}}, "paymentConfirmation": {{}}, "paymentDetails": {}}})",
                paymentJson("SUCCESSFUL")));
        }
        const Exchange exchange = backend.expect(each.route, answer);
        if (each.bnpl) {
            valueOf(service->confirmBnplPayment(signers.signer, "P30", payment, account));
        } else if (each.combined) {
            // The offer is declined: the backend made no connection, and nothing was uploaded.
            int uploads = 0;
            // The callback is called even though the offer is declined, with neither a connection
            // nor a certificate.
            valueOf(service->confirmPaymentWithUof(signers.signer, nullptr, payment, account, std::nullopt,
                                                   each.additionalAuthentication,
                                                   [&](const std::optional<ZNLUofConnectionResponse>& connection,
                                                       const std::optional<ZNLSignedCertificate>& certificate) {
                                                       EXPECT_FALSE(connection);
                                                       EXPECT_FALSE(certificate);
                                                       ++uploads;
                                                   }));
            EXPECT_FALSE(payment->isUofAccepted);
            // The callback writes to a local variable by reference, so it has to have run before
            // this block is left.
            ASSERT_TRUE(eventually([&] { return uploads == 1; }));
        } else {
            valueOf(service->confirmPayment(signers.signer, payment, account, each.additionalAuthentication));
        }
        ASSERT_TRUE(eventually([&] { return host->events.size() == 3; }));
        EXPECT_EQ(host->events.back(), "success " + orderId);
        const Value body = exchange.request().json();
        // Some routes send the confirmation as the whole body and others wrap it in
        // paymentConfirmation. The signature check needs the inner object in either case.
        const Value& confirmation =
            body.dictionary()->contains("paymentConfirmation") ? body["paymentConfirmation"] : body;
        EXPECT_TRUE(isSignedConfirmation(confirmation, *signers.signer, "12.50"));
        if (each.bnpl) {
            EXPECT_EQ(body["bnplProductCode"].text(), "P30");
        }
        if (each.combined) {
            EXPECT_TRUE(body["uofRegistrationRequest"].isNull());
        }
    }
}

// A decline for insufficient authorisation is not the end: the host hears error 915, but the
// payment stays current and can be confirmed again.
TEST_F(PaymentTest, AnIssuerThatWantsMoreIsAskedAgainWithTheAdditionalAuthentication) {
    startPaymentAwaitingConfirmation();
    const PaymentInfo payment = host->lastPayment;
    backend.expect(confirmRoute, Answer::error(400, "finp.sender.issuerDeclined.insufficient_user_authorization"));
    valueOf(service->confirmPayment(signers.signer, payment, account, std::nullopt));
    ASSERT_TRUE(eventually([&] { return host->events.size() == 3; }));
    EXPECT_EQ(host->events.back(), "error 915");
    // The status is read from the object the host was given, so the service updates that payment
    // in place instead of replacing it.
    EXPECT_EQ(payment->paymentStatus, ZNLPaymentInformationResponseState::waitingAdditionalAuthorization);
    EXPECT_EQ(service->currentPayment(), payment);

    backend.expect("POST /smartphone/service/v22/payments/confirmWithAdditionalIssuerAuthentication",
                   confirmationAnswer());
    // The non-empty list moves the second attempt to the route for additional authentication. No
    // new poll or "confirm" event is needed in between, so success is the fourth event.
    valueOf(service->confirmPayment(signers.signer, payment, account, std::vector<std::string>{"otp:1234"}));
    ASSERT_TRUE(eventually([&] { return host->events.size() == 4; }));
    EXPECT_EQ(host->events.back(), "success " + orderId);
}

// These refusals are returned by confirmPayment itself and are not told to the host. None of them
// may send a request or end the payment.
TEST_F(PaymentTest, AConfirmationIsRefusedBeforeAnythingIsSent) {
    startPaymentAwaitingConfirmation();
    const PaymentInfo payment = host->lastPayment;
    // A copy, because the service works on the original object. Changing the order there would
    // change the running payment instead of producing one that does not match it.
    auto other = std::make_shared<ZNLPaymentInfo>(*payment);
    other->orderUuid = uuid(otherOrderId);
    // The amount stays as it was; the changed currency alone is enough for the 906.
    auto noAmount = std::make_shared<ZNLPaymentInfo>(*payment);
    noAmount->currency = "EUR";
    struct Case {
        std::shared_ptr<const ZNLSigner> signer;
        PaymentInfo payment;
        int code;
    };
    for (const Case& each : std::vector<Case>{{nullptr, payment, 905},
                                              {signers.signer, nullptr, 906},
                                              {signers.signer, other, 904},
                                              {signers.signer, noAmount, 906}}) {
        EXPECT_THAT(codesOf(service->confirmPayment(each.signer, each.payment, account, std::nullopt).failure()),
                    ElementsAre(each.code));
    }
    // This writes to the running payment itself, which is still paired but no longer waiting for a
    // confirmation, hence 914. It comes after the table because the cases above rely on the
    // waiting state.
    payment->paymentStatus = ZNLPaymentInformationResponseState::customerPaired;
    EXPECT_THAT(codesOf(service->confirmPayment(signers.signer, payment, account, std::nullopt).failure()),
                ElementsAre(914));
    settle();
    EXPECT_TRUE(backend.requests(confirmRoute).empty());
    EXPECT_EQ(service->currentPayment(), payment);
}

// The held answer keeps the first confirmation under way while others are tried.
TEST_F(PaymentTest, AConfirmationOnItsWayRefusesASecondOneUntilItsAnswerComes) {
    startPaymentAwaitingConfirmation();
    const PaymentInfo payment = host->lastPayment;
    const Exchange first = backend.hold(confirmRoute);
    valueOf(service->confirmPayment(signers.signer, payment, account, std::nullopt));
    // Waits for the request to reach the backend, so that the second attempt really meets a
    // confirmation on its way.
    first.request();
    EXPECT_THAT(codesOf(service->confirmPayment(signers.signer, payment, account, std::nullopt).failure()),
                ElementsAre(913));
    // The guard covers the other kinds of confirmation too: a BNPL confirmation is refused with
    // the same 913 although it would use another route.
    EXPECT_THAT(codesOf(service->confirmBnplPayment(signers.signer, "P30", payment, account).failure()),
                ElementsAre(913));
    settle();
    EXPECT_EQ(backend.requests(confirmRoute).size(), 1U);

    first.answer(confirmationAnswer());
    ASSERT_TRUE(eventually([&] { return host->events.size() == 3; }));
    EXPECT_EQ(host->events.back(), "success " + orderId);
}

// Processing the current payment again lifts the guard that refuses a second confirmation, and the
// answer to the abandoned one must then count for nothing.
TEST_F(PaymentTest, ProcessingAgainDropsTheConfirmationOnItsWayAndTakesANewOne) {
    startPaymentAwaitingConfirmation();
    const PaymentInfo payment = host->lastPayment;
    const Exchange first = backend.hold(confirmRoute);
    valueOf(service->confirmPayment(signers.signer, payment, account, std::nullopt));
    first.request();
    // The new confirmation stops this poll, maybe before it is sent.
    backend.always(pollRoute(), pollAnswer("WAITING_CONFIRMATION"));
    service->processCurrentPayment(nullptr);
    EXPECT_EQ(host->events.back(), "confirm");

    // The held exchange has already taken the first request on this route, so this answer goes to
    // the second confirmation.
    backend.expect(confirmRoute, confirmationAnswer());
    valueOf(service->confirmPayment(signers.signer, payment, account, std::nullopt));
    ASSERT_TRUE(eventually([&] { return host->events.size() == 4; }));
    // The old answer is let go only after the new one has succeeded. If the service still listened
    // to it, a second success would appear in the list below.
    first.answer(confirmationAnswer());
    settle();
    EXPECT_THAT(host->events, ElementsAre("paired", "confirm", "confirm", "success " + orderId));
}

TEST_F(PaymentTest, AHostThatCancelsWhileTheEndingIsToldCancelsNothing) {
    host->onEnded = [this] { service->cancelCurrentPayment(); };
    struct Case {
        Answer answer;
        std::string ending;
    };
    for (const Case& each :
         std::vector<Case>{{confirmationAnswer(), "success " + orderId},
                           {Answer::error(400, "be_smartphoneservice_error_codeUnknown"), "error 901"}}) {
        SCOPED_TRACE(each.ending);
        host->events.clear();
        startPaymentAwaitingConfirmation();
        // The backend keeps the requests of both rounds, so the check below compares with the
        // count before this confirmation instead of with a fixed number.
        const std::size_t cancellations = backend.requests(cancelRoute).size();
        backend.expect(confirmRoute, each.answer);
        // The failed confirmation tells the backend itself.
        const bool failed = each.ending.starts_with("error");
        if (failed) backend.expect(cancelRoute, Answer::json("{}"));
        valueOf(service->confirmPayment(signers.signer, host->lastPayment, account, std::nullopt));
        ASSERT_TRUE(eventually([&] { return host->events.size() == 3; }));
        settle();
        EXPECT_THAT(host->events, ElementsAre("paired", "confirm", each.ending));
        // A success adds no cancellation, and the failure adds exactly the one that the service
        // sends on its own.
        EXPECT_EQ(backend.requests(cancelRoute).size(), cancellations + (failed ? 1 : 0));
        EXPECT_EQ(service->currentPayment(), nullptr);
    }
}

// A cancellation takes effect when the backend agrees. Until then the payment stays, and the host
// can try again.
TEST_F(PaymentTest, ACancellationThatIsRefusedLeavesThePaymentAndOneThatIsAcceptedEndsIt) {
    startPaymentAwaitingConfirmation();
    const Exchange refused =
        backend.expect(cancelRoute, Answer::error(400, "qvapp_smartphoneservice_payment_cancellationImpossible"));
    service->cancelCurrentPayment();
    ASSERT_TRUE(eventually([&] { return host->events.size() == 3; }));
    EXPECT_EQ(host->events.back(), "cancellation failed 912");
    // The reason tells the backend that the user cancelled; a signing failure sends another one.
    EXPECT_EQ(refused.request().json()["failureReason"].text(), "app_manualCancel");
    EXPECT_EQ(refused.request().json()["orderUuid"].text(), orderId);
    EXPECT_NE(service->currentPayment(), nullptr);

    backend.expect(cancelRoute, Answer::json("{}"));
    service->cancelCurrentPayment();
    ASSERT_TRUE(eventually([&] { return host->events.size() == 4; }));
    EXPECT_EQ(host->events.back(), "cancelled");
    EXPECT_EQ(service->currentPayment(), nullptr);
    EXPECT_TRUE(queue->canStartBlockingOperation());
}

TEST_F(PaymentTest, ACancellationWithoutConnectionKeepsThePaymentAndOneThatTimesOutEndsIt) {
    startPaymentAwaitingConfirmation();
    // A lost connection: the backend may never have heard of the cancellation.
    backend.expect(cancelRoute, Answer::reset());
    service->cancelCurrentPayment();
    ASSERT_TRUE(eventually([&] { return host->events.size() == 3; }));
    EXPECT_EQ(host->events.back(), "cancellation failed 910");
    ASSERT_NE(service->currentPayment(), nullptr);
    // The kept payment goes on blocking the queue, so no other code can be resolved meanwhile.
    EXPECT_FALSE(queue->canStartBlockingOperation());

    // A time-out of the transport's own ends it.
    const Exchange silent = backend.hold(cancelRoute);
    service->cancelCurrentPayment();
    silent.request();
    // The request must be out before the clock moves, or there would be nothing to time out.
    // Eleven seconds are enough to pass the transport's limit.
    advance(Seconds(11));
    ASSERT_TRUE(eventually([&] { return host->events.size() == 4; }));
    // The same code 910 as for the lost connection, but through the other callback: "error" tells
    // the host that the payment is over, "cancellation failed" that it goes on.
    EXPECT_EQ(host->events.back(), "error 910");
    EXPECT_EQ(service->currentPayment(), nullptr);
    EXPECT_TRUE(queue->canStartBlockingOperation());
}

TEST_F(PaymentTest, AFailingSignerCancelsWithTheSigningReasonAndReportsTheSigningError) {
    startPaymentAwaitingConfirmation();
    const Exchange cancellation = backend.expect(cancelRoute, Answer::json("{}"));
    // The call itself succeeds, since the signing fails after it has been accepted. The host
    // therefore learns of it through the error event and not through the result.
    valueOf(service->confirmPayment(std::make_shared<FailingSigner>(signers.signer), host->lastPayment, account,
                                    std::nullopt));
    ASSERT_TRUE(eventually([&] { return host->events.size() == 3; }));
    EXPECT_EQ(host->events.back(), "error 905");
    EXPECT_EQ(cancellation.request().json()["failureReason"].text(), "app_signingError");
    EXPECT_TRUE(backend.requests(confirmRoute).empty());

    // The next payment's cancellation is its own again.
    backend.hold(pollRoute("CUSTOMER_PAIRED", otherPairingId));
    startPayment(otherPairingId);
    backend.expect(cancelRoute, Answer::json("{}"));
    service->cancelCurrentPayment();
    // The user's cancellation must be reported as "cancelled". If the signing error were kept from
    // the payment before, "error 905" would come here again.
    ASSERT_TRUE(eventually([&] { return host->events.back() == "cancelled"; }));
}

// Here the backend rejects the cancellation that follows the signing failure. The payment must end
// all the same and leave nothing behind that colours the next one.
TEST_F(PaymentTest, ASigningFailureWhoseCancellationFailsLeavesTheNextCancellationItsOwn) {
    startPaymentAwaitingConfirmation();
    backend.expect(cancelRoute, Answer::status(500));
    valueOf(service->confirmPayment(std::make_shared<FailingSigner>(signers.signer), host->lastPayment, account,
                                    std::nullopt));
    ASSERT_TRUE(eventually([&] { return host->events.size() == 3; }));
    // The code is left open; what counts is that the payment ended with an error and not with
    // "cancellation failed".
    EXPECT_TRUE(host->events.back().starts_with("error")) << host->events.back();
    EXPECT_EQ(service->currentPayment(), nullptr);

    backend.hold(pollRoute("CUSTOMER_PAIRED", otherPairingId));
    startPayment(otherPairingId);
    backend.expect(cancelRoute, Answer::json("{}"));
    service->cancelCurrentPayment();
    // Two events for each payment's start and outcome would be too few: paired, confirm and error
    // come from the first payment, paired and cancelled from the second.
    ASSERT_TRUE(eventually([&] { return host->events.size() == 5; }));
    EXPECT_EQ(host->events.back(), "cancelled");
}

TEST_F(PaymentTest, AResetWhileACodeIsResolvedNeitherWaitsForItNorStopsIt) {
    const Exchange code = backend.hold(codeRoute);
    // Shared with the callback, so that it stays valid even if the test ends early. It is empty
    // until the callback has run.
    auto type = std::make_shared<std::optional<ZNLResolvedOperationType>>();
    processor->resolveCode(
        "CODE-1", ZNLCodeResolutionOptions(false, ZNLStartingOrigin::qrCodeScan),
        [type](ZNLResolvedOperationType resolved, ZNLResolvedPayload, std::optional<Error>) { *type = resolved; });
    code.request();
    // No payment exists while the code is still being resolved, so the reset is allowed and
    // returns although the answer is held back.
    valueOf(service->resetPaymentModule());
    code.answer(codeAnswer());
    ASSERT_TRUE(eventually([&] { return type->has_value(); }));
    EXPECT_EQ(**type, ZNLResolvedOperationType::payment);
    EXPECT_TRUE(service->hasPaymentInProgress());
}

// The poll starts with the payment, so its answer has to be scripted before startPayment.
TEST_F(PaymentTest, AFailedPollCancelsWithItsReasonAndEndsThePayment) {
    backend.expect(pollRoute(), Answer::error(400, "be_smartphoneservice_error_codeUnknown"));
    const Exchange cancellation = backend.expect(cancelRoute, Answer::json("{}"));
    startPayment();
    ASSERT_TRUE(eventually([&] { return host->events.size() == 2; }));
    EXPECT_THAT(host->events, ElementsAre("paired", "error 901"));
    EXPECT_EQ(cancellation.request().json()["pairingUuid"].text(), pairingId);
    // The poll failed before it could name an order, so the pairing is all that identifies the
    // payment to the backend.
    EXPECT_TRUE(cancellation.request().json()["orderUuid"].isNull());
    EXPECT_EQ(service->currentPayment(), nullptr);
}

TEST_F(PaymentTest, ALateConfirmationAnswerNeverReachesTheNextPayment) {
    startPaymentAwaitingConfirmation();
    const Exchange late = backend.hold(confirmRoute);
    valueOf(service->confirmPayment(signers.signer, host->lastPayment, account, std::nullopt));
    late.request();
    backend.expect(cancelRoute, Answer::json("{}"));
    service->cancelCurrentPayment();
    ASSERT_TRUE(eventually([&] { return host->events.back() == "cancelled"; }));

    // Holding the next payment's poll keeps it at "paired", so any further event could only stem
    // from the late answer.
    backend.hold(pollRoute("CUSTOMER_PAIRED", otherPairingId));
    startPayment(otherPairingId);
    late.answer(confirmationAnswer());
    settle();
    EXPECT_THAT(host->events, ElementsAre("paired", "confirm", "cancelled", "paired"));
    EXPECT_EQ(service->currentPayment()->pairingUuid, uuid(otherPairingId));
}

TEST_F(PaymentTest, APendingPaymentIsOfferedAndRestored) {
    service = ZNLPaymentDefaultService::create(std::make_shared<ZNLPaymentServiceConfiguration>(configuration(true)),
                                               transport, beacon, orderProcessing, queue);
    // The fixture wired the order processing to its own service; the new one has to be its
    // observer to hear about the orders.
    orderProcessing->setOrderObserver(service);
    backend.expect(pendingRoute, Answer::json(paymentJson("WAITING_CONFIRMATION")));
    // With recovery configured, setting the delegate starts the search for a pending payment. The
    // answer must already be scripted by then.
    service->setDelegate(host);
    ASSERT_TRUE(eventually([&] { return !host->events.empty(); }));
    EXPECT_THAT(host->events, ElementsAre("pending"));
    const PaymentInfo pending = host->lastPayment;
    EXPECT_TRUE(pending->isPending);

    auto unpaired = std::make_shared<ZNLPaymentInfo>(*pending);
    unpaired->pairingUuid.reset();
    const auto refused = service->restorePendingPayment(unpaired, false).failure();
    EXPECT_THAT(codesOf(refused), ElementsAre(906));
    EXPECT_EQ(refused->localizedFailureReason(), "Invalid data provided for argument PairingUuid.");
    auto other = std::make_shared<ZNLPaymentInfo>(*pending);
    // The pairing is right but the order is not the one that was found, so the payment is refused
    // with 907 and not with the 906 of missing data.
    other->orderUuid = uuid(otherOrderId);
    EXPECT_THAT(codesOf(service->restorePendingPayment(other, false).failure()), ElementsAre(907));

    backend.expect(pollRoute(), pollAnswer("SUCCESSFUL"));
    valueOf(service->restorePendingPayment(pending, false));
    ASSERT_TRUE(eventually([&] { return host->events.size() == 3; }));
    // A restored payment goes straight to the confirmation request, without a "paired" event, and
    // its first poll then reports that it has already succeeded.
    EXPECT_THAT(host->events, ElementsAre("pending", "confirm", "success " + orderId));
    EXPECT_FALSE(pending->isPending);
}

// An answer without a body is the normal case of nothing pending: the callback gets null.
// Cancelling a payment that was not found is refused with 907.
TEST_F(PaymentTest, AnEmptyResynchronisationMeansNoPendingPayment) {
    backend.expect(pendingRoute, Answer::status(200));
    Awaited<PaymentInfo> found;
    service->checkForPendingPayment(found);
    EXPECT_EQ(found.get(), nullptr);
    EXPECT_THAT(
        codesOf(service->cancelPendingPayment(std::make_shared<ZNLPaymentInfo>(ZNLPaymentSource::backendInitiated))
                    .failure()),
        ElementsAre(907));
}

TEST_F(PaymentTest, AnUnreadablePendingPaymentIsReportedAsFoundBeforeItFailsToDecode) {
    const CapturedLog log;
    // The status is not a known one, so decoding fails after the answer has arrived. The caller
    // gets null as if nothing were pending, and the log is where the two cases differ.
    backend.expect(pendingRoute, Answer::json(R"({"status": "PERHAPS"})"));
    Awaited<PaymentInfo> found;
    service->checkForPendingPayment(found);
    EXPECT_EQ(found.get(), nullptr);
    EXPECT_TRUE(log.contains("A pending payment has been found and need to be restored."));
    // The backend answered: only the answer could not be read.
    EXPECT_FALSE(log.contains("An error occurred while retrieving pending payments"));
}

TEST_F(PaymentTest, AnAppLinkIsResolvedByItsCode) {
    const Exchange code = backend.expect(codeRoute, codeAnswer());
    const std::string request =
        R"({"app_action_type": "ZENOP_PAYMENT", "extras": {"code": "LINKED-7"},
            "referer_app_link": {"app_name": "Shop"}, "version": "1"})";
    // The JSON has quotes, braces and spaces, which must be escaped to travel as one query value.
    // The resolver has to undo this to reach extras.code.
    const Url link = *Url::parse("wallet://pay?al_applink_data=" + percentEncode(request, UrlPart::queryItem));
    bool arrived = false;
    processor->consumeUrl(link, ZNLCodeResolutionOptions(false, ZNLStartingOrigin::externalApp),
                          [&](ZNLResolvedOperationType type, ZNLResolvedPayload, std::optional<Error> error) {
                              arrived = true;
                              EXPECT_EQ(type, ZNLResolvedOperationType::payment);
                              EXPECT_FALSE(error);
                          });
    ASSERT_TRUE(eventually([&] { return arrived; }));
    EXPECT_EQ(code.request().json()["qrCode"].text(), "LINKED-7");
    EXPECT_EQ(code.request().json()["startingOrigin"].text(), "EXTERNAL_APP");
    // Resolving is enough to make the payment current; processing it is a separate step.
    EXPECT_NE(service->currentPayment(), nullptr);
}

TEST_F(PaymentTest, ResetIsRefusedWhileThePaymentRunsAndProcessingNeedsAPayment) {
    Awaited<Result<>> nothing;
    // Without a current payment there is nothing to process, which counts as invalid data (906)
    // and not as a wrong state (914).
    service->processCurrentPayment(nothing);
    EXPECT_THAT(codesOf(nothing.get().failure()), ElementsAre(906));
    startPaymentAwaitingConfirmation();
    EXPECT_THAT(codesOf(service->resetPaymentModule().failure()), ElementsAre(914));
    EXPECT_NE(service->currentPayment(), nullptr);
}

}  // namespace
}  // namespace tests

namespace tests {
namespace {

using namespace zenop;
using testing::ElementsAre;

// The refusal must come before anything is touched: the beacon side is not asked to pair, and the
// running payment stays the same object.
TEST_F(PaymentTest, ABeaconCheckInThatIsRefusedLeavesTheRunningPaymentAlone) {
    backend.hold(pollRoute());
    startPayment();
    const PaymentInfo running = service->currentPayment();
    service->pairBeaconWithOptions({});
    // Read without waiting, since the host is told during the call.
    EXPECT_EQ(host->events.back(), "error 909");
    EXPECT_EQ(service->currentPayment(), running);
    EXPECT_TRUE(service->hasPaymentInProgress());
    EXPECT_EQ(beacon->pairings, 0);
}

// A beacon payment has no pairing at first, so there is nothing the backend could process or
// cancel. Cancelling it ends it during the call, without a request being scripted or awaited.
TEST_F(PaymentTest, ABeaconPaymentWithoutPairingIsCancelledAtOnceAndCannotBeProcessed) {
    service->pairBeaconWithOptions({});
    EXPECT_EQ(beacon->pairings, 1);
    Awaited<Result<>> processed;
    service->processCurrentPayment(processed);
    EXPECT_EQ(errorOf(processed.get()).code(), 906);
    // The payment is still held here although its status reads canceled. The cancellation below is
    // what lets go of it, stops the beacon pairing and frees the queue.
    EXPECT_EQ(service->currentPayment()->paymentStatus, ZNLPaymentInformationResponseState::canceled);

    service->cancelCurrentPayment();
    EXPECT_THAT(host->events, ElementsAre("cancelled"));
    EXPECT_EQ(beacon->stops, 1);
    EXPECT_EQ(service->currentPayment(), nullptr);
    EXPECT_TRUE(queue->canStartBlockingOperation());
}

TEST_F(PaymentTest, ALateCancellationAnswerIsMatchedByItsUuids) {
    EXPECT_FALSE(service->hasCurrentPaymentOrderUuid(uuid(orderId), uuid(pairingId)));
    startPaymentAwaitingConfirmation();
    struct Case {
        std::optional<Uuid> order;
        std::optional<Uuid> pairing;
        bool matches;
    };
    // A missing identifier is ignored and a given one must match, but at least one has to be
    // given. The right pairing alone matches, while the right order with another pairing does not.
    for (const Case& each : std::vector<Case>{{uuid(orderId), uuid(pairingId), true},
                                              {std::nullopt, uuid(pairingId), true},
                                              {uuid(orderId), std::nullopt, true},
                                              {std::nullopt, std::nullopt, false},
                                              {uuid(otherOrderId), uuid(pairingId), false},
                                              {uuid(orderId), uuid(otherPairingId), false}}) {
        EXPECT_EQ(service->hasCurrentPaymentOrderUuid(each.order, each.pairing), each.matches);
    }
}

// A claimed push is one that consumeNotification answers with true. Both the pairing and the kind
// must fit: the last push names the right pairing but is not about an order.
TEST_F(PaymentTest, TheFollowedPairingClaimsItsOrderPushesOnly) {
    const auto push = [](std::string_view pairing, std::string_view type) {
        return valueOf(decode<ZNLIosNotification>(fmt::format(
            R"({{"aps": {{}}, "schemeNotificationData": {{"notificationType": "{}", "pairingUuid": "{}"}}}})", type,
            pairing)));
    };
    backend.hold(pollRoute());
    startPayment();
    EXPECT_TRUE(notifications->consumeNotification(push(pairingId, "PAY_ONLINE_CREDIT")));
    EXPECT_FALSE(notifications->consumeNotification(push(otherPairingId, "PAY_ONLINE_CREDIT")));
    EXPECT_FALSE(notifications->consumeNotification(push(pairingId, "PAY_UOF_SUCCESS")));
}

TEST_F(PaymentTest, AnOrderInTheErrorStateFailsWithTheBackendsKey) {
    // The request itself succeeds and the failure is in the order's state. The error therefore
    // comes from the errorCode key, here 105, and not from a failed poll.
    backend.expect(pollRoute(), Answer::json(R"({"initiatePayment": {"couponsPossible": false,
        "shouldRedirectToReceiptUrl": false, "status": "ERROR", "errorCode": "qvapp_order_expired",
        "errorText": "Expired"}})"));
    backend.expect(cancelRoute, Answer::json("{}"));
    startPayment();
    ASSERT_TRUE(eventually([&] { return host->events.size() == 2; }));
    EXPECT_THAT(host->events, ElementsAre("paired", "error 105"));
}

// The app's state is part of the poll's route, so the second poll is found under
// WAITING_CONFIRMATION and not under the first route.
TEST_F(PaymentTest, ANewStateReArmsThePollAndMoreCouponsUpdateTheHost) {
    backend.expect(pollRoute(), Answer::json(fmt::format(R"({{"pollingInterval": 500, "initiatePayment": {}}})",
                                                         paymentJson("WAITING_CONFIRMATION"))));
    // The status is the same as in the answer before and only the coupon is new. The host must
    // hear "coupons" and not a second "confirm".
    const std::string withCoupon = R"({"pollingInterval": 500, "initiatePayment": {"couponsPossible": true,
        "shouldRedirectToReceiptUrl": false, "status": "WAITING_CONFIRMATION", "orderUuid": ")" +
                                   orderId + R"(", "pairingUuid": ")" + pairingId +
                                   R"(", "amount": 12.5, "currency": "CHF", "couponsToBeRedeemed": [{"contentId": ")" +
                                   otherOrderId + R"(", "messageType": "coupon_merchant"}]}})";
    backend.expect(pollRoute("WAITING_CONFIRMATION"), Answer::json(withCoupon));
    // Leaves the poll after the coupon answer open, so that it brings no further event.
    backend.hold(pollRoute("WAITING_CONFIRMATION"));
    startPayment();
    ASSERT_TRUE(eventually([&] { return host->events.size() == 2; }));
    // The polling interval is in milliseconds: 500 means that the next poll is due after half a
    // second of the test's clock.
    advance(Seconds(0.5));
    ASSERT_TRUE(eventually([&] { return host->events.size() == 3; }));
    EXPECT_THAT(host->events, ElementsAre("paired", "confirm", "coupons"));
    advance(Seconds(0.5));
}

}  // namespace
}  // namespace tests
