// A host that pays a checkout against an installed Zenop: a stand-in backend sells one item, the wallet resolves the
// item's scanned code and confirms the payment under the device's PIN. The exit status is 0 only if it was paid.

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include <fmt/format.h>

#include <Fauxnet/Fauxnet.h>
#include <Platform/Core/Environment/Application.h>
#include <Platform/Core/Environment/Directories.h>
#include <Platform/Core/Queues/MainLoop.h>
#include <Platform/Core/Security/Secret.h>
#include <ZenopLib/ZenopLib.h>

namespace {

using namespace zenop;
using Method = fauxnet::MockServer::Method;

/// The checkout's backend: the routes that one payment by scanned code takes, for 12.50 CHF.
void sellOneItem(fauxnet::FauxnetServer& server) {
    // An answer is formatted in two steps: the status goes into the payment object, and that
    // object goes into the placeholder of the outer text. Doubled braces come out single, so
    // {{"initiatePayment": {}}} becomes an object whose initiatePayment is the payment. The
    // pairing and order identifiers are the same in each answer, so all of them speak of one
    // payment.
    const auto answer = [](std::string_view outside, std::string_view status) {
        const std::string payment = fmt::format(
            R"({{"couponsPossible": false, "shouldRedirectToReceiptUrl": false, "status": "{}", "amount": 12.50,
                "pairingUuid": "5f0c2a8e-1b7d-4c3e-9a21-7d4e8f6b3c10", "orderUuid": "9b3e7d21-4a6f-4e8b-b1c2-0d5f8a7e6c34",
                "currency": "CHF", "merchantName": "Corner Bakery"}})",
            status);
        // The outer format is a parameter, which fmt cannot check while compiling, hence
        // fmt::runtime. The finished text is captured by value, so the handler does not depend on
        // the views passed in here.
        return [json = fmt::format(fmt::runtime(outside), payment)](const fauxnet::BackendRequest&) {
            return fauxnet::jsonResponse(json);
        };
    };
    server.setHandler("smartphone/service/v22/payments/resynchronisations", Method::get,
                      [](const fauxnet::BackendRequest&) { return fauxnet::statusResponse(200); });
    // The status depends on the route and not on how often it is asked: the scanned code gives
    // CUSTOMER_PAIRED, monitoring gives WAITING_CONFIRMATION however often it is repeated, and the
    // confirmation gives SUCCESSFUL.
    server.setHandler("smartphone/service/v22/qrCodes", Method::post,
                      answer(R"({{"identifier": "PAYMENT", "initiatePayment": {}}})", "CUSTOMER_PAIRED"));
    server.setHandler("smartphone/activenotificationservice/v16/monitorPairing", Method::get,
                      answer(R"({{"initiatePayment": {}}})", "WAITING_CONFIRMATION"));
    server.setHandler(
        "smartphone/service/v22/payments/confirmations", Method::post,
        answer(R"({{"paymentConfirmation": {{"isPartial": false}}, "paymentDetails": {}}})", "SUCCESSFUL"));
}

/// A payment delegate that lets pass what a payment by code does not need to answer.
class PaymentDelegate : public ZNLPaymentServiceDelegate {
public:
    void didReceivePaymentInitialised(ZNLPaymentService&, const PaymentInfo&) override {}
    void didReceivePaymentPaired(ZNLPaymentService&, const PaymentInfo&) override {}
    void didReceivePaymentConfirmationRequired(ZNLPaymentService&, const PaymentInfo&) override {}
    void didReceiveMarketingItemUpdate(ZNLPaymentService&, const PaymentInfo&) override {}
    void didReceivePaymentSuccess(ZNLPaymentService&, const PaymentInfo&) override {}
    void didReceivePaymentCancelled(ZNLPaymentService&, const PaymentInfo&) override {}
    void didReceivePaymentError(ZNLPaymentService&, const Error&, const PaymentInfo&) override {}
    void didReceivePaymentCancellationFailed(ZNLPaymentService&, const Error&, const PaymentInfo&) override {}
    void didReceiveBnplError(ZNLPaymentService&, const Error&, const PaymentInfo&) override {}
    void didDetectPendingPayment(ZNLPaymentService&, const PaymentInfo&) override {}
    void didReceivePairingStartedWithBeacon(ZNLPaymentService&, const ZNLBeaconEntry&) override {}
    void paymentServiceDidDetectBeacon(ZNLPaymentService&) override {}
    bool shouldStartPairingWithBeacon(ZNLPaymentService&, const ZNLBeaconEntry&) override { return false; }
};

/// What the phone gives an app: its bundle, whose version the device keys record, and a folder of its own, here a
/// temporary one that goes with the program.
class App {
public:
    // mkdtemp replaces the X's of folder_ in place, so the root can be set only after it. If it
    // fails, the constructor throws and the destructor does not run, but then there is no folder
    // to remove either.
    App() {
        Application::setBundle({.identifier = "example.payment", .info = {{"CFBundleVersion", "1.0"}}});
        if (!mkdtemp(folder_.data())) throw std::runtime_error("no temporary folder");
        Directories::setRoot(folder_);
    }
    ~App() { std::filesystem::remove_all(folder_); }

private:
    std::string folder_ = (std::filesystem::temp_directory_path() / "zenop-payment-XXXXXX").string();
};

}  // namespace

// [payment]
class Host final : public PaymentDelegate {
public:
    std::shared_ptr<ZNLSigner> signer;
    // Empty while the payment is undecided. main waits for a value, so each way the payment can
    // end has to set one.
    std::optional<bool> paid;

    // The signer must be set before this call arrives. When confirmPayment returns false the
    // payment counts as failed at once; otherwise the outcome is left to the success and error
    // calls below.
    void didReceivePaymentConfirmationRequired(ZNLPaymentService& service, const PaymentInfo& payment) override {
        if (!service.confirmPayment(signer, payment, "CH93-0076-2011-6238-5295-7", std::nullopt)) paid = false;
    }
    void didReceivePaymentSuccess(ZNLPaymentService&, const PaymentInfo&) override { paid = true; }
    void didReceivePaymentError(ZNLPaymentService&, const Error&, const PaymentInfo&) override { paid = false; }
};

int main() {
    // Declared first, so that the bundle and the folder are in place before the library is used,
    // and so that the folder is removed after the other locals are gone.
    const App app;
    fauxnet::FauxnetServer checkout;
    sellOneItem(checkout);
    checkout.start();

    auto& factory = ZNLZenopLibraryFactory::sharedInstance();
    // The address is read after the server has started, and both schemes, authorised and not,
    // share this one configuration.
    const auto backend = std::make_shared<ZNLBackendServiceDefaultConfiguration>(
        ZNLBackendServiceDefaultConfiguration::Values{.endpoint = *Url::parse(checkout.address())});
    factory.setBackendServiceSchemeConfiguration(backend);
    factory.setBackendServiceUnauthorizedSchemeConfiguration(backend);

    const Secret pin("482913");
    const auto security = factory.getSignatureProviderService();
    // The keys have to exist before a signer can be had, and the same PIN serves both steps.
    if (!security->initializeKeysWithPin(pin)) return 1;
    const auto host = std::make_shared<Host>();
    host->signer = security->getDeviceSignerWithPin(pin).value();
    const auto payments = factory.getPaymentService();
    payments->setDelegate(host);

    // The callbacks capture locals of main by reference. That holds because main stays in the loop
    // below until the payment is decided.
    factory.operationProcessor()->resolveCode(
        "https://pay.example/c/7Q2X", ZNLCodeResolutionOptions(false, ZNLStartingOrigin::qrCodeScan),
        [&](ZNLResolvedOperationType type, ZNLResolvedPayload, std::optional<Error> error) {
            // An error, or a code that resolves to something other than a payment, ends the wait
            // with a failure.
            if (error || type != ZNLResolvedOperationType::payment) return void(host->paid = false);
            // A successful start decides nothing: paid keeps whatever it has, still empty or
            // already set by the delegate. Only a failed start writes false.
            payments->processCurrentPayment([&](Result<> started) { host->paid = started ? host->paid : false; });
        });
    MainLoop::runUntil([&] { return host->paid.has_value(); });
    std::cout << (*host->paid ? "Paid 12.50 CHF" : "The payment failed") << std::endl;
    return *host->paid ? 0 : 1;
}
// [payment]
