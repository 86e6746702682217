/*
 * Builds the backend's JSON answers and wires the payment services together over one transport and
 * one operation queue, so that tests drive real services against scripted replies. A code goes
 * through the processor to the resolver and on to the payment service, whose callbacks the
 * recording host turns into short texts in its event list. Tests wait on that list and compare it,
 * so the exact wording and order of the texts matter. The start helpers queue a backend answer
 * before the step that asks for it.
 */
#include <Tests/ZenopLib/Modules/PaymentModule/PaymentFixture.h>

#include <Platform/Core/Text/Format.h>
#include <ZenopLib/Commons/UrlObserver/ZNLUrlObserver.h>
#include <ZenopLib/Modules/AppUrlModule/ZNLAppUrlService.h>
#include <ZenopLib/Modules/CodeResolverModule/ZNLCodeResolverWebService.h>
#include <ZenopLib/Modules/RemoteConfigurationModule/ZNLRemoteConfigurationDefaultService.h>

namespace tests {

using namespace zenop;

// The query is spelled out in full, so the order of its parameters is part of the route.
std::string pollRoute(std::string_view appState, std::string_view pairing) {
    return fmt::format(
        "GET /smartphone/activenotificationservice/v16/monitorPairing?appState={}&bnplEligible=false&pairingUuid={}",
        appState, pairing);
}

std::string paymentJson(std::string_view status, std::string_view order, std::string_view pairing,
                        std::string_view amount) {
    // An empty order drops the whole field rather than sending an empty one. The comma belongs to
    // the field's text, so the JSON stays valid either way.
    const std::string orderField = order.empty() ? "" : fmt::format(R"("orderUuid": "{}", )", order);
    // Doubled braces are literal ones to the formatter. The amount is put in without quotes, so it
    // must read as a JSON number: "5.00" becomes "amount": 5.00.
    return fmt::format(R"({{"couponsPossible": false, "shouldRedirectToReceiptUrl": false, "status": "{}", {}
                           "pairingUuid": "{}", "amount": {}, "currency": "CHF", "merchantName": "Bakery"}})",
                       status, orderField, pairing, amount);
}

Answer pollAnswer(std::string_view status, std::string_view order, std::string_view pairing) {
    return Answer::json(fmt::format(R"({{"initiatePayment": {}}})", paymentJson(status, order, pairing)));
}

// The payment is only paired at this point, so the answer carries no order.
Answer codeAnswer(std::string_view pairing) {
    return Answer::json(fmt::format(R"({{"identifier": "PAYMENT", "initiatePayment": {}}})",
                                    paymentJson("CUSTOMER_PAIRED", "", pairing)));
}

// The details always carry the default pairing, as only the status and the order can be chosen
// here.
Answer confirmationAnswer(std::string_view status, std::string_view order) {
    return Answer::json(fmt::format(R"({{"paymentConfirmation": {{"isPartial": false}}, "paymentDetails": {}}})",
                                    paymentJson(status, order)));
}

// Checks that a confirmation names the signer's certificate and that its signature covers the
// expected amount, date and order. The amount is compared as text: "5.0" and "5.00" give different
// signed bytes, so pass it exactly as it is signed.
bool isSignedConfirmation(const Value& confirmation, const ZNLSigner& signer, std::string_view amountText) {
    const auto date = confirmation["reservationDate"].text();
    const auto order = confirmation["orderUuid"].text();
    const auto signature = decodeBase64(confirmation["signature"].text().value_or(""));
    // A confirmation lacking one of these is simply not signed; the optionals are read below, so
    // this has to come first.
    if (!date || !order || !signature) return false;
    // Written out here as the backend reads it, rather than by the library's own creator.
    const std::string text = fmt::format(
        "<Amount>{}</Amount><Currency>CHF</Currency><Operation>WITHDRAW</Operation>"
        "<AuthorizationTimestamp>{}</AuthorizationTimestamp><OrderUuid>{}</OrderUuid>",
        amountText, *date, *order);
    return confirmation["certificateFingerprint"].text() == signer.getCertificateFingerprint() &&
           isSignedBy(signer.getCertificate(), *signature, asBytes(text));
}

// The event and the payment are recorded before the handler runs, because the handler may confirm
// or cancel and cause further events. With no handler set, the payment stays waiting for its
// confirmation.
void RecordingHost::didReceivePaymentConfirmationRequired(Service&, const PaymentInfo& payment) {
    note("confirm");
    lastPayment = payment;
    if (onConfirmationRequired) onConfirmationRequired(payment);
}

void RecordingHost::didReceivePaymentSuccess(Service&, const PaymentInfo& payment) {
    note("success " + textOf(payment->orderUuid));
    lastPayment = payment;
}

// Only the code is noted, and lastPayment keeps the payment of an earlier callback.
void RecordingHost::didReceivePaymentError(Service&, const Error& error, const PaymentInfo&) {
    note(fmt::format("error {}", error.code()));
}

void RecordingHost::didReceivePaymentCancellationFailed(Service&, const Error& error, const PaymentInfo&) {
    note(fmt::format("cancellation failed {}", error.code()));
}

void RecordingHost::didReceiveBnplError(Service&, const Error& error, const PaymentInfo&) {
    note(fmt::format("bnpl error {}", error.code()));
}

void RecordingHost::didDetectPendingPayment(Service&, const PaymentInfo& payment) {
    note("pending");
    lastPayment = payment;
}

// Fails whatever it is given, so a confirmation made with it gets no signature.
Result<std::optional<Bytes>> FailingSigner::signData(std::optional<ByteView>) const {
    return Failure(Error(ZNLErrorDomain, 204, {{std::string(Error::localizedFailureReasonKey), "Wrong PIN"}}));
}

ZNLPaymentServiceConfiguration PaymentTest::configuration(bool recovery) {
    auto configuration = ZNLPaymentServiceConfiguration::defaultConfiguration();
    configuration.isPaymentRecoveryEnabled = recovery;
    return configuration;
}

// The order follows the dependencies: the user-on-file service goes into order processing, and
// that into the payment service.
PaymentTest::PaymentTest() {
    const auto userOnFileWeb = std::make_shared<ZNLUserOnFileWebService>(transport);
    userOnFile = std::make_shared<ZNLUserOnFileDefaultService>(
        userOnFileWeb, queue, std::make_shared<ZNLUserOnFileConnectionFunction>(userOnFileWeb),
        ZNLUserOnFileRegistrationFunction::create(userOnFileWeb, ZNLUrlObserver::create(transport)));
    orderProcessing = ZNLOrderProcessingDefaultService::create(notifications, userOnFile,
                                                               ZNLUrlObserver::create(transport), transport);
    service = ZNLPaymentDefaultService::create(std::make_shared<ZNLPaymentServiceConfiguration>(configuration()),
                                               transport, beacon, orderProcessing, queue);
    // The two need each other. The service is created with orderProcessing, so it can be
    // registered as observer only afterwards.
    orderProcessing->setOrderObserver(service);
    const auto remoteConfiguration =
        ZNLRemoteConfigurationDefaultService::create(transport, transport, testDirectory() + "/znlRemoteConfig.json");
    // The resolver gets the same queue as the payment service, so resolutions and payments wait
    // for one another.
    resolver = std::make_shared<ZNLCodeResolverDefaultService>(std::make_shared<ZNLCodeResolverWebService>(transport),
                                                               queue, remoteConfiguration);
    processor = std::make_shared<ZNLOperationProcessor>(std::make_shared<ZNLAppUrlDefaultService>(), resolver,
                                                        std::make_shared<ZNLOperationDispatcher>(service, userOnFile));
    service->setDelegate(host);
}

void PaymentTest::TearDown() {
    // Lets work that is already due finish before the rest is cancelled; the second settle() below
    // lets the cancelled operations wind down.
    settle();
    // Whatever a test left running is given up, so that no poll outlives it and the payment's operation lets go of
    // the service.
    orderProcessing->stopOrderObserving();
    queue->cancelAllOperations();
    settle();
}

// Turns the asynchronous resolution into a blocking call. It throws if no completion comes, and
// error may be null when the caller only wants the type.
ZNLResolvedOperationType PaymentTest::resolve(std::string code, std::optional<Error>* error) {
    struct Outcome {
        bool arrived = false;
        ZNLResolvedOperationType type{};
        std::optional<Error> error;
    };
    // Shared with the completion, so one that comes after the timeout has thrown still writes to a
    // live object.
    const auto outcome = std::make_shared<Outcome>();
    processor->resolveCode(std::move(code), ZNLCodeResolutionOptions(false, ZNLStartingOrigin::qrCodeScan),
                           [outcome](ZNLResolvedOperationType type, ZNLResolvedPayload, std::optional<Error> failure) {
                               EXPECT_FALSE(outcome->arrived) << "The completion was called twice.";
                               *outcome = {true, type, std::move(failure)};
                           });
    if (!eventually([&] { return outcome->arrived; })) throw Exception("Timed out", "no resolution came");
    // Overwritten on success too, so an old error in the caller's variable is cleared.
    if (error) *error = outcome->error;
    return outcome->type;
}

void PaymentTest::startPayment(std::string_view pairing) {
    backend.expect(codeRoute, codeAnswer(pairing));
    std::optional<Error> error;
    // A failed ASSERT leaves only this helper, not the test that called it.
    ASSERT_EQ(resolve("CODE-1", &error), ZNLResolvedOperationType::payment);
    ASSERT_FALSE(error) << error->description();
    Awaited<Result<>> processed;
    service->processCurrentPayment(processed);
    valueOf(processed.get());
}

void PaymentTest::startPaymentAwaitingConfirmation() {
    // Queued before the payment starts, so that the first poll already finds it.
    backend.expect(pollRoute(), pollAnswer("WAITING_CONFIRMATION"));
    startPayment();
    // Meant for a host that does not confirm by itself; otherwise further events could follow and
    // the count of two be missed.
    ASSERT_TRUE(eventually([&] { return host->events.size() == 2; }));
    ASSERT_EQ(host->events, (std::vector<std::string>{"paired", "confirm"}));
}

}  // namespace tests
