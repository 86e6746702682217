/*
 * Times a whole payment through the library against the bare network and signing work it stands
 * for. Wallet wires up the real services, which talk to a scripted backend with fixed answers: a
 * code is resolved, the pairing is polled, Host confirms when asked, and the success callback ends
 * the wait. The bare side sends its three requests to the same backend through one curl handle and
 * signs with OpenSSL. Before the timing, a thousand payments check that the heap stays within
 * bounds. Failures on either side throw through require().
 */
#include <curl/curl.h>
#include <malloc.h>
#include <openssl/evp.h>
#include <openssl/rsa.h>

#include <Benchmarks/Support/Ratio.h>
#include <Platform/Core/Errors/Exception.h>
#include <Platform/Core/Queues/Clock.h>
#include <Platform/Core/Queues/MainLoop.h>
#include <Platform/Core/Text/Format.h>
#include <Platform/Core/Utilities/Handle.h>
#include <Simulators/Backend/ScriptedBackend.h>
#include <Tests/Support/Security/SecuritySupport.h>
#include <ZenopLib/Commons/UrlObserver/ZNLUrlObserver.h>
#include <ZenopLib/Modules/AppUrlModule/ZNLAppUrlService.h>
#include <ZenopLib/Modules/BackendCommunicationModule/ZNLBackendDefaultService.h>
#include <ZenopLib/Modules/CodeResolverModule/ZNLCodeResolverDefaultService.h>
#include <ZenopLib/Modules/CodeResolverModule/ZNLCodeResolverWebService.h>
#include <ZenopLib/Modules/CodeResolverModule/ZNLOperationProcessor.h>
#include <ZenopLib/Modules/NotificationModule/ZNLNotificationDefaultService.h>
#include <ZenopLib/Modules/OrderProcessingModule/ZNLOrderProcessingDefaultService.h>
#include <ZenopLib/Modules/PaymentModule/ZNLPaymentDefaultService.h>
#include <ZenopLib/Modules/SmartBeaconModule/ZNLSmartBeaconDefaultService.h>
#include <ZenopLib/Modules/UserOnFileModule/ZNLUserOnFileDefaultService.h>

namespace benchmarks {
namespace {

using namespace zenop;

// Shared by the scripted answers and the bare run: the polling URL must name the same pairing that
// the backend reports.
constexpr std::string_view pairing = "11111111-0000-4000-8000-000000000001";
constexpr std::string_view order = "22222222-0000-4000-8000-000000000002";
// Both the scripted routes and the bare URLs are built from these paths, so a change here moves
// the two together. The library has its own idea of the paths, which these must match.
constexpr std::string_view codePath = "/smartphone/service/v22/qrCodes";
constexpr std::string_view pollPath = "/smartphone/activenotificationservice/v16/monitorPairing";
constexpr std::string_view confirmPath = "/smartphone/service/v22/payments/confirmations";

// Throws rather than asserts, so the check holds in every build. The text is a phrase that "
// failed." completes, such as "Polling failed."
void require(bool succeeded, std::string_view what) {
    if (!succeeded) throw Exception("BenchmarkException", fmt::format("{} failed.", what));
}

// The optional order field brings its own trailing comma, so the JSON stays valid with or without
// it.
std::string payment(std::string_view status, bool withOrder) {
    return fmt::format(R"({{"couponsPossible": false, "shouldRedirectToReceiptUrl": false, "status": "{}",
                           "pairingUuid": "{}", {} "amount": 12.5, "currency": "CHF"}})",
                       status, pairing, withOrder ? fmt::format(R"("orderUuid": "{}",)", order) : "");
}

/// A backend that answers each of the three calls of a payment at once.
void serveOnePayment(simulators::ScriptedBackend& backend) {
    using simulators::Answer;
    backend.stopRecording();
    // The three answers walk one payment forward: paired without an order, then waiting for
    // confirmation with one, then successful. They stay the same for each payment, so the wallet
    // can pay any number of times.
    backend.always(fmt::format("POST {}", codePath),
                   Answer::json(fmt::format(R"({{"identifier": "PAYMENT", "initiatePayment": {}}})",
                                            payment("CUSTOMER_PAIRED", false))));
    backend.always(fmt::format("GET {}", pollPath),
                   Answer::json(fmt::format(R"({{"initiatePayment": {}}})", payment("WAITING_CONFIRMATION", true))));
    backend.always(fmt::format("POST {}", confirmPath),
                   Answer::json(fmt::format(R"({{"paymentConfirmation": {{}}, "paymentDetails": {}}})",
                                            payment("SUCCESSFUL", true))));
}

/// Confirms as soon as it is asked, and counts the successes.
class Host final : public ZNLPaymentServiceDelegate {
public:
    explicit Host(std::shared_ptr<ZNLSigner> signer) : signer_(std::move(signer)) {}

    void didReceivePaymentConfirmationRequired(ZNLPaymentService& service, const PaymentInfo& payment) override {
        // Runs inside the service's callback and calls back into the service. A result without a
        // value throws here; the outcome of the payment itself arrives through the success or
        // error callback.
        require(service.confirmPayment(signer_, payment, std::nullopt, std::nullopt).has_value(), "Confirming");
    }
    void didReceivePaymentSuccess(ZNLPaymentService&, const PaymentInfo&) override { ++successes; }
    void didReceivePaymentError(ZNLPaymentService&, const Error& error, const PaymentInfo&) override {
        // Throwing here reports the cause, since pay() waits for a success and an error would not
        // end that wait.
        require(false, error.description());
    }
    void didReceivePaymentCancelled(ZNLPaymentService&, const PaymentInfo&) override { require(false, "Paying"); }

    void didReceivePaymentInitialised(ZNLPaymentService&, const PaymentInfo&) override {}
    void didReceivePaymentPaired(ZNLPaymentService&, const PaymentInfo&) override {}
    void didReceiveMarketingItemUpdate(ZNLPaymentService&, const PaymentInfo&) override {}
    void didReceivePaymentCancellationFailed(ZNLPaymentService&, const Error&, const PaymentInfo&) override {}
    void didReceiveBnplError(ZNLPaymentService&, const Error&, const PaymentInfo&) override {}
    void didDetectPendingPayment(ZNLPaymentService&, const PaymentInfo&) override {}
    void didReceivePairingStartedWithBeacon(ZNLPaymentService&, const ZNLBeaconEntry&) override {}
    void paymentServiceDidDetectBeacon(ZNLPaymentService&) override {}
    // Declines each beacon, so that a payment starts from the scanned code alone.
    bool shouldStartPairingWithBeacon(ZNLPaymentService&, const ZNLBeaconEntry&) override { return false; }

    int successes = 0;

private:
    const std::shared_ptr<ZNLSigner> signer_;
};

/// The library's whole payment stack over one transport.
struct Wallet {
    explicit Wallet(const Url& url) {
        const auto transport = ZNLBackendDefaultService::create(std::make_shared<ZNLBackendServiceDefaultConfiguration>(
            ZNLBackendServiceDefaultConfiguration::Values{url}));
        // One queue is shared by the user-on-file service, the payment service and the code
        // resolver.
        const auto queue = BlockingOperationQueue::blockingOperationQueue();
        const auto userOnFileWeb = std::make_shared<ZNLUserOnFileWebService>(transport);
        const auto userOnFile = std::make_shared<ZNLUserOnFileDefaultService>(
            userOnFileWeb, queue, std::make_shared<ZNLUserOnFileConnectionFunction>(userOnFileWeb),
            ZNLUserOnFileRegistrationFunction::create(userOnFileWeb, ZNLUrlObserver::create(transport)));
        const auto orderProcessing =
            ZNLOrderProcessingDefaultService::create(std::make_shared<ZNLNotificationDefaultService>(transport),
                                                     userOnFile, ZNLUrlObserver::create(transport), transport);
        auto configuration = ZNLPaymentServiceConfiguration::defaultConfiguration();
        configuration.isPaymentRecoveryEnabled = false;
        service = ZNLPaymentDefaultService::create(std::make_shared<ZNLPaymentServiceConfiguration>(configuration),
                                                   transport, std::make_shared<ZNLSmartBeaconDefaultService>(transport),
                                                   orderProcessing, queue);
        // Connects the two services in the other direction: the payment service was given
        // orderProcessing when created, and now observes its orders. This and the delegate must be
        // in place before the first payment.
        orderProcessing->setOrderObserver(service);
        service->setDelegate(host);
        // Resolves a scanned code and passes the operation to the dispatcher, which knows the same
        // payment service that pay() continues with.
        processor = std::make_shared<ZNLOperationProcessor>(
            std::make_shared<ZNLAppUrlDefaultService>(),
            std::make_shared<ZNLCodeResolverDefaultService>(std::make_shared<ZNLCodeResolverWebService>(transport),
                                                            queue, nullptr),
            std::make_shared<ZNLOperationDispatcher>(service, userOnFile));
    }

    /// From the scanned code to the success callback.
    void pay() {
        // The count grows over the wallet's life, so the wait compares it with its value at the
        // start: after 5 payments it ends at 6. A test for any success at all would return at once
        // from the second payment on.
        const int before = host->successes;
        processor->resolveCode("CODE", ZNLCodeResolutionOptions(false, ZNLStartingOrigin::qrCodeScan),
                               [this](ZNLResolvedOperationType type, ZNLResolvedPayload, std::optional<Error> error) {
                                   require(!error && type == ZNLResolvedOperationType::payment, "Resolving");
                                   // Resolving the code does not finish the payment; this call
                                   // takes the payment onwards from there.
                                   service->processCurrentPayment(nullptr);
                               });
        // Runs the main loop on this thread instead of blocking it, so that work queued there can
        // proceed while the payment is under way.
        MainLoop::runUntil([&] { return host->successes > before; });
    }

    // The initializer runs before the constructor's body, which hands the host to the service.
    // Being declared first, it is also the last of the three members to be released.
    const std::shared_ptr<Host> host = std::make_shared<Host>(tests::makeDeviceSigners().signer);
    std::shared_ptr<ZNLPaymentDefaultService> service;
    std::shared_ptr<ZNLOperationProcessor> processor;
};

std::size_t heapInUse() {
    // The bytes in use in malloc's arenas by glibc's count, not the size of the process. Large
    // blocks that malloc maps on their own are counted in another field.
    return mallinfo2().uordblks;
}

// A whole scanned-code payment, against its three HTTP exchanges on a bare libcurl handle and one bare RSA signature.
const Ratio paymentRatio("payment", 3.0, [] {
    simulators::ScriptedBackend backend;
    serveOnePayment(backend);
    Wallet wallet(backend.url());
    // A first payment outside the measurement, so that what is set up once on first use does not
    // count as growth.
    wallet.pay();

    // A thousand payments may leave caches filled, but no payment behind.
    const std::size_t heapBefore = heapInUse();
    for (int count = 0; count < 1000; ++count)
        wallet.pay();
    // The sizes are unsigned, so a heap that shrank would wrap around to a huge growth; it counts
    // as zero instead.
    const std::size_t growth = heapInUse() > heapBefore ? heapInUse() - heapBefore : 0;
    // Spread over 1000 payments, 1 MiB is about 1,048 bytes each: a leak of 2 KiB per payment
    // would fail, while a cache that fills once to 500 KiB would pass.
    require(growth < 1024 * 1024,
            fmt::format("Keeping the heap within 1 MiB over 1000 payments (it grew by {} KiB)", growth / 1024));

    // One handle serves all the bare requests, as curl can then keep its connection open from one
    // to the next.
    const Handle<CURL, curl_easy_cleanup> handle(curl_easy_init());
    curl_easy_setopt(handle.get(), CURLOPT_PROXY, "");
    // Discards the body. curl takes any count other than the full one as a write error; its second
    // argument is 1, so the third is the whole length. The plus turns the lambda into the plain
    // function pointer that a variadic call needs.
    curl_easy_setopt(
        handle.get(), CURLOPT_WRITEFUNCTION, +[](char*, std::size_t, std::size_t size, void*) { return size; });
    const std::string base = backend.url().toString();
    const std::string codeUrl = base + std::string(codePath);
    const std::string pollUrl = base + std::string(pollPath) +
                                fmt::format("?appState=CUSTOMER_PAIRED&bnplEligible=false&pairingUuid={}", pairing);
    const std::string confirmUrl = base + std::string(confirmPath);
    const std::string codeBody = R"({"bnplEligible": false, "qrCode": "CODE", "requireUserConfirmation": false,
                                     "startingOrigin": "QR_CODE_SCAN", "orderUuid": null, "preConfirmation": null})";
    // Made once outside the timed part, because generating an RSA key takes far longer than
    // signing with it.
    const Handle<EVP_PKEY, EVP_PKEY_free> key(EVP_RSA_gen(2048));
    const std::string text = fmt::format(
        "<Amount>12.50</Amount><Currency>CHF</Currency><Operation>WITHDRAW</Operation>"
        "<AuthorizationTimestamp>2026-01-15T12:00:00</AuthorizationTimestamp><OrderUuid>{}</OrderUuid>",
        order);
    curl_slist* headers = curl_slist_append(nullptr, "Content-Type: application/json");
    curl_easy_setopt(handle.get(), CURLOPT_HTTPHEADER, headers);
    const auto post = [&](const std::string& url, const std::string& body) {
        curl_easy_setopt(handle.get(), CURLOPT_URL, url.c_str());
        // curl keeps only the pointer, so the body must live until the transfer ends, as a
        // temporary argument does. Setting the fields also turns the handle back to POST after the
        // polling request.
        curl_easy_setopt(handle.get(), CURLOPT_POSTFIELDS, body.c_str());
        require(curl_easy_perform(handle.get()) == CURLE_OK, "Posting");
    };
    const auto bare = [&] {
        post(codeUrl, codeBody);
        // The handle remembers the last method, so without this the poll would go out as another
        // POST.
        curl_easy_setopt(handle.get(), CURLOPT_HTTPGET, 1L);
        curl_easy_setopt(handle.get(), CURLOPT_URL, pollUrl.c_str());
        require(curl_easy_perform(handle.get()) == CURLE_OK, "Polling");
        const Handle<EVP_MD_CTX, EVP_MD_CTX_free> context(EVP_MD_CTX_new());
        std::size_t length = 0;
        // The first EVP_DigestSign has no output buffer and only reports the space needed, 256
        // bytes for a 2048-bit key. The second one signs and sets length to the bytes written,
        // which is what gets encoded.
        require(EVP_DigestSignInit(context.get(), nullptr, EVP_sha256(), nullptr, key.get()) == 1 &&
                    EVP_DigestSign(context.get(), nullptr, &length, reinterpret_cast<const unsigned char*>(text.data()),
                                   text.size()) == 1,
                "Signing");
        std::vector<unsigned char> signature(length);
        require(EVP_DigestSign(context.get(), signature.data(), &length,
                               reinterpret_cast<const unsigned char*>(text.data()), text.size()) == 1,
                "Signing");
        post(confirmUrl, fmt::format(R"({{"signature": "{}"}})", encodeBase64(ByteView(signature.data(), length))));
    };

    const Times times = compare({[&] { wallet.pay(); }}, {bare});
    // curl does not copy the header list, so it may be freed only after the last bare request,
    // when compare has returned.
    curl_slist_free_all(headers);
    return times;
});

}  // namespace
}  // namespace benchmarks
