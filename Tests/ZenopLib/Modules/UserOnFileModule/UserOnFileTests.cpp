/*
 * Exercises registering a user on file, observing a registration on its own, and listing, updating
 * and revoking connections, all against a scripted backend and a clock moved by hand. A
 * registration first takes the blocking queue, then has its certificate request signed and
 * uploaded, and then polls until a state arrives or thirty seconds pass; some endings also send a
 * cancellation. The queue is the state shared between operations, so many tests check when it is
 * free again. Failures are compared as chains of codes, from the outermost error inwards.
 */
#include <atomic>
#include <latch>
#include <thread>

#include <gmock/gmock.h>

#include <Platform/Core/Json/Coding.h>
#include <Platform/Core/Text/Format.h>
#include <Tests/Support/Backend/BackendFixture.h>
#include <Tests/Support/Security/SecuritySupport.h>
#include <ZenopLib/Commons/UrlObserver/ZNLUrlObserver.h>
#include <ZenopLib/Modules/PaymentModule/ZNLPaymentOperation.h>
#include <ZenopLib/Modules/UserOnFileModule/ZNLUserOnFileDefaultService.h>
#include <ZenopLib/Modules/UserOnFileModule/ZNLUserOnFileRegistrationObserver.h>

namespace tests {
namespace {

using namespace zenop;
using testing::ElementsAre;

using Connection = ZNLUofConnectionResponse;
using Offer = ZNLUofRegistrationResponse;

const std::string orderId = "0a0a0a0a-0000-4000-8000-00000000000a";
const std::string connectionId = "cccccccc-0000-4000-8000-00000000000c";
// Stands in wherever a second or an unrelated identity is needed, so that mixing it up with the
// connection under test becomes visible.
const std::string otherId = "dddddddd-0000-4000-8000-00000000000d";

const std::string uploadRoute = "POST /smartphone/service/v22/uof/registrations";
// A cancellation names the order, not the connection. It can therefore be sent before an upload
// has returned a connection UUID.
const std::string cancelRoute = "PUT /smartphone/service/v22/uof/registrations/" + orderId + "/cancellations";
const std::string listRoute = "GET /smartphone/service/v22/uof/connections";
const std::string updateRoute = "PUT /smartphone/service/v22/uof/connections/" + connectionId;
const std::string revokeRoute = updateRoute + "/cancellations";

std::string pollRoute(const std::string& id = connectionId) {
    // The application state is part of the route, so a poll that reported anything but UNKNOWN
    // would not match the script.
    return "GET /smartphone/activenotificationservice/v16/monitorUofRegistration?appState=UNKNOWN&uofConnectionUuid=" +
           id;
}

std::string connectionJson(std::string_view state = "PROCESSING", std::string_view id = connectionId) {
    // Doubled braces are literal ones for the formatter. The numbered fields let one UUID fill the
    // three identifiers that these tests do not tell apart, while the connection's own UUID stays
    // separate.
    return fmt::format(R"({{"certificateUuid": "{0}", "merchantLogoUuid": "{0}", "merchantUuid": "{0}",
                            "merchantName": "Bakery", "creationDate": "2026-01-15T12:00:00Z",
                            "uofConnectionUuid": "{1}", "connectionState": "{2}"}})",
                       otherId, id, state);
}

Answer stateAnswer(std::string_view state) {
    return Answer::json(fmt::format(
        R"({{"pollingInterval": 100, "uofConnectionRegistrationState": {{"registrationState": "{}"}}}})", state));
}

Answer cancelledAnswer() {
    return Answer::json(fmt::format(R"({{"orderState": "CANCELED_BY_APP", "orderUuid": "{}"}})", orderId));
}

Answer refusal() {
    return Answer::error(400, "qvapp_refused");
}

/// The code of the library error and those of the library errors below it.
template <class T>
std::vector<int> codesOf(const Result<T>& result) {
    std::vector<int> codes;
    // The walk ends at the first error of a foreign domain, so causes from decoding or transport
    // do not appear. A success gives an empty list, which means that expecting any code also
    // proves the failure.
    for (auto error = result.failure(); error && error->domain() == ZNLErrorDomain; error = error->cause()) {
        codes.push_back(error->code());
    }
    return codes;
}

void expectInconsistency(std::string_view reason, const std::function<void()>& body) {
    // Misuse of the service raises an exception instead of returning a failure, so the name and
    // the exact reason are both compared.
    const Exception exception = thrownBy(body);
    EXPECT_EQ(exception.name(), "ZNLInternalInconsistencyException");
    EXPECT_EQ(exception.reason(), reason);
}

class UserOnFileTest : public BackendTest {
protected:
    const std::shared_ptr<BlockingOperationQueue> queue = BlockingOperationQueue::blockingOperationQueue();
    const std::shared_ptr<ZNLUserOnFileWebService> webService = std::make_shared<ZNLUserOnFileWebService>(transport);
    // Members are initialised in the order of their declaration, so the web service and the queue
    // must stay above this one. It is not const because some tests drop the service or put their
    // own in its place.
    std::shared_ptr<ZNLUserOnFileDefaultService> service = std::make_shared<ZNLUserOnFileDefaultService>(
        webService, queue, std::make_shared<ZNLUserOnFileConnectionFunction>(webService),
        ZNLUserOnFileRegistrationFunction::create(webService, ZNLUrlObserver::create(transport)));
};

class RegistrationTest : public UserOnFileTest {
protected:
    // Holds for every registration test: once the queued work has run, no time-out or polling
    // timer may be left, however the registration ended.
    void TearDown() override {
        settle();
        EXPECT_EQ(clock.pendingTimers(), 0U);
    }

    /// Passes the outcome on, after checking that the next operation could already start.
    template <class T>
    Completion<T> withQueueFree(const Awaited<Result<T>>& outcome) {
        // The check runs inside the completion, so an operation that left the queue only after
        // calling back would fail here. A host may thus start its next operation from its
        // completion handler.
        return [this, outcome](Result<T> result) {
            EXPECT_TRUE(queue->canStartBlockingOperation());
            outcome(std::move(result));
        };
    }

    // Takes the queue with the offer and confirms it at once, without waiting for the result.
    // Tests script the backend first and then move the clock or call get on what is returned.
    Awaited<Result<Connection>> initiateAndConfirm(ZNLCertificateUploadedHandler uploaded = nullptr) {
        valueOf(service->initiateRegistration(offer));
        const Awaited<Result<Connection>> outcome;
        // The completion holds a copy of the outcome that is returned below, and both see the same
        // arrival. Passing nullopt keeps the validity dates of the offer.
        service->confirmRegistration(*ca, std::nullopt, std::move(uploaded), withQueueFree(outcome));
        return outcome;
    }

    Exchange acceptUpload() { return backend.expect(uploadRoute, Answer::json(connectionJson())); }

    const std::shared_ptr<ZNLSigner> ca = makeDeviceSigners().caSigner;
    // Tests may alter the offer before using it, for example to spoil its certificate request. Its
    // dates are the ones the upload must repeat.
    Offer offer{.certificateSigningRequest = makeCertificateRequest("Bakery"),
                .creationDate = date("2026-01-16T08:00:00Z"),
                .expirationDate = date("2027-03-01T09:30:00Z"),
                .orderUuid = uuid(orderId)};
};

TEST_F(RegistrationTest, UploadsTheSignedOfferAndPollsUntilTheMerchantConfirms) {
    const Exchange upload = acceptUpload();
    // The interval is in milliseconds: the polls start at 0 s and 2 s, and the last one has been
    // answered by 4 s. The second answer names no interval and a null state, which means carry on
    // and not failure.
    backend.expect(pollRoute(), Answer::json(R"({"pollingInterval": 2000})"));
    backend.expect(pollRoute(), Answer::json(R"({"uofConnectionRegistrationState": null})"));
    const Exchange lastPoll = backend.expect(pollRoute(), stateAnswer("SUCCESSFUL"));

    const Awaited<ZNLSignedCertificate> uploaded;
    const auto outcome = initiateAndConfirm([&](const Connection& connection, const ZNLSignedCertificate& certificate) {
        EXPECT_EQ(connection.uofConnectionUuid, uuid(connectionId));
        uploaded(certificate);
    });
    advance(3s);
    // After three seconds the host already has its certificate, but the merchant has not decided.
    // The registration therefore still holds the queue and has no outcome.
    ASSERT_TRUE(uploaded.hasArrived());
    EXPECT_FALSE(outcome.hasArrived());
    EXPECT_FALSE(queue->canStartBlockingOperation());

    advance(1s);
    EXPECT_EQ(valueOf(outcome.get()).merchantName, "Bakery");
    EXPECT_EQ(lastPoll.request().headers["Accept"], "application/json");
    EXPECT_EQ(upload.request().headers["Accept"], "application/json");
    EXPECT_EQ(upload.request().headers["Content-Type"], "application/json");

    const std::string& pem = uploaded.get().pemCertificate;
    const CertificateFacts certificate = readCertificate(pem);
    // Comparing the whole body also rules out extra fields. The fingerprint is computed from the
    // uploaded certificate itself, so the two cannot drift apart unnoticed.
    EXPECT_EQ(upload.request().json(),
              (Dictionary{{"creationDate", "2026-01-16T08:00:00Z"},
                          {"expirationDate", "2027-03-01T09:30:00Z"},
                          {"orderUuid", orderId},
                          {"signatureCertificate", pem},
                          {"signatureCertificateFingerprint", certificate.sha256Fingerprint}}));
    EXPECT_TRUE(isIssuedBy(pem, ca->getCertificate()));
    // The certificate must carry the key from the certificate request and not the signer's. The
    // openssl command extracts that key independently of the library.
    EXPECT_EQ(certificate.publicKey,
              runCommand({"openssl", "req", "-pubkey", "-noout"}, offer.certificateSigningRequest).output);
}

TEST_F(RegistrationTest, AnyOtherStateEndsItWithoutACancellation) {
    // A known state other than SUCCESSFUL is final, even the one that says the merchant is still
    // awaited. No cancellation is scripted, and each round can start because the one before has
    // freed the queue.
    for (const auto state : {"ERROR", "UNKNOWN", "WAITING_MERCHANT_CONFIRMATION"}) {
        acceptUpload();
        backend.expect(pollRoute(), stateAnswer(state));
        EXPECT_THAT(codesOf(initiateAndConfirm().get()), ElementsAre(1103)) << state;
    }
}

TEST_F(RegistrationTest, ThirtySecondsWithoutAStateCancelIt) {
    // The cancellation's own result shapes the error. If it succeeds, the plain time-out 1102
    // remains; if it is refused, 1104 wraps 1105 and the backend's 105; if its answer cannot be
    // read, 1104 wraps the decoding failure 1.
    const std::pair<Answer, std::vector<int>> cases[] = {
        {cancelledAnswer(), {1102}},
        {refusal(), {1104, 1105, 105}},
        {Answer::json("{}"), {1104, 1}},
    };
    for (const auto& [answer, codes] : cases) {
        acceptUpload();
        // The limit covers the whole observation and not a single poll. An answer after 20 s does
        // not restart it, so the cancellation goes out at 30 s while the next poll is still open.
        backend.expect(pollRoute(), Answer::json("{}").after(20s));
        const Exchange heldPoll = backend.hold(pollRoute());
        const Exchange cancellation = backend.expect(cancelRoute, answer);

        const auto outcome = initiateAndConfirm();
        advance(29s);
        EXPECT_FALSE(cancellation.hasArrived());
        advance(1s);
        ASSERT_TRUE(outcome.hasArrived());
        EXPECT_EQ(codesOf(outcome.get()), codes);
        EXPECT_TRUE(heldPoll.wasAbandoned());
    }
}

TEST_F(RegistrationTest, AFailedObservationIsCancelledAndThenCountsAsTimedOut) {
    // A refused poll and a state with an unknown name both leave the outcome open, so the
    // registration is cancelled. The host sees just 1102; the reason for the failed poll is not in
    // the chain.
    for (const Answer& answer : {refusal(), stateAnswer("PERHAPS")}) {
        acceptUpload();
        backend.expect(pollRoute(), answer);
        backend.expect(cancelRoute, cancelledAnswer());
        EXPECT_THAT(codesOf(initiateAndConfirm().get()), ElementsAre(1102));
    }
}

TEST_F(RegistrationTest, AFailedUploadIsNeitherObservedNorCancelled) {
    // Accepts any arguments, so it fits the upload handler, and fails the test as soon as it is
    // called.
    const auto notUploaded = [](const auto&...) { ADD_FAILURE() << "Nothing was uploaded."; };

    backend.expect(uploadRoute, refusal());
    const auto refused = initiateAndConfirm(notUploaded);
    EXPECT_THAT(codesOf(refused.get()), ElementsAre(1101, 105));
    EXPECT_EQ(zenopErrorKey(errorOf(refused.get())),
              "qvapp_zenoplibrary_uofregistration_error_sendingregistration_failure");

    // An upload that was answered but cannot be read keeps the decoding failure as its outermost
    // error, whereas a refused one is wrapped in 1101.
    backend.expect(uploadRoute, Answer::json("{}"));
    const auto unreadable = initiateAndConfirm(notUploaded);
    EXPECT_THAT(codesOf(unreadable.get()), ElementsAre(1));
    EXPECT_EQ(errorOf(unreadable.get()).cause().value().domain(), decodingErrorDomain);
}

TEST_F(RegistrationTest, AnUnreadableRequestFailsAtOnceAndSendsNothing) {
    offer.certificateSigningRequest = "not a request";

    const auto outcome = initiateAndConfirm();
    // No clock is moved and nothing is awaited: the request is parsed before anything is sent, so
    // the failure is there when the call returns.
    ASSERT_TRUE(outcome.hasArrived());
    EXPECT_THAT(codesOf(outcome.get()), ElementsAre(201));

    // Signing a prepared offer meets the same unreadable request but returns the failure directly,
    // since this path has no completion.
    service->prepare(offer);
    EXPECT_THAT(codesOf(service->createRegistrationRequest(*ca, std::nullopt)), ElementsAre(201));
}

TEST_F(RegistrationTest, CancellingEndsItWhateverTheBackendSays) {
    const auto cancel = [&](const Answer& answer) {
        const Exchange call = backend.expect(cancelRoute, answer);
        // Starting anew on every call also proves that the previous cancellation, even a refused
        // one, has freed the queue.
        valueOf(service->initiateRegistration(offer));
        const Awaited<Result<Offer>> outcome;
        service->cancelRegistration(withQueueFree(outcome));
        EXPECT_EQ(call.request().body, "");
        const Result<Offer> result = outcome.get();
        // The operation ends locally whether or not the backend agreed. The error merely tells the
        // host that the backend may still know the registration.
        EXPECT_TRUE(service->registrationOperation()->isCancelled());
        return result;
    };

    EXPECT_EQ(valueOf(cancel(cancelledAnswer())).certificateSigningRequest, offer.certificateSigningRequest);
    EXPECT_THAT(codesOf(cancel(refusal())), ElementsAre(1105, 105));
    EXPECT_EQ(errorOf(cancel(Answer::status(200))).code(), 1);
}

TEST_F(RegistrationTest, ConfirmingOrCancellingNeedsOneThatIsUnderWay) {
    const auto expectBothRaise = [&] {
        expectInconsistency("There is no ongoing registration to confirm.",
                            [&] { service->confirmRegistration(*ca, std::nullopt, nullptr, nullptr); });
        expectInconsistency("There is no ongoing registration to cancel.",
                            [&] { service->cancelRegistration(nullptr); });
    };
    // A prepared offer is not yet a registration under way, because it never entered the queue.
    service->prepare(offer);
    expectBothRaise();

    backend.expect(uploadRoute, refusal());
    // Waiting for the failure matters here: until it arrives the registration is still under way
    // and neither call would raise.
    initiateAndConfirm().get();
    expectBothRaise();
}

TEST_F(RegistrationTest, ItNeedsAnIdleQueueAndNeverTimesOut) {
    const auto payment = std::make_shared<ZNLPaymentOperation>(nullptr);
    valueOf(queue->addIfIdle(payment));
    // The code tells what blocks the start: 909 for an operation of another kind, here a payment,
    // and 1106 for a registration that is already running.
    EXPECT_THAT(codesOf(service->initiateRegistration(offer)), ElementsAre(909));
    EXPECT_EQ(service->registrationOperation(), nullptr);
    payment->cancel();

    valueOf(service->initiateRegistration(offer));
    // Drops a prepared offer but leaves the running operation in place. The day that follows shows
    // that the thirty-second limit does not apply before the confirmation.
    service->cancelPendingRegistration();
    advance(24h);
    EXPECT_THAT(codesOf(service->initiateRegistration({.orderUuid = uuid(otherId)})), ElementsAre(1106));
    EXPECT_EQ(service->registrationOperation()->registration().orderUuid, uuid(orderId));
}

TEST_F(RegistrationTest, OfSimultaneousStartsOnlyOneSucceeds) {
    constexpr int starterCount = 8;
    std::latch ready(starterCount);
    std::atomic<int> successes = 0;
    std::vector<std::jthread> starters;
    for (int count = 0; count < starterCount; ++count) {
        starters.emplace_back([&] {
            // The latch holds the threads until all eight exist, so that their calls overlap
            // instead of running one after another.
            ready.arrive_and_wait();
            if (service->initiateRegistration(offer)) ++successes;
        });
    }
    // Destroying the threads joins them, so every attempt is finished before the results are read.
    starters.clear();

    EXPECT_EQ(successes, 1);
    // The operation in the queue must also be the one the service remembers. Had a losing thread
    // overwritten it, the host could no longer confirm or cancel the winner.
    EXPECT_THAT(queue->operations(), ElementsAre(service->registrationOperation()));
}

TEST_F(RegistrationTest, ASecondConfirmationWhileOneRunsIsRefusedAndLeavesItAlone) {
    acceptUpload();
    backend.expect(pollRoute(), stateAnswer("SUCCESSFUL").after(2s));
    const auto first = initiateAndConfirm();
    const Awaited<Result<Connection>> second;
    service->confirmRegistration(*ca, std::nullopt, nullptr, second);
    // The refusal arrives later, not from inside the call, and it must not end the first
    // confirmation.
    EXPECT_FALSE(second.hasArrived());
    EXPECT_THAT(codesOf(second.get()), ElementsAre(1106));
    EXPECT_FALSE(first.hasArrived());

    // Nothing more is signed, uploaded or cancelled, and the first ends as the merchant decided.
    advance(40s);
    EXPECT_EQ(valueOf(first.get()).uofConnectionUuid, uuid(connectionId));
    EXPECT_TRUE(queue->canStartBlockingOperation());
}

TEST_F(RegistrationTest, LateCompletionsLeaveANewerRegistrationAlone) {
    const Exchange upload = backend.hold(uploadRoute);
    const Exchange slowCancellation = backend.hold(cancelRoute);
    const Awaited<Result<Connection>> confirmed;
    const Awaited<Result<Offer>> slowlyCancelled;
    const Awaited<Result<Offer>> cancelled;

    valueOf(service->initiateRegistration(offer));
    service->confirmRegistration(*ca, std::nullopt, nullptr, confirmed);
    service->cancelRegistration(slowlyCancelled);
    // Lets the first cancellation reach its held exchange before another one is scripted for the
    // same route, so that the quick answer goes to the second call.
    settle();
    backend.expect(cancelRoute, cancelledAnswer());
    service->cancelRegistration(cancelled);
    cancelled.get();

    valueOf(service->initiateRegistration(offer));
    // Both answers belong to the registration that has already ended. Their completions still run,
    // but each must finish its own operation and not whichever one the service holds at that
    // moment.
    upload.answer(refusal());
    slowCancellation.answer(cancelledAnswer());
    confirmed.get();
    slowlyCancelled.get();
    EXPECT_TRUE(service->registrationOperation()->isExecuting());
    EXPECT_FALSE(queue->canStartBlockingOperation());
}

TEST_F(RegistrationTest, AConfirmationOutlivesItsService) {
    acceptUpload();
    backend.expect(pollRoute(), stateAnswer("SUCCESSFUL"));
    const auto outcome = initiateAndConfirm();
    // Gives up the fixture's reference while the upload is still on its way. The confirmation
    // itself must keep alive what it needs to poll and to report.
    service.reset();
    EXPECT_EQ(valueOf(outcome.get()).uofConnectionUuid, uuid(connectionId));
}

TEST_F(RegistrationTest, ACombinedOfferCanBeSignedUntilItIsDropped) {
    // A later offer replaces an earlier one, so this one must leave no trace in the request
    // created below.
    service->prepare({.orderUuid = uuid(otherId)});
    service->prepare(offer);
    EXPECT_TRUE(queue->canStartBlockingOperation());

    const auto asOffered = valueOf(service->createRegistrationRequest(*ca, std::nullopt));
    EXPECT_EQ(asOffered.orderUuid, uuid(orderId));
    EXPECT_EQ(asOffered.expirationDate, offer.expirationDate);

    // The end date lies beyond the validity of the signer's certificate. The start date is taken
    // as given, while the end is cut back to 24 hours before that certificate expires.
    const ZNLSecurityCoreCSRConfiguration beyondTheCA{date("2026-06-01T00:00:00Z"), date("2099-01-01T00:00:00Z")};
    const auto cutShort = valueOf(service->createRegistrationRequest(*ca, beyondTheCA));
    EXPECT_EQ(cutShort.creationDate, beyondTheCA.startValidityDate);
    EXPECT_EQ(cutShort.expirationDate, readCertificate(ca->getCertificate()).notAfter - 24h);

    service->cancelPendingRegistration();
    expectInconsistency("There is no ongoing registration.",
                        [&] { std::ignore = service->createRegistrationRequest(*ca, std::nullopt); });
}

TEST_F(RegistrationTest, WhatTheServiceHoldsCanBeReplaced) {
    // Setting an offer has the effect of preparing it, and setting nullopt that of dropping it.
    service->setCurrentCombineRegistration(offer);
    EXPECT_EQ(valueOf(service->createRegistrationRequest(*ca, std::nullopt)).orderUuid, uuid(orderId));
    service->setCurrentCombineRegistration(std::nullopt);
    expectInconsistency("There is no ongoing registration.",
                        [&] { std::ignore = service->createRegistrationRequest(*ca, std::nullopt); });

    valueOf(service->initiateRegistration(offer));
    const auto running = service->registrationOperation();
    // The service merely forgets the operation, which still occupies the queue. Handing it back
    // makes it reachable again, and the cancellation then frees the queue.
    service->setRegistrationOperation(nullptr);
    expectInconsistency("There is no ongoing registration to cancel.", [&] { service->cancelRegistration(nullptr); });

    service->setRegistrationOperation(running);
    backend.expect(cancelRoute, cancelledAnswer());
    const Awaited<Result<Offer>> cancelled;
    service->cancelRegistration(withQueueFree(cancelled));
    EXPECT_EQ(valueOf(cancelled.get()).orderUuid, uuid(orderId));
}

TEST_F(RegistrationTest, AHostsOwnOfferAndOperationAreWhatTheServiceReaches) {
    // Keeps the combined offer apart from the service's own, so that only the accessors can carry it.
    struct HostService : ZNLUserOnFileDefaultService {
        using ZNLUserOnFileDefaultService::ZNLUserOnFileDefaultService;
        std::optional<Offer> currentCombineRegistration() const override { return held; }
        void setCurrentCombineRegistration(std::optional<Offer> offer) override {
            held = std::move(offer);
            // Counts the calls of the setter: preparing makes one and dropping the offer a second,
            // so neither may bypass the override.
            ++sets;
        }
        std::optional<Offer> held;
        int sets = 0;
    };
    struct HostOperation : ZNLUserOnFileRegistrationOperation {
        using ZNLUserOnFileRegistrationOperation::ZNLUserOnFileRegistrationOperation;
        void confirmRegistration() override {
            ++confirmations;
            // The base class does the actual confirming, so an override has to call it; the
            // counter merely shows that the service went through the override.
            ZNLUserOnFileRegistrationOperation::confirmRegistration();
        }
        std::atomic<int> confirmations = 0;
    };
    const auto host = std::make_shared<HostService>(
        webService, queue, std::make_shared<ZNLUserOnFileConnectionFunction>(webService),
        ZNLUserOnFileRegistrationFunction::create(webService, ZNLUrlObserver::create(transport)));
    service = host;

    service->prepare(offer);
    EXPECT_EQ(host->sets, 1);
    EXPECT_EQ(valueOf(service->createRegistrationRequest(*ca, std::nullopt)).orderUuid, uuid(orderId));
    service->cancelPendingRegistration();
    EXPECT_EQ(host->sets, 2);
    EXPECT_FALSE(host->held);

    const auto operation = std::make_shared<HostOperation>(offer);
    {
        // The host adds its own operation, since initiating through the service would create one
        // itself. The block releases the lock before the service is given the operation.
        const std::lock_guard lock(*queue);
        valueOf(queue->addIfIdle(operation));
    }
    service->setRegistrationOperation(operation);
    backend.expect(uploadRoute, refusal());
    const Awaited<Result<Connection>> refused;
    service->confirmRegistration(*ca, std::nullopt, nullptr, withQueueFree(refused));
    EXPECT_FALSE(refused.get());
    EXPECT_EQ(operation->confirmations, 1);
}

class ObservationTest : public UserOnFileTest {
protected:
    // Observes without a registration operation, so neither the queue nor a cancellation is
    // involved. A time-out here therefore ends with 1102 and no further request.
    Awaited<Result<>> observe(const std::string& id = connectionId) {
        const Awaited<Result<>> outcome;
        service->observeRegistration(uuid(id), Queue::main(), outcome);
        return outcome;
    }
};

TEST_F(ObservationTest, ReportsWhatEndedIt) {
    backend.expect(pollRoute(), refusal());
    // On its own, an observation passes on the reason it ended. Within a registration the same
    // refusal would be hidden behind 1102.
    EXPECT_THAT(codesOf(observe().get()), ElementsAre(105));

    backend.expect(pollRoute(), stateAnswer("PERHAPS"));
    const Error unreadable = errorOf(observe().get());
    EXPECT_TRUE(isZNLErrorWithCode(unreadable, 5));
    EXPECT_EQ(unreadable.localizedDescription(), "Unsupported case: PERHAPS for ZNLUofConnectionRegistrationState");
    // A failure also has to stop the time-out, or the timer would fire for an observation that is
    // already over.
    EXPECT_EQ(clock.pendingTimers(), 0U);
}

TEST_F(ObservationTest, TheObserverShowsWhatItObservesUntilTheAnswer) {
    const auto observer = ZNLUserOnFileRegistrationObserver::create(ZNLUrlObserver::create(transport));
    EXPECT_FALSE(observer->uofConnectionUuid());
    EXPECT_EQ(observer->appState(), ZNLUofConnectionRegistrationState::unknown);
    // These leftovers are set on purpose: the new observation must overwrite both, and a poll that
    // still reported the old state would not match the held route.
    observer->setAppState(ZNLUofConnectionRegistrationState::waitingMerchantConfirmation);
    observer->setUofConnectionUuid(uuid(otherId));

    // A new observation starts from an unknown state, and its poll says so.
    const Exchange poll = backend.hold(pollRoute());
    std::optional<bool> success;
    observer->observeUofConnection(uuid(connectionId), [&](bool succeeded, const std::optional<Error>& error) {
        EXPECT_FALSE(error);
        success = succeeded;
    });
    EXPECT_EQ(observer->uofConnectionUuid(), uuid(connectionId));
    EXPECT_EQ(observer->appState(), ZNLUofConnectionRegistrationState::unknown);
    poll.answer(stateAnswer("SUCCESSFUL"));
    ASSERT_TRUE(eventually([&] { return success.has_value(); }));
    EXPECT_TRUE(*success);
    EXPECT_FALSE(observer->uofConnectionUuid());
}

TEST_F(ObservationTest, TheFunctionKeepsTheObserverOfEachOneUntilItEnds) {
    const auto function = service->registrationFunction();
    EXPECT_TRUE(function->notificationObservers().empty());
    const Exchange poll = backend.hold(pollRoute());
    const auto outcome = observe();

    const auto observers = function->notificationObservers();
    ASSERT_EQ(observers.size(), 1U);
    // This reference keeps the observer alive after the function has let go of it, so its state
    // can still be checked at the end.
    const auto observer = *observers.begin();
    EXPECT_EQ(observer->uofConnectionUuid(), uuid(connectionId));
    EXPECT_EQ(observer->urlObserver(), function->urlObserver());
    EXPECT_TRUE(observer->completionBlock());

    poll.answer(stateAnswer("SUCCESSFUL"));
    EXPECT_TRUE(outcome.get());
    EXPECT_TRUE(function->notificationObservers().empty());
    // Clearing the completion releases everything it captured and leaves nothing that could be
    // called a second time.
    EXPECT_FALSE(observer->completionBlock());
}

TEST_F(ObservationTest, ReplacingTheKeptObserversLeavesTheRunningOneToItsTimeOut) {
    const auto function = service->registrationFunction();
    const auto idle = ZNLUserOnFileRegistrationObserver::create(ZNLUrlObserver::create(transport));
    backend.hold(pollRoute());
    const auto outcome = observe();

    // Takes the running observer out of the kept set. It must still reach its time-out at 30 s,
    // and its clean-up must not remove the idle one.
    function->setNotificationObservers({idle});
    EXPECT_THAT(function->notificationObservers(), ElementsAre(idle));
    advance(30s);
    EXPECT_THAT(codesOf(outcome.get()), ElementsAre(1102));
    EXPECT_THAT(function->notificationObservers(), ElementsAre(idle));
}

TEST_F(ObservationTest, TheObserverPollsThroughANewUrlObserverFromItsNextObservation) {
    const auto first = ZNLUrlObserver::create(transport);
    const auto second = ZNLUrlObserver::create(transport);
    const auto observer = ZNLUserOnFileRegistrationObserver::create(first);
    const Exchange running = backend.hold(pollRoute());
    observer->observeUofConnection(uuid(connectionId), [](bool, const std::optional<Error>&) {});
    running.request();

    observer->setUrlObserver(second);
    EXPECT_EQ(observer->urlObserver(), second);
    EXPECT_EQ(second->delegate(), observer);
    // The running poll belongs to the first URL observer although the second is already set.
    // Stopping must reach the one that is polling, or its request would stay open.
    observer->stopObserving();
    EXPECT_FALSE(first->isPolling());
    EXPECT_TRUE(eventually([&] { return running.wasAbandoned(); }));

    backend.expect(pollRoute(otherId), stateAnswer("SUCCESSFUL"));
    std::optional<bool> success;
    observer->observeUofConnection(uuid(otherId),
                                   [&](bool succeeded, const std::optional<Error>&) { success = succeeded; });
    EXPECT_TRUE(second->isPolling());
    ASSERT_TRUE(eventually([&] { return success.has_value(); }));
    EXPECT_TRUE(*success);
}

TEST_F(ObservationTest, TheHostMayShortenItsTime) {
    // Set before the observation starts: at 4 s nothing may have arrived, and at 5 s it must have
    // timed out.
    service->registrationFunction()->setTimeoutAfter(5s);
    backend.hold(pollRoute());
    const auto outcome = observe();
    advance(4s);
    EXPECT_FALSE(outcome.hasArrived());
    advance(1s);
    ASSERT_TRUE(outcome.hasArrived());
    EXPECT_THAT(codesOf(outcome.get()), ElementsAre(1102));
}

TEST_F(ObservationTest, StartsOnAnyThreadAndAnswersOnTheGivenQueue) {
    backend.expect(pollRoute(), stateAnswer("SUCCESSFUL"));
    const Queue own = Queue::serial("caller");
    std::atomic<int> answers = 0;
    own.post([&] {
        service->observeRegistration(uuid(connectionId), own, [&](const Result<>& outcome) {
            EXPECT_TRUE(own.isCurrent());
            EXPECT_TRUE(outcome);
            ++answers;
        });
    });
    // Moves the clock far beyond the thirty-second limit, so a time-out that was not stopped by
    // the success would show up as a second answer.
    advance(60s);
    EXPECT_EQ(answers, 1);
}

TEST_F(ObservationTest, ASupersededOneTimesOutWithoutStoppingItsSuccessor) {
    const Exchange firstPoll = backend.hold(pollRoute());
    const Exchange secondPoll = backend.hold(pollRoute(otherId));
    const auto first = observe();
    // The first starts at 0 s and the second at 20 s. At 30 s the first times out and gives up its
    // poll, while the second has used 10 s of its own time and must keep its poll.
    advance(20s);
    const auto second = observe(otherId);
    advance(10s);

    EXPECT_THAT(codesOf(first.get()), ElementsAre(1102));
    EXPECT_TRUE(firstPoll.wasAbandoned());
    ASSERT_FALSE(secondPoll.wasAbandoned());

    secondPoll.answer(stateAnswer("SUCCESSFUL"));
    EXPECT_TRUE(second.get());
}

TEST_F(ObservationTest, TheNextOneCanStartFromAFailure) {
    backend.expect(pollRoute(), refusal());
    backend.expect(pollRoute(otherId), stateAnswer("SUCCESSFUL"));
    const Awaited<Result<>> next;
    service->observeRegistration(uuid(connectionId), Queue::main(), [&](const Result<>&) {
        // The next observation starts inside the completion of the failed one, so whatever
        // clean-up of the first still follows must not end it.
        service->observeRegistration(uuid(otherId), Queue::main(), next);
    });
    EXPECT_TRUE(next.get());
}

class ConnectionTest : public UserOnFileTest {
protected:
    Result<std::vector<Connection>> list(const Answer& answer) {
        backend.expect(listRoute, answer);
        const Awaited<Result<std::vector<Connection>>> outcome;
        // Success and failure callbacks feed the same outcome, which lets the tests treat either
        // as one result.
        service->connections(outcome, outcome.onFailure());
        return outcome.get();
    }

    Result<> update(std::optional<std::string> account) {
        const Awaited<Result<>> outcome;
        // The success callback carries no value, so an empty successful result is put in its
        // place.
        service->updateConnection(uuid(connectionId), std::move(account), [=] { outcome({}); }, outcome.onFailure());
        return outcome.get();
    }

    Result<std::optional<Connection>> revoke(std::optional<Connection> connection) {
        const Awaited<Result<std::optional<Connection>>> outcome;
        service->revokeConnection(std::move(connection), outcome, outcome.onFailure());
        return outcome.get();
    }
};

TEST_F(ConnectionTest, AreListedInTheBackendsOrder) {
    const auto listOf = [](const std::string& first, const std::string& second) {
        return Answer::json(fmt::format(R"({{"connections": [{}, {}]}})", first, second));
    };
    EXPECT_THAT(valueOf(list(listOf(connectionJson("EXPIRED", otherId), connectionJson("ACTIVE")))),
                ElementsAre(testing::Field(&Connection::uofConnectionUuid, uuid(otherId)),
                            testing::Field(&Connection::uofConnectionUuid, uuid(connectionId))));
    // An answer without the list counts as having no connections and not as an error.
    EXPECT_TRUE(valueOf(list(Answer::json("{}"))).empty());
    EXPECT_THAT(codesOf(list(refusal())), ElementsAre(105));

    // One entry that cannot be read fails the whole list. State names are matched exactly, so the
    // lower-case "active" is not accepted for ACTIVE.
    const Error oneBadState = errorOf(list(listOf(connectionJson(), connectionJson("active"))));
    EXPECT_TRUE(isZNLErrorWithCode(oneBadState, 1));
    EXPECT_EQ(oneBadState.cause().value().domain(), "EnumDecodingErrorDomain");
}

TEST_F(ConnectionTest, AnUpdateSucceedsWithAnyBody) {
    // The body of a successful answer is not read, so even text that is no JSON must not turn the
    // update into a failure.
    const Exchange named = backend.expect(updateRoute, Answer::json("not JSON"));
    EXPECT_TRUE(update("account-7"));
    EXPECT_EQ(named.request().json(), json(R"({"preferredFinancialAccountId": "account-7"})"));
    EXPECT_EQ(named.request().headers["Content-Type"], "application/json");

    const Exchange unnamed = backend.expect(updateRoute, Answer::status(204));
    EXPECT_TRUE(update(std::nullopt));
    // Without an account the field is left out altogether instead of being sent as null.
    EXPECT_EQ(unnamed.request().body, "{}");

    backend.expect(updateRoute, refusal());
    EXPECT_THAT(codesOf(update("account-7")), ElementsAre(105));
}

TEST_F(ConnectionTest, ARevocationTakesOnlyTheStateFromTheAnswer) {
    const auto active = valueOf(decode<Connection>(connectionJson("ACTIVE")));

    // The answer names a different connection on purpose. The result must keep the UUID that was
    // passed in and change nothing but the state, from ACTIVE to EXPIRED.
    backend.expect(revokeRoute,
                   Answer::json(fmt::format(R"({{"connectionUuid": "{}", "state": "EXPIRED"}})", otherId)));
    EXPECT_EQ(encode(valueOf(revoke(active)).value()), encode(valueOf(decode<Connection>(connectionJson("EXPIRED")))));

    backend.expect(revokeRoute, refusal());
    EXPECT_THAT(codesOf(revoke(active)), ElementsAre(105));
    backend.expect(revokeRoute, Answer::json("{}"));
    EXPECT_THAT(codesOf(revoke(active)), ElementsAre(1));

    // With no connection to revoke, the call succeeds with an empty result, and no request is
    // scripted for it.
    EXPECT_FALSE(valueOf(revoke(std::nullopt)).has_value());
}

}  // namespace
}  // namespace tests
