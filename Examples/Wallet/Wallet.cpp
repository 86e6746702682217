// A console wallet that pays a checkout with no network, account or device: the library, a mock backend in the
// checkout's place, and keys that live in a temporary directory. Each step is a line; the exit status is 0 only if
// every step happened.

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>

#include "Checkout.h"
#include <fmt/format.h>

#include <Platform/Core/Environment/Application.h>
#include <Platform/Core/Environment/Directories.h>
#include <Platform/Core/Queues/Clock.h>
#include <Platform/Core/Queues/MainLoop.h>
#include <Platform/Core/Security/Secret.h>
#include <ZenopLib/Commons/Money/AmountFormatter.h>
#include <ZenopLib/Modules/BackendCommunicationModule/ZNLBackendServiceConfiguration.h>
#include <ZenopLib/Modules/CodeResolverModule/ZNLOperationProcessor.h>
#include <ZenopLib/Modules/PaymentModule/ZNLPaymentService.h>
#include <ZenopLib/Modules/SecurityCoreModule/ZNLSignatureProviderService.h>
#include <ZenopLib/Modules/SmartBeaconModule/ZNLSmartBeaconService.h>
#include <ZenopLib/ZNLZenopLibraryFactory.h>

namespace {

using namespace zenop;

void step(std::string_view line) {
    std::cout << line << std::endl;
}

[[noreturn]] void fail(std::string_view why) {
    std::cerr << "Failed: " << why << std::endl;
    std::exit(1);
}

/// This wallet pays by code only, so it has no beacon to check in at.
class WithoutBeacon final : public ZNLSmartBeaconService {
public:
    void initialize() override {}
    void stopPairing() override {}
    void confirmOnlinePairing() override {}
    void setPairingTimeout(platform::Seconds) override {}
    void pairWithBeacon() override {}
};

/// Confirms every payment it is asked to with the device's signer, and notes how the payment ends.
class Host final : public ZNLPaymentServiceDelegate {
public:
    explicit Host(std::shared_ptr<ZNLSigner> signer) : signer_(std::move(signer)) {}

    void didReceivePaymentPaired(ZNLPaymentService&, const PaymentInfo& payment) override {
        step(fmt::format("Paired with {}", payment->merchantName.value_or("the checkout")));
    }
    void didReceivePaymentConfirmationRequired(ZNLPaymentService& service, const PaymentInfo& payment) override {
        const auto amount = payment->paymentAmount();
        step(fmt::format("Asked to confirm {} CHF", amount ? ZNLMoneyFormatter::formatCHFAmount(amount->value())
                                                           : std::string("an unknown amount")));
        if (auto confirmed = service.confirmPayment(signer_, payment, "CH93-0076-2011-6238-5295-7", std::nullopt);
            !confirmed) {
            failure = confirmed.error().description();
        }
    }
    void didReceivePaymentSuccess(ZNLPaymentService&, const PaymentInfo& payment) override {
        step(fmt::format("Paid order {}", payment->orderUuid ? payment->orderUuid->toString() : "?"));
        succeeded = true;
    }
    void didReceivePaymentCancelled(ZNLPaymentService&, const PaymentInfo&) override { failure = "cancelled"; }
    void didReceivePaymentError(ZNLPaymentService&, const platform::Error& error, const PaymentInfo&) override {
        failure = error.description();
    }

    void didReceivePaymentInitialised(ZNLPaymentService&, const PaymentInfo&) override {}
    void didReceiveMarketingItemUpdate(ZNLPaymentService&, const PaymentInfo&) override {}
    void didReceivePaymentCancellationFailed(ZNLPaymentService&, const platform::Error&, const PaymentInfo&) override {}
    void didReceiveBnplError(ZNLPaymentService&, const platform::Error&, const PaymentInfo&) override {}
    void didDetectPendingPayment(ZNLPaymentService&, const PaymentInfo&) override {}
    void didReceivePairingStartedWithBeacon(ZNLPaymentService&, const ZNLBeaconEntry&) override {}
    void paymentServiceDidDetectBeacon(ZNLPaymentService&) override {}
    bool shouldStartPairingWithBeacon(ZNLPaymentService&, const ZNLBeaconEntry&) override { return false; }

    bool succeeded = false;
    std::optional<std::string> failure;

private:
    const std::shared_ptr<ZNLSigner> signer_;
};

/// Runs the main queue until `done`, or fails after `limit` of real time.
void runUntil(const std::function<bool()>& done, platform::Seconds limit, std::string_view what) {
    const platform::Seconds deadline = platform::Clock::uptime() + limit;
    platform::MainLoop::runUntil([&] { return done() || platform::Clock::uptime() > deadline; });
    if (!done()) fail(fmt::format("{} did not happen in time", what));
}

}  // namespace

int main() {
    std::string folder = (std::filesystem::temp_directory_path() / "zenop-wallet-XXXXXX").string();
    if (!mkdtemp(folder.data())) fail("no temporary directory");
    platform::Directories::setRoot(folder);
    // The keys record the version of the app that made them.
    platform::Application::setBundle(
        {.identifier = "example.wallet", .info = {{"CFBundleVersion", "1.0"}, {"CFBundleShortVersionString", "1.0"}}});
    step(fmt::format("Keeping the wallet's files in {}", folder));

    wallet::Checkout checkout("12.50");
    step(fmt::format("Started the checkout's backend at {}", checkout.address()));

    auto& factory = ZNLZenopLibraryFactory::sharedInstance();
    const auto backend = std::make_shared<ZNLBackendServiceDefaultConfiguration>(
        ZNLBackendServiceDefaultConfiguration::Values{.endpoint = *platform::Url::parse(checkout.address()),
                                                      .assetsSessionConfiguration = platform::SessionConfiguration()});
    factory.setBackendServiceSchemeConfiguration(backend);
    factory.setBackendServiceUnauthorizedSchemeConfiguration(backend);
    factory.setSmartBeaconService(std::make_shared<WithoutBeacon>());

    const platform::Secret pin("482913");
    const auto security = factory.getSignatureProviderService();
    if (auto created = security->initializeKeysWithPin(pin); !created) fail(created.error().description());
    auto signer = security->getDeviceSignerWithPin(pin);
    if (!signer) fail(signer.error().description());
    checkout.trust((*signer)->getCertificate());
    step("Created the device keys under a PIN");

    const auto host = std::make_shared<Host>(*signer);
    const auto payments = factory.getPaymentService();
    payments->setDelegate(host);

    bool resolved = false;
    factory.operationProcessor()->resolveCode(
        "https://pay.example/c/7Q2X", ZNLCodeResolutionOptions(false, ZNLStartingOrigin::qrCodeScan),
        [&](ZNLResolvedOperationType type, ZNLResolvedPayload, std::optional<platform::Error> error) {
            if (error) return fail(error->description());
            if (type != ZNLResolvedOperationType::payment) return fail("the code is not a payment");
            step("Resolved the scanned code: it is a payment");
            resolved = true;
            payments->processCurrentPayment([](platform::Result<> processed) {
                if (!processed) fail(processed.error().description());
            });
        });
    runUntil([&] { return resolved; }, platform::Seconds(20), "The code's resolution");
    runUntil([&] { return host->succeeded || host->failure; }, platform::Seconds(20), "The payment");
    if (host->failure) fail(*host->failure);
    if (!checkout.wasPaid()) fail("the checkout saw no valid signature");
    step("The checkout verified the device's signature over the exact amount and order");

    std::filesystem::remove_all(folder);
    step("Done");
    return 0;
}
