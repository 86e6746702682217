/*
 * Runs the payment service on top of the smart-beacon service, against a simulated beacon and a
 * scripted backend, and checks what the host hears, which requests go out and what the beacon
 * receives. A test queues or holds backend answers first, then checks in with pay() and reads
 * flow(), the host's event log in order. Holding an exchange freezes a payment between two steps,
 * so that a cancellation, a move to the background or a second check-in can be placed exactly
 * there. Offline authorisations are checked independently by beaconAccepts, which rebuilds the
 * signed text and the HMAC input. The blocking queue is shared by the services, and its readiness
 * for another operation shows that a payment has really ended.
 */
#include <PaymentAuthorization.pb.h>
#include <gmock/gmock.h>

#include <Platform/Core/Text/Format.h>
#include <Tests/ZenopLib/Modules/PaymentModule/PaymentFixture.h>
#include <Tests/ZenopLib/Modules/SmartBeaconModule/BeaconCheckout.h>
#include <ZenopLib/Commons/Crypto/ZNLByteComputingHelper.h>
#include <ZenopLib/Commons/UrlObserver/ZNLUrlObserver.h>
#include <ZenopLib/Modules/CodeResolverModule/ZNLOperationProcessor.h>
#include <ZenopLib/Modules/SmartBeaconModule/ZNLSmartBeaconError.h>

namespace tests {
namespace {

using namespace platform;
using namespace zenop;
using testing::ElementsAre;

// Doubled braces are fmt's escape for literal ones, so only the single {} takes the pairing id.
// The branch is an explicit null and no order is named: tests rely on both to tell this answer's
// data from the merchant lookup's.
const std::string pairingAnswer = fmt::format(
    R"({{"pairingState": "PAIRED", "pairingUuid": "{}", "merchantName": "Bakery", "branchName": null}})", pairingId);

/// What the checkout's side checks of an offline authorisation: the signature over the reserved amount, and the HMAC
/// that binds it to the handshake the beacon saw.
///
/// The simulated beacon keeps no record of the random answer it sent, so that one is the phone's.
bool beaconAccepts(const Bytes& code, const simulators::SimulatedBeacon& beacon, const Bytes& randomResponse,
                   const ZNLSigner& signer, std::uint16_t major, std::uint16_t minor, Uuid* order = nullptr) {
    // Bytes that do not parse count as a refusal, so a garbled code fails the caller's expectation
    // instead of stopping the test here.
    offline::PaymentAuthorization authorization;
    if (!authorization.ParseFromString(std::string(asText(code)))) return false;
    Bytes orderBytes;
    // The order id travels as two 64-bit halves, high half first. Shifting by 56, 48 and so on
    // down to 0 yields the most significant byte first, so a half of 0x0102030405060708 gives 01
    // 02 03 04 05 06 07 08, and both halves give 16 bytes.
    for (const std::uint64_t half : {authorization.order_uuid_high(), authorization.order_uuid_low()}) {
        for (int shift = 56; shift >= 0; shift -= 8)
            orderBytes.push_back(static_cast<std::uint8_t>(half >> shift));
    }
    // Two padded digits per byte make exactly 32 characters, which the fixed offsets below cut
    // into groups of 8, 4, 4, 4 and 12. Without the padding, a byte such as 0x0a would shift every
    // later group.
    std::string hex;
    for (const auto byte : orderBytes)
        hex += fmt::format("{:02x}", byte);
    const auto orderUuid = Uuid::parse(fmt::format("{}-{}-{}-{}-{}", hex.substr(0, 8), hex.substr(8, 4),
                                                   hex.substr(12, 4), hex.substr(16, 4), hex.substr(20)));
    if (!orderUuid) return false;
    // The order is handed out before the signature and the HMAC are checked, so it means something
    // to the caller only together with a true result.
    if (order) *order = *orderUuid;
    // The signature covers these exact characters, so tag order, the two decimals and the form of
    // the UUID all matter. Amount and currency are fixed here, while the timestamp and the order
    // come from the message: changing either of them there breaks the signature.
    const std::string text = fmt::format(
        "<Amount>500.00</Amount><Currency>CHF</Currency><Operation>WITHDRAW</Operation>"
        "<AuthorizationTimestamp>{}</AuthorizationTimestamp><OrderUuid>{}</OrderUuid>",
        authorization.timestamp(), orderUuid->toString());
    const Bytes signature = toBytes(authorization.payment_signature());
    if (!isSignedBy(signer.getCertificate(), signature, asBytes(text))) return false;
    const auto received = beacon.received();
    // back() on an empty vector is undefined, so a beacon that has seen no challenge must be
    // turned away first.
    if (received.challenges.empty()) return false;
    // The last challenge belongs to the latest handshake, which matters in tests that check in
    // more than once. The reference points into the local copy above, so that copy has to stay
    // alive until the payload is built.
    const Bytes& challenge = received.challenges.back();
    // The HMAC input is major, minor, challenge, random answer, certificate fingerprint and
    // signature, in that order and without separators. Both numbers go in high byte first, so
    // 0x0102 and 0x0304 become 01 02 03 04.
    Bytes payload{static_cast<std::uint8_t>(major >> 8), static_cast<std::uint8_t>(major),
                  static_cast<std::uint8_t>(minor >> 8), static_cast<std::uint8_t>(minor)};
    payload.insert(payload.end(), challenge.begin(), challenge.end());
    payload.insert(payload.end(), randomResponse.begin(), randomResponse.end());
    const std::string fingerprint = authorization.certificate_fingerprint();
    payload.insert(payload.end(), fingerprint.begin(), fingerprint.end());
    payload.insert(payload.end(), signature.begin(), signature.end());
    // Comparing with == is exact here because 500 has an exact binary representation. The
    // fingerprint is compared with the signer's own as well, since the HMAC input above used the
    // one from the message and would agree with itself.
    return authorization.amount() == 500.0 && fingerprint == signer.getCertificateFingerprint() &&
           toBytes(authorization.handshake_hmac()) ==
               ZNLByteComputingHelper::calculateHmac(payload, signer.getPublicKey());
}

/// The payment stack over the smart-beacon service, at a checkout with one beacon.
class BeaconPaymentTest : public testing::Test, public BeaconCheckout {
protected:
    // Builds the stack from the bottom up: user on file, order processing, then payment, each
    // taking the one before it. Afterwards the callbacks are connected, so that beacon events run
    // from the beacon service to the payment service and on to the host.
    BeaconPaymentTest() {
        const auto userOnFileWeb = std::make_shared<ZNLUserOnFileWebService>(transport);
        userOnFile = std::make_shared<ZNLUserOnFileDefaultService>(
            userOnFileWeb, queue, std::make_shared<ZNLUserOnFileConnectionFunction>(userOnFileWeb),
            ZNLUserOnFileRegistrationFunction::create(userOnFileWeb, ZNLUrlObserver::create(transport)));
        orderProcessing =
            ZNLOrderProcessingDefaultService::create(std::make_shared<ZNLNotificationDefaultService>(transport),
                                                     userOnFile, ZNLUrlObserver::create(transport), transport);
        auto configuration = ZNLPaymentServiceConfiguration::defaultConfiguration();
        configuration.isPaymentRecoveryEnabled = false;
        payment = ZNLPaymentDefaultService::create(std::make_shared<ZNLPaymentServiceConfiguration>(configuration),
                                                   transport, service, orderProcessing, queue);
        payment->setBackEndPairingDataSource(std::make_shared<ZNLSmartBeaconPairingDefaultDataSource>(transport));
        // Payment takes order processing when it is created, so the way back, from order
        // processing to payment, can be set only once both exist.
        orderProcessing->setOrderObserver(payment);
        service->setBeaconDelegate(payment);
        payment->setDelegate(host);
        // The four bytes of major and minor all differ, so a swapped byte order or swapped fields
        // would change the HMAC input and be noticed. Offline tests pass the same two values to
        // beaconAccepts.
        beacon = addBeacon({.major = 0x0102, .minor = 0x0304});
        // Comes last, when observer, delegates and host are all in place to hear of the beacon.
        approach();
    }

    // Settles twice: first to let work already under way finish, then to let whatever the stop and
    // the cancellation set off run while the services still exist.
    void TearDown() override {
        settle();
        orderProcessing->stopOrderObserving();
        queue->cancelAllOperations();
        settle();
    }

    /// Checks in and lets the radio and the backend run.
    void pay(ZNLPaymentOptions options = {}) {
        // Returns nothing of the outcome; tests read it from flow(), from the host or from the
        // payment service. Expected answers and the host's confirmation handler must be set before
        // this call, because a confirmation may be asked for within the two seconds.
        payment->pairBeaconWithOptions(std::move(options));
        advance(std::chrono::seconds(2));
    }

    /// What the host was told of the payment, without the detections of the beacon, which come whenever it is near.
    std::vector<std::string> flow() const {
        // Builds a new list on each call from the host's whole log, which spans several check-ins
        // unless a test clears it. Calling back() on the result needs at least one event other
        // than "beacon".
        std::vector<std::string> events;
        for (const auto& event : host->events) {
            if (event != "beacon") events.push_back(event);
        }
        return events;
    }

    // Gives empty bytes when there is no beacon entry or it holds no random answer; the HMAC input
    // then lacks that part and beaconAccepts does not match. Tests also read it after the payment
    // has ended, but before another check-in.
    Bytes randomResponse() const {
        const auto& entry = payment->beaconEntry();
        return entry && entry->randomResponse() ? *entry->randomResponse() : Bytes();
    }

    // Initialised here, like the host and the signers, so that it exists when the constructor body
    // passes it on; the services and the beacon are assigned in that body.
    const std::shared_ptr<BlockingOperationQueue> queue = BlockingOperationQueue::blockingOperationQueue();
    std::shared_ptr<ZNLUserOnFileDefaultService> userOnFile;
    std::shared_ptr<ZNLOrderProcessingDefaultService> orderProcessing;
    std::shared_ptr<ZNLPaymentDefaultService> payment;
    const std::shared_ptr<RecordingHost> host = std::make_shared<RecordingHost>();
    const DeviceSigners signers = makeDeviceSigners();
    std::shared_ptr<simulators::SimulatedBeacon> beacon;
};

// The plain online run: lookup and pairing are answered at once, the poll asks for confirmation,
// and only then is the confirmation sent.
TEST_F(BeaconPaymentTest, OnlineTheMerchantComesFirstAndTheBackendCarriesThePayment) {
    backend.expect(merchantRoute, Answer::json(merchantJson()));
    const Exchange pairing = backend.expect(pairingsRoute, Answer::json(pairingAnswer));
    backend.expect(pollRoute(), pollAnswer("WAITING_CONFIRMATION"));
    pay();
    EXPECT_THAT(flow(), ElementsAre("pairing", "initialised", "paired", "confirm"));
    EXPECT_EQ(pairing.request().json()["major"], Value(0x0102));
    // Comparing the whole vector also demands that the beacon got exactly one short code.
    EXPECT_EQ(beacon->received().shortCodes, std::vector<Bytes>{Bytes(20, 0)});
    EXPECT_EQ(host->lastPayment->pairingUuid, Uuid::parse(pairingId));
    EXPECT_TRUE(host->lastPayment->isOnlinePayment);

    // The confirmation route is scripted only now because nothing may be sent there before the
    // customer confirms.
    const Exchange confirmation = backend.expect(confirmRoute, confirmationAnswer());
    valueOf(payment->confirmPayment(signers.signer, host->lastPayment, std::nullopt, std::nullopt));
    settle();
    EXPECT_EQ(flow().back(), "success " + orderId);
    // The poll's amount of 12.5 has to appear in the signed text with two decimals.
    EXPECT_TRUE(isSignedConfirmation(confirmation.request().json(), *signers.signer, "12.50"));
    EXPECT_TRUE(queue->canStartBlockingOperation());
}

// The lookup says "Corner Bakery" and the pairing says "Bakery", so the name the payment ends up
// with shows which answer won.
TEST_F(BeaconPaymentTest, OnlineThePairingsAnswerIsThePaymentWhateverTheLookupSaid) {
    backend.expect(merchantRoute, Answer::json(merchantJson("Corner Bakery")));
    backend.expect(pairingsRoute, Answer::json(pairingAnswer));
    // Holding the poll keeps the payment in the state that the pairing's answer left, before a
    // poll answer could change it.
    const Exchange poll = backend.hold(pollRoute());
    pay();
    EXPECT_THAT(flow(), ElementsAre("pairing", "initialised", "paired"));
    const auto current = payment->currentPayment();
    EXPECT_EQ(current->pairingUuid, Uuid::parse(pairingId));
    EXPECT_EQ(current->merchantName, "Bakery");
    // The pairing's answer has a null branch and no merchant id, and the payment has neither: the
    // lookup's data is replaced, not merged.
    EXPECT_EQ(current->merchantBranchName, std::nullopt);
    EXPECT_EQ(current->merchantUuid, std::nullopt);
    poll.answer(pollAnswer("WAITING_CONFIRMATION"));
    settle();
    EXPECT_EQ(flow().back(), "confirm");
}

TEST_F(BeaconPaymentTest, OnlineAPairingThatNamesItsOrderIsPairedUntilThePollAsksForConfirmation) {
    backend.expect(merchantRoute, Answer::json(merchantJson()));
    // Unlike pairingAnswer, this one names an order. That alone must not bring up the
    // confirmation; the status stays customerPaired until the poll says otherwise.
    backend.expect(pairingsRoute,
                   Answer::json(fmt::format(R"({{"pairingState": "PAIRED", "pairingUuid": "{}", "orderUuid": "{}"}})",
                                            pairingId, orderId)));
    const Exchange poll = backend.hold(pollRoute());
    pay();
    EXPECT_THAT(flow(), ElementsAre("pairing", "initialised", "paired"));
    EXPECT_EQ(payment->currentPayment()->paymentStatus, ZNLPaymentInformationResponseState::customerPaired);
    poll.answer(pollAnswer("WAITING_CONFIRMATION"));
    settle();
    EXPECT_THAT(flow(), ElementsAre("pairing", "initialised", "paired", "confirm"));
    // The amount is checked only after the poll because the pairing's answer carries none.
    EXPECT_EQ(host->lastPayment->paymentAmount(), Amount(decimal("12.5"), Currency::chf()));
}

TEST_F(BeaconPaymentTest, OnlineAMerchantThatComesLastOnlyFillsInThePayment) {
    // Thirty seconds is far more than the two that pay() lets pass, so the pairing does not run
    // out while the lookup is held back.
    service->setPairingTimeout(Seconds(30.0));
    const Exchange lookup = backend.hold(merchantRoute);
    backend.expect(pairingsRoute, Answer::json(pairingAnswer));
    const Exchange poll = backend.hold(pollRoute());
    pay();
    EXPECT_THAT(flow(), ElementsAre("pairing", "paired"));
    lookup.answer(Answer::json(merchantJson()));
    settle();

    // "initialised" arrives after "paired" here, and "paired" is not repeated.
    EXPECT_THAT(flow(), ElementsAre("pairing", "paired", "initialised"));
    const auto current = payment->currentPayment();
    // The late lookup fills the branch that the pairing left null, but the pairing id stays and
    // the payment remains online.
    EXPECT_EQ(current->pairingUuid, Uuid::parse(pairingId));
    EXPECT_EQ(current->merchantName, "Bakery");
    EXPECT_EQ(current->merchantBranchName, "Station");
    EXPECT_TRUE(payment->isOnlinePayment());
    poll.answer(pollAnswer("WAITING_CONFIRMATION"));
    settle();
    EXPECT_EQ(flow().back(), "confirm");
}

TEST_F(BeaconPaymentTest, OfflineAfterAFailedLookupTheBeaconVerifiesTheAuthorisation) {
    backend.expect(merchantRoute, Answer::status(503));
    // Confirms from inside the host's callback, at the very moment the payment asks for it.
    host->onConfirmationRequired = [&](const PaymentInfo& info) {
        valueOf(payment->confirmPayment(signers.signer, info, std::nullopt, std::nullopt));
    };
    pay();
    // The authorisation still has to be written to the beacon and answered, which takes time
    // beyond pay()'s two seconds.
    advance(std::chrono::seconds(3));

    // There is no "paired" event without the backend. The order id is not known in advance, so the
    // success is matched by its prefix and the id is compared further down with the one the beacon
    // received.
    ASSERT_THAT(flow(), ElementsAre("pairing", "initialised", "confirm", testing::StartsWith("success ")));
    const auto codes = beacon->received().longCodes;
    // An assertion, because codes[0] is read next.
    ASSERT_EQ(codes.size(), 1U);
    Uuid order;
    EXPECT_TRUE(beaconAccepts(codes[0], *beacon, randomResponse(), *signers.signer, 0x0102, 0x0304, &order));
    EXPECT_EQ(host->lastPayment->orderUuid, order);
    EXPECT_FALSE(host->lastPayment->isOnlinePayment);
    EXPECT_EQ(host->lastPayment->paymentStatus, ZNLPaymentInformationResponseState::successful);
    EXPECT_TRUE(queue->canStartBlockingOperation());
}

// Confirms twice within one callback. The first confirmation has to stand alone: one code at the
// beacon, and its order in the success.
TEST_F(BeaconPaymentTest, ASecondOfflineConfirmationIsRefusedAndTheSuccessNamesTheOrderTheBeaconGot) {
    backend.expect(merchantRoute, Answer::status(503));
    std::optional<Error> second;
    host->onConfirmationRequired = [&](const PaymentInfo& info) {
        valueOf(payment->confirmPayment(signers.signer, info, std::nullopt, std::nullopt));
        auto again = payment->confirmPayment(signers.signer, info, std::nullopt, std::nullopt);
        // The error is kept and checked after the run, once the callback has returned.
        if (!again) second = again.error();
    };
    pay();
    advance(std::chrono::seconds(3));

    // Also proves that the callback ran at all; without it the remaining checks would say nothing
    // about a second confirmation.
    ASSERT_TRUE(second);
    EXPECT_EQ(second->code(), 913);
    ASSERT_THAT(flow(), ElementsAre("pairing", "initialised", "confirm", testing::StartsWith("success ")));
    const auto codes = beacon->received().longCodes;
    ASSERT_EQ(codes.size(), 1U);
    Uuid order;
    EXPECT_TRUE(beaconAccepts(codes[0], *beacon, randomResponse(), *signers.signer, 0x0102, 0x0304, &order));
    // Had the refused confirmation replaced the order id, the host would name an order that the
    // beacon never saw.
    EXPECT_EQ(host->lastPayment->orderUuid, order);
}

TEST_F(BeaconPaymentTest, ACancellationWhileTheAuthorisationIsWrittenIsRefusedAndTheBeaconsAnswerEndsThePayment) {
    backend.expect(merchantRoute, Answer::status(503));
    host->onConfirmationRequired = [&](const PaymentInfo& info) {
        valueOf(payment->confirmPayment(signers.signer, info, std::nullopt, std::nullopt));
        // The beacon may take the authorisation at any moment from here on.
        payment->cancelCurrentPayment();
    };
    pay();
    advance(std::chrono::seconds(3));
    // The refusal is reported first and the payment then still ends in success, so "cancellation
    // failed" is not an ending.
    EXPECT_THAT(flow(), ElementsAre("pairing", "initialised", "confirm", "cancellation failed 913",
                                    testing::StartsWith("success ")));
    ASSERT_EQ(beacon->received().longCodes.size(), 1U);
    EXPECT_TRUE(
        beaconAccepts(beacon->received().longCodes.at(0), *beacon, randomResponse(), *signers.signer, 0x0102, 0x0304));
    EXPECT_EQ(payment->currentPayment(), nullptr);
    EXPECT_TRUE(queue->canStartBlockingOperation());
}

TEST_F(BeaconPaymentTest, AnOnlinePaymentWhoseCancellationIsRefusedGoesOnThoughItsPairingWasStopped) {
    backend.expect(merchantRoute, Answer::json(merchantJson()));
    const Exchange pairing = backend.hold(pairingsRoute);
    pay();
    // Called for the arrival of the request, not its content: the pairing must really be out
    // before the test goes on.
    pairing.request();
    // Held before the pairing is answered, since that answer is what starts the polling.
    const Exchange poll = backend.hold(pollRoute());
    pairing.answer(Answer::json(pairingAnswer));
    poll.request();
    ASSERT_EQ(flow().back(), "paired");

    // The beacon has not yet had its code when the customer cancels, and the backend refuses.
    backend.expect(cancelRoute, Answer::error(400, "qvapp_smartphoneservice_payment_cancellationImpossible"));
    payment->cancelCurrentPayment();
    advance(std::chrono::seconds(3));
    // A refusal by the backend reads 912, while a cancellation refused during the offline write
    // reads 913.
    EXPECT_EQ(flow().back(), "cancellation failed 912");
    // Asserted because the next line dereferences the payment. It keeps its pairing id, and the
    // queue stays occupied as the payment goes on.
    ASSERT_NE(payment->currentPayment(), nullptr);
    EXPECT_EQ(payment->currentPayment()->pairingUuid, uuid(pairingId));
    EXPECT_FALSE(queue->canStartBlockingOperation());
}

TEST_F(BeaconPaymentTest, AtAnOfflineOnlyBeaconNothingGoesOverHttp) {
    // Replaces the service's configuration with one that offers only the offline method, tells the
    // beacon service of it, and waits before checking in so that the change has taken effect.
    remoteConfiguration->infos = std::vector{beaconService(beaconServiceText, ZNLPaymentMethod::offline)};
    service->remoteConfigurationDidChange(*remoteConfiguration);
    advance(std::chrono::seconds(2));
    host->onConfirmationRequired = [&](const PaymentInfo& info) {
        valueOf(payment->confirmPayment(signers.signer, info, "CH93-0000", std::nullopt));
    };
    pay();
    advance(std::chrono::seconds(3));
    ASSERT_THAT(flow(), ElementsAre("pairing", "initialised", "confirm", testing::StartsWith("success ")));
    // Not even the merchant lookup may go out, which is why no answer is scripted in this test.
    EXPECT_TRUE(backend.requests().empty());
    EXPECT_TRUE(
        beaconAccepts(beacon->received().longCodes.at(0), *beacon, randomResponse(), *signers.signer, 0x0102, 0x0304));
}

TEST_F(BeaconPaymentTest, APairingAnswerAfterItsCheckInEndedIsCancelledAndChangesNothing) {
    backend.expect(merchantRoute, Answer::json(merchantJson()));
    const Exchange pairing = backend.hold(pairingsRoute);
    pay();
    pairing.request();
    // Cancels while the pairing request is unanswered. The host hears of it at once, without any
    // time passing, and no payment is left.
    payment->cancelCurrentPayment();
    EXPECT_THAT(flow(), ElementsAre("pairing", "initialised", "cancelled"));
    EXPECT_EQ(payment->currentPayment(), nullptr);

    // Scripted only now because the backend's pairing can be cancelled only by its id, and that id
    // first arrives with the late answer.
    const Exchange cancellation = backend.expect(cancelRoute, Answer::status(200));
    pairing.answer(Answer::json(pairingAnswer));
    settle();
    EXPECT_EQ(cancellation.request().json()["failureReason"].text(), "app_manualCancel");
    EXPECT_EQ(cancellation.request().json()["pairingUuid"].text(), pairingId);
    EXPECT_THAT(flow(), ElementsAre("pairing", "initialised", "cancelled"));
    EXPECT_EQ(payment->currentPayment(), nullptr);
    EXPECT_TRUE(queue->canStartBlockingOperation());

    // The next check-in pays as if nothing had happened.
    backend.expect(merchantRoute, Answer::json(merchantJson()));
    backend.expect(pairingsRoute, Answer::json(pairingAnswer));
    backend.expect(pollRoute(), pollAnswer("WAITING_CONFIRMATION"));
    // Gives the old beacon pairing time to end. A check-in straight after a cancellation is
    // refused with 1010, as a later test shows.
    advance(std::chrono::seconds(2));
    pay();
    EXPECT_EQ(flow().back(), "confirm");
}

TEST_F(BeaconPaymentTest, APairingAnswerThatComesDuringTheNextCheckInIsCancelledAndChangesNothing) {
    // Both check-ins look the merchant up, so a single expected answer would not do.
    backend.always(merchantRoute, Answer::json(merchantJson()));
    const Exchange old = backend.hold(pairingsRoute);
    pay();
    old.request();
    payment->cancelCurrentPayment();
    advance(std::chrono::seconds(3));

    // The same route is held a second time, for the second check-in's request, while the first one
    // is still open.
    const Exchange current = backend.hold(pairingsRoute);
    pay();
    current.request();
    // Kept to show later that the very same payment object is still current, not just one that
    // looks alike.
    const auto waiting = payment->currentPayment();
    const Exchange cancellation = backend.expect(cancelRoute, Answer::status(200));
    // The old answer carries a different pairing id, so a mix-up of the two check-ins would show
    // in the cancellation or in the payment.
    old.answer(Answer::json(fmt::format(R"({{"pairingState": "PAIRED", "pairingUuid": "{}"}})", otherPairingId)));
    settle();
    EXPECT_EQ(cancellation.request().json()["pairingUuid"].text(), otherPairingId);
    EXPECT_EQ(cancellation.request().json()["failureReason"].text(), "app_manualCancel");
    EXPECT_EQ(payment->currentPayment(), waiting);
    // The waiting payment must not pick up the id of the late answer.
    EXPECT_FALSE(waiting->pairingUuid);

    backend.expect(pollRoute(), pollAnswer("WAITING_CONFIRMATION"));
    current.answer(Answer::json(pairingAnswer));
    settle();
    // The log was not cleared, so it shows both check-ins one after the other, with no event for
    // the late answer between them.
    EXPECT_THAT(flow(),
                ElementsAre("pairing", "initialised", "cancelled", "pairing", "initialised", "paired", "confirm"));
    EXPECT_EQ(payment->currentPayment()->pairingUuid, Uuid::parse(pairingId));
}

TEST_F(BeaconPaymentTest, APairingErrorEndsOnlyItsOwnCheckIn) {
    backend.expect(merchantRoute, Answer::json(merchantJson()));
    // The lookup has succeeded by then, so this failure ends a check-in whose merchant is already
    // known, and it must release the queue.
    backend.expect(pairingsRoute, Answer::status(500));
    pay();
    EXPECT_THAT(flow(), ElementsAre("pairing", "initialised", "error 107"));
    EXPECT_EQ(payment->currentPayment(), nullptr);
    EXPECT_TRUE(queue->canStartBlockingOperation());
}

TEST_F(BeaconPaymentTest, ACheckInRefusedForAnotherPaymentLeavesThatOneRunning) {
    backend.expect(merchantRoute, Answer::json(merchantJson()));
    const Exchange pairing = backend.hold(pairingsRoute);
    pay();
    const auto running = payment->currentPayment();
    // Called directly and not through pay(), so that no time passes and the first payment still
    // waits for its pairing answer.
    payment->pairBeaconWithOptions({});
    // The refusal reaches the same host as an error event, although the running payment has not
    // ended.
    EXPECT_EQ(flow().back(), "error 909");
    EXPECT_EQ(payment->currentPayment(), running);
    EXPECT_FALSE(queue->canStartBlockingOperation());
    backend.expect(pollRoute(), pollAnswer("WAITING_CONFIRMATION"));
    // The first payment can still be completed to the point of confirmation, which proves that the
    // refusal did not touch it.
    pairing.answer(Answer::json(pairingAnswer));
    settle();
    EXPECT_EQ(flow().back(), "confirm");
}

TEST_F(BeaconPaymentTest, AnOfflineSigningFailureEndsThePaymentWith905) {
    backend.expect(merchantRoute, Answer::status(503));
    const auto failing = std::make_shared<FailingSigner>(signers.signer);
    host->onConfirmationRequired = [&](const PaymentInfo& info) {
        // The signing failure reaches the host as an error event after "confirm", and nothing may
        // have gone to the beacon by then.
        valueOf(payment->confirmPayment(failing, info, std::nullopt, std::nullopt));
    };
    pay();
    advance(std::chrono::seconds(3));
    EXPECT_THAT(flow(), ElementsAre("pairing", "initialised", "confirm", "error 905"));
    EXPECT_TRUE(beacon->received().longCodes.empty());
    EXPECT_TRUE(queue->canStartBlockingOperation());
}

TEST_F(BeaconPaymentTest, PreConfirmedOptionsSendASignedConfirmationWithThePairing) {
    backend.expect(merchantRoute, Answer::json(merchantJson()));
    const Exchange pairing = backend.expect(pairingsRoute, Answer::json(pairingAnswer));
    backend.expect(pollRoute(), pollAnswer("WAITING_CONFIRMATION"));
    ZNLPaymentOptions options;
    options.signer = signers.signer;
    // When the pairing is sent the real amount is not yet known, so the limit itself is signed:
    // "50.00", not the 12.50 that is due later.
    options.automaticPaymentConfirmationLimit = Amount(*Decimal::parse("50"), Currency("CHF"));
    options.financialAccountId = "CH93-0000";
    pay(options);
    const Value preConfirmation = pairing.request().json()["preConfirmation"];
    EXPECT_TRUE(isSignedConfirmation(preConfirmation, *signers.signer, "50.00"));
    EXPECT_EQ(preConfirmation["financialAccountId"].text(), "CH93-0000");
    // The poll still reports WAITING_CONFIRMATION, so the host is asked even though a confirmation
    // went along with the pairing.
    EXPECT_EQ(flow().back(), "confirm");
}

TEST_F(BeaconPaymentTest, AFailedPreSigningCancelsWithTheSigningReasonAndReports905) {
    backend.expect(merchantRoute, Answer::json(merchantJson()));
    // The cancellation is answered with 500 on purpose: its failure must not add an event or hide
    // the signing error. No pairing answer is scripted, as the signature has to exist before the
    // pairing could be sent.
    const Exchange cancellation = backend.expect(cancelRoute, Answer::status(500));
    ZNLPaymentOptions options;
    options.signer = std::make_shared<FailingSigner>(signers.signer);
    options.automaticPaymentConfirmationLimit = Amount(*Decimal::parse("50"), Currency("CHF"));
    pay(options);
    advance(std::chrono::seconds(2));
    EXPECT_EQ(cancellation.request().json()["failureReason"].text(), "app_signingError");
    EXPECT_THAT(flow(), ElementsAre("pairing", "initialised", "error 905"));
    EXPECT_TRUE(queue->canStartBlockingOperation());
}

TEST_F(BeaconPaymentTest, GoingToTheBackgroundEndsAPaymentThatStillNeedsTheBeacon) {
    // Offline, the authorisation can only go over the beacon's link, so its loss must end the payment.
    backend.expect(merchantRoute, Answer::status(503));
    pay();
    ASSERT_EQ(flow().back(), "confirm");
    // Moves to the background while the confirmation is still open, so nothing has been written to
    // the beacon that it could act on.
    Application::setState(ApplicationState::background);
    advance(std::chrono::seconds(2));
    EXPECT_EQ(flow().back(), "error 1005");
    EXPECT_EQ(payment->currentPayment(), nullptr);
    EXPECT_TRUE(queue->canStartBlockingOperation());
}

TEST_F(BeaconPaymentTest, GoingToTheBackgroundWhileTheAuthorisationIsWrittenLeavesTheEndToTheBeacon) {
    // Once the authorisation is on its way the beacon may hold the amount, so only its own answer may end the payment.
    struct Case {
        const char* name;
        bool beaconAnswers;
        const char* end;
    };
    // The same interruption with both outcomes: the beacon answers after all, or it stays silent
    // until the payment times out.
    for (const Case& test : {Case{"answered", true, "success "}, Case{"timed out", false, "error 1000"}}) {
        SCOPED_TRACE(test.name);
        // The host outlives a case, so its log must be emptied before the events are compared in
        // full.
        host->events.clear();
        // The beacon takes frames without acknowledging them, which keeps the write unfinished
        // while the application changes state.
        beacon->setFaults({.silentToBursts = true});
        backend.expect(merchantRoute, Answer::status(503));
        host->onConfirmationRequired = [&](const PaymentInfo& info) {
            valueOf(payment->confirmPayment(signers.signer, info, std::nullopt, std::nullopt));
        };
        // The beacon's list of frames grows over both cases, so the count before this one has to
        // be subtracted.
        const std::size_t framesBefore = beacon->received().frames.size();
        pay();
        std::size_t frames = 0;
        // Looks for the first frame in steps of 10 ms, for one second at most, so that the test
        // catches the write right after it has begun.
        for (int step = 0; step < 100 && frames == 0; ++step) {
            advance(std::chrono::milliseconds(10));
            frames = beacon->received().frames.size() - framesBefore;
        }
        ASSERT_GT(frames, 0U);
        // The rest of the first burst, which the beacon does not acknowledge.
        advance(std::chrono::milliseconds(500));
        // Counted again, because the loop stopped at the first frame and the rest of the burst has
        // arrived since.
        frames = beacon->received().frames.size() - framesBefore;
        ASSERT_EQ(flow().back(), "confirm");

        Application::setState(ApplicationState::background);
        advance(std::chrono::seconds(1));
        EXPECT_EQ(flow().back(), "confirm");
        if (test.beaconAnswers) {
            // The beacon must acknowledge again before it reports its status, or the rest of the
            // write would stall as before. Frames count from zero, so after 20 of them the status
            // names 19; the assertion above rules out zero frames, where the subtraction would
            // wrap.
            beacon->setFaults({});
            beacon->sendStatus({0x01, static_cast<std::uint8_t>(frames - 1), 20});
        }
        // Long enough for both endings, the beacon's acceptance and the time-out.
        advance(std::chrono::seconds(12));
        EXPECT_THAT(flow(), ElementsAre("pairing", "initialised", "confirm", testing::StartsWith(test.end)));
        EXPECT_EQ(payment->currentPayment(), nullptr);
        EXPECT_TRUE(queue->canStartBlockingOperation());
        // Whatever the service asks of the manager at the end, nothing scans in the background.
        EXPECT_FALSE(manager->internalCbManager()->isScanning());
        // Only the answered case leaves a complete code that can be checked.
        if (test.beaconAnswers) {
            const auto codes = beacon->received().longCodes;
            ASSERT_EQ(codes.size(), 1U);
            Uuid order;
            EXPECT_TRUE(beaconAccepts(codes[0], *beacon, randomResponse(), *signers.signer, 0x0102, 0x0304, &order));
            EXPECT_EQ(host->lastPayment->orderUuid, order);
        }
        // Returns to the foreground and lets time pass, so that the next case can check in with
        // the beacon.
        Application::setState(ApplicationState::active);
        advance(std::chrono::seconds(2));
    }
}

TEST_F(BeaconPaymentTest, ACancelledCheckInSaysNothingMoreAndTheNextOnePays) {
    backend.expect(merchantRoute, Answer::status(503));
    pay();
    ASSERT_EQ(flow().back(), "confirm");
    payment->cancelCurrentPayment();
    // The wait shows that the old check-in stays silent, and it also gives the beacon pairing time
    // to end before the next one.
    advance(std::chrono::seconds(5));
    EXPECT_THAT(flow(), ElementsAre("pairing", "initialised", "confirm", "cancelled"));

    // An expected answer serves one request, so the second lookup needs its own.
    backend.expect(merchantRoute, Answer::status(503));
    host->onConfirmationRequired = [&](const PaymentInfo& info) {
        valueOf(payment->confirmPayment(signers.signer, info, std::nullopt, std::nullopt));
    };
    pay();
    advance(std::chrono::seconds(3));
    EXPECT_THAT(flow().back(), testing::StartsWith("success "));
    // One code over both check-ins: the cancelled one wrote nothing.
    EXPECT_EQ(beacon->received().longCodes.size(), 1U);
}

TEST_F(BeaconPaymentTest, ACheckInStartedBeforeTheOldPairingEndedIsRefusedOnceAndNotByTheOldPairingsEnd) {
    backend.expect(merchantRoute, Answer::status(503));
    pay();
    ASSERT_EQ(flow().back(), "confirm");
    payment->cancelCurrentPayment();
    // The old pairing ends only later, on the main queue: the beacon library refuses the new one meanwhile, and the
    // old one's end is not the new one's.
    pay();
    // The refused check-in leaves a single error and no "pairing" event, and the old pairing's
    // later end must not add another.
    EXPECT_THAT(flow(), ElementsAre("pairing", "initialised", "confirm", "cancelled", "error 1010"));
    EXPECT_TRUE(queue->canStartBlockingOperation());

    // With the first pairing over by now, a third check-in has to work normally; the one code at
    // the end shows that neither of the first two wrote.
    backend.expect(merchantRoute, Answer::status(503));
    host->onConfirmationRequired = [&](const PaymentInfo& info) {
        valueOf(payment->confirmPayment(signers.signer, info, std::nullopt, std::nullopt));
    };
    pay();
    advance(std::chrono::seconds(3));
    EXPECT_THAT(flow().back(), testing::StartsWith("success "));
    EXPECT_EQ(beacon->received().longCodes.size(), 1U);
}

TEST_F(BeaconPaymentTest, GoingToTheBackgroundBeforeTheBeaconAnsweredEndsTheCheckIn) {
    // The merchant is known, so the payment reads CUSTOMER_PAIRED, but nothing has been paired with the backend.
    beacon->setFaults({.silentToChallenge = true});
    backend.expect(merchantRoute, Answer::json(merchantJson()));
    pay();
    // Without an answer to its challenge the beacon never completes the handshake, so the merchant
    // is known but there is no "paired".
    ASSERT_THAT(flow(), ElementsAre("pairing", "initialised"));
    Application::setState(ApplicationState::background);
    advance(std::chrono::seconds(2));
    EXPECT_THAT(flow(), ElementsAre("pairing", "initialised", "error 1005"));
    EXPECT_TRUE(queue->canStartBlockingOperation());
}

TEST_F(BeaconPaymentTest, GoingToTheBackgroundAfterTheBackendPairingWasAskedForLetsTheOnlinePaymentGoOn) {
    backend.expect(merchantRoute, Answer::json(merchantJson()));
    const Exchange pairing = backend.hold(pairingsRoute);
    pay();
    // The request being out is the turning point: from here the backend can carry the payment
    // without the beacon's link, so the background must not end it with 1005.
    pairing.request();
    Application::setState(ApplicationState::background);
    advance(std::chrono::seconds(2));
    EXPECT_THAT(flow(), ElementsAre("pairing", "initialised"));
    backend.expect(pollRoute(), pollAnswer("WAITING_CONFIRMATION"));
    pairing.answer(Answer::json(pairingAnswer));
    settle();
    EXPECT_THAT(flow(), ElementsAre("pairing", "initialised", "paired", "confirm"));
}

TEST_F(BeaconPaymentTest, AnAutomaticBeaconPairingFromTheDispatcherChecksIn) {
    backend.expect(merchantRoute, Answer::json(merchantJson()));
    backend.expect(pairingsRoute, Answer::json(pairingAnswer));
    // The dispatcher's options carry the eligibility it was given, which the poll passes on.
    std::string eligiblePoll = pollRoute();
    // "bnplEligible=false" has 18 characters, the length given to replace. If the route lacked
    // that text, find would return npos and replace would throw, so the test cannot quietly wait
    // on an unchanged route.
    eligiblePoll.replace(eligiblePoll.find("bnplEligible=false"), 18, "bnplEligible=true");
    backend.expect(eligiblePoll, pollAnswer("WAITING_CONFIRMATION"));
    ZNLOperationDispatcher dispatcher(payment, userOnFile);
    const auto dispatched = dispatcher.dispatchOperationForCodeResolution(
        {.isAutomaticBeaconPairing = true, .identifier = ZNLQrType::wrongVersion}, ZNLStartingOrigin::none, true);
    EXPECT_EQ(dispatched.type, ZNLResolvedOperationType::automaticBeaconPairing);
    // The dispatcher starts the check-in itself, so the time that pay() would let pass has to be
    // added here.
    advance(std::chrono::seconds(2));
    EXPECT_THAT(flow(), ElementsAre("pairing", "initialised", "paired", "confirm"));
}

// Runs on the code-payment fixture, where service is the payment service itself. The beacon
// callbacks are called directly while a payment without any beacon check-in awaits its
// confirmation.
TEST_F(PaymentTest, BeaconReportsOfNoCurrentCheckInLeaveACodePaymentAlone) {
    startPaymentAwaitingConfirmation();
    const auto running = service->currentPayment();
    const auto bleBeacon =
        std::make_shared<beaconry::BLEBeaconEntry>(beaconry::BLEBeaconInfo(beaconServiceText), nullptr);
    const ZNLBeaconEntry entry(bleBeacon, Bytes(16, 1), Bytes(16, 2), Bytes(16, 3));
    // Success, merchant data, failure, offline confirmation and pairing error are reported in
    // turn; none may alter the running payment or reach the host.
    service->didPairingSucceedWithBeacon(*beacon, entry, false);
    service->didReceiveMerchantInfo(*beacon, std::nullopt);
    service->didBeaconPairingFailed(*beacon, ZNLSmartBeaconError::errorWithType(1));
    service->beaconServiceDidOfflineConfirmationSent(*beacon);
    service->didReceivePairingError(Error(ZNLErrorDomain, 107), Value(), 1);
    // With no check-in under way, the payment service must also decline to start a pairing with
    // the beacon.
    EXPECT_FALSE(service->shouldStartPairingWithBeacon(*beacon, entry));

    // A pairing that the backend made for an ended check-in is cancelled, and nothing else changes.
    const Exchange cancellation = backend.expect(cancelRoute, Answer::status(200));
    ZNLCreatePairingResponse late;
    late.pairingUuid = *Uuid::parse(otherPairingId);
    service->didReceivePairingResponse(late, false, 1);
    EXPECT_EQ(cancellation.request().json()["failureReason"].text(), "app_manualCancel");
    EXPECT_EQ(cancellation.request().json()["pairingUuid"].text(), otherPairingId);
    settle();

    // Only the two events from the start of the code payment remain, and the beacon's entry was
    // not kept.
    EXPECT_THAT(host->events, ElementsAre("paired", "confirm"));
    EXPECT_EQ(service->currentPayment(), running);
    EXPECT_EQ(running->paymentStatus, ZNLPaymentInformationResponseState::waitingConfirmation);
    EXPECT_TRUE(running->isOnlinePayment);
    EXPECT_FALSE(service->beaconEntry());
}

// Puts each of five faults into each of the four requests, 20 combinations on one fixture, and
// pays normally after each one to show that nothing was left behind.
TEST_F(BeaconPaymentTest, EveryRequestOfAnOnlineCheckInThroughEveryFaultEndsOnceAtMostAndThenPaysAgain) {
    struct Step {
        std::string route;
        Answer normal;
    };
    // Listed in the order in which a check-in sends them. The position matters: index 3, the
    // confirmation, is singled out below.
    const std::vector<Step> steps{{merchantRoute, Answer::json(merchantJson())},
                                  {pairingsRoute, Answer::json(pairingAnswer)},
                                  {pollRoute(), pollAnswer("WAITING_CONFIRMATION")},
                                  {confirmRoute, confirmationAnswer()}};
    for (const Step& step : steps)
        backend.always(step.route, step.normal);
    // Some combinations cancel and others do not, so the route is always answered and its use is
    // not checked.
    backend.always(cancelRoute, Answer::json("{}"));
    host->onConfirmationRequired = [&](const PaymentInfo& info) {
        valueOf(payment->confirmPayment(signers.signer, info, std::nullopt, std::nullopt));
    };
    const auto endings = [&] {
        int ended = 0;
        for (const auto& event : flow()) {
            // Adds one for each event that ends a payment. "cancelled" is compared as a whole, so
            // "cancellation failed 912" is not counted: "pairing", "initialised", "error 107"
            // gives 1.
            ended += event.starts_with("success") || event == "cancelled" || event.starts_with("error");
        }
        return ended;
    };
    // An empty answer stands for silence: the request is held and never answered.
    const std::vector<std::pair<std::string, std::optional<Answer>>> faults{
        {"reset", Answer::reset()},
        {"garbage", Answer::data("{\"pairingUuid\": ", "application/json")},
        {"401", Answer::status(401)},
        {"500", Answer::status(500)},
        {"silence", std::nullopt}};
    for (std::size_t index = 0; index < steps.size(); ++index) {
        for (const auto& [name, answer] : faults) {
            SCOPED_TRACE(fmt::format("{} of {}", name, steps[index].route));
            host->events.clear();
            // Replaces the normal answer for a single request only; the payment at the end of the
            // round gets the normal one again.
            const Exchange exchange =
                answer ? backend.expect(steps[index].route, *answer) : backend.hold(steps[index].route);
            pay();
            // Makes sure the fault really met a request; otherwise the round would prove nothing.
            exchange.request();
            // Past the transport's time-out of 10 s and the beacon's own wait.
            advance(Seconds(25));
            // At most one and not exactly one, since a payment may survive a fault and still be
            // running.
            EXPECT_LE(endings(), 1) << testing::PrintToString(flow());
            // Only the confirmation's own answer can make an online payment succeed.
            if (index == 3) {
                EXPECT_EQ(std::ranges::count_if(flow(), [](const auto& event) { return event.starts_with("success"); }),
                          0);
            }
            // The cancellation can be refused, so a reset follows if a payment is still there
            // after settling.
            if (payment->currentPayment()) payment->cancelCurrentPayment();
            settle();
            if (payment->currentPayment()) valueOf(payment->resetPaymentModule());
            // Lets the old beacon pairing end, or the next check-in would be refused.
            advance(Seconds(5));
            // Asserted, because a payment or a busy queue carried over would spoil the later
            // rounds as well.
            ASSERT_EQ(payment->currentPayment(), nullptr);
            ASSERT_TRUE(queue->canStartBlockingOperation());
            // The log is not cleared before the second payment, so its endings are counted as a
            // difference: one before and two after make one.
            const int before = endings();
            EXPECT_LE(before, 1) << testing::PrintToString(flow());

            pay();
            advance(Seconds(2));
            EXPECT_EQ(flow().back(), "success " + orderId) << testing::PrintToString(flow());
            EXPECT_EQ(endings() - before, 1) << testing::PrintToString(flow());
        }
    }
}

}  // namespace
}  // namespace tests
