// A console wallet that pays a checkout with no network, account or device: the library, a mock backend in the
// checkout's place, and keys that live in a temporary directory. It pays a scanned code and then offline at the
// checkout's beacon, keeps the wallet on file with the merchant, sends money to someone, and syncs and prints the order
// history. Each step is a line; the exit status is 0 only if every step happened.
//
// Every log runs at its most verbose meanwhile, and at the end the wallet looks through all that was logged, printed
// and written for the PIN, the device's private keys and the session's tokens. `--verbose` shows the log too.

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string_view>

#include "Audit.h"
#include "Checkout.h"
#include "Login.h"
#include <fmt/format.h>
#include <fmt/ranges.h>

#include <Platform/Core/Environment/Application.h>
#include <Platform/Core/Environment/Directories.h>
#include <Platform/Core/Queues/Clock.h>
#include <Platform/Core/Queues/MainLoop.h>
#include <Platform/Core/Security/Secret.h>
#include <Simulators/Beacon/SimulatedBeacon.h>
#include <ZenopLib/Commons/Money/AmountFormatter.h>
#include <ZenopLib/Modules/BackendCommunicationModule/ZNLBackendService.h>
#include <ZenopLib/Modules/BackendCommunicationModule/ZNLBackendServiceConfiguration.h>
#include <ZenopLib/Modules/CodeResolverModule/ZNLOperationProcessor.h>
#include <ZenopLib/Modules/OrderModule/ZNLOrderService.h>
#include <ZenopLib/Modules/P2PModule/ZNLP2PService.h>
#include <ZenopLib/Modules/PaymentModule/ZNLPaymentDefaultService.h>
#include <ZenopLib/Modules/PersistenceModule/Services/PersistenceService.h>
#include <ZenopLib/Modules/RemoteConfigurationModule/ZNLRemoteConfigurationService.h>
#include <ZenopLib/Modules/SecurityCoreModule/ZNLSignatureProviderService.h>
#include <ZenopLib/Modules/SmartBeaconModule/ZNLSmartBeaconService.h>
#include <ZenopLib/Modules/UserOnFileModule/ZNLUserOnFileService.h>
#include <ZenopLib/ZNLZenopLibraryFactory.h>

namespace {

using namespace zenop;

/// The customer's account, which pays and sends.
constexpr std::string_view account = "CH93-0076-2011-6238-5295-7";

/// All that the wallet printed, which must hold no secret either.
std::string printed;

// Each line goes out twice: flushed to the console, so that it shows before a later failure ends
// the process, and into `printed`, which main gives to the audit before it looks for secrets. A
// line written straight to std::cout would miss that search.
void step(std::string_view line) {
    std::cout << line << std::endl;
    printed.append(line).append("\n");
}

/// The checkout, whose refusals tell why a step failed.
const wallet::Checkout* checkoutOnDuty = nullptr;

// Ends the process on the spot, which is why callers may unwrap a result right after `if (!result)
// fail(...)`. std::exit doesn't unwind main, so the checkout that the pointer names is still alive
// here, and the temporary folder stays on disk, since its removal is main's last task.
[[noreturn]] void fail(std::string_view why) {
    std::cerr << "Failed: " << why << std::endl;
    // Before main has started the checkout the pointer is null, and an empty list takes the place
    // of its problems.
    for (const auto& problem : checkoutOnDuty ? checkoutOnDuty->problems() : std::vector<std::string>{}) {
        std::cerr << "  The checkout refused: " << problem << std::endl;
    }
    std::exit(1);
}

/// Confirms every payment it is asked to with the device's signer, and notes how the payment ends.
class Host final : public ZNLPaymentServiceDelegate {
public:
    explicit Host(std::shared_ptr<ZNLSigner> signer) : signer_(std::move(signer)) {}

    void didReceivePaymentPaired(ZNLPaymentService&, const PaymentInfo& payment) override {
        step(fmt::format("Paired with {}", payment->merchantName.value_or("the checkout")));
    }
    // Serves both payments. The offline one has no final amount yet, so its line names the
    // reserved limit instead. An error returned by confirmPayment itself goes into `failure`,
    // which ends the caller's wait at once; how a confirmed payment ends is told by the callbacks
    // below.
    void didReceivePaymentConfirmationRequired(ZNLPaymentService& service, const PaymentInfo& payment) override {
        const auto amount = payment->paymentAmount();
        if (!payment->isOnlinePayment) {
            step("Asked to confirm the offline payment, which reserves up to 500.00 CHF");
        } else {
            step(fmt::format("Asked to confirm {} CHF", amount ? ZNLMoneyFormatter::formatCHFAmount(amount->value())
                                                               : std::string("an unknown amount")));
        }
        // The last argument is left empty, and the same signer and account serve online and
        // offline payments alike.
        if (auto confirmed = service.confirmPayment(signer_, payment, std::string(account), std::nullopt); !confirmed) {
            failure = confirmed.error().description();
        }
    }
    void didReceivePaymentSuccess(ZNLPaymentService&, const PaymentInfo& payment) override {
        step(fmt::format("Paid {}order {}", payment->isOnlinePayment ? "" : "offline at the beacon, ",
                         payment->orderUuid ? payment->orderUuid->toString() : "?"));
        succeeded = true;
    }
    void didReceivePaymentCancelled(ZNLPaymentService&, const PaymentInfo&) override { failure = "cancelled"; }
    void didReceivePaymentError(ZNLPaymentService&, const platform::Error& error, const PaymentInfo&) override {
        failure = error.description();
    }

    void didReceivePaymentInitialised(ZNLPaymentService&, const PaymentInfo& payment) override {
        if (!payment->isOnlinePayment) step("The beacon takes the payment offline");
    }
    void didReceiveMarketingItemUpdate(ZNLPaymentService&, const PaymentInfo&) override {}
    void didReceivePaymentCancellationFailed(ZNLPaymentService&, const platform::Error&, const PaymentInfo&) override {}
    void didReceiveBnplError(ZNLPaymentService&, const platform::Error&, const PaymentInfo&) override {}
    void didDetectPendingPayment(ZNLPaymentService&, const PaymentInfo&) override {}
    void didReceivePairingStartedWithBeacon(ZNLPaymentService&, const ZNLBeaconEntry& beacon) override {
        step(fmt::format("Checking in at {}", beacon.description()));
    }
    void paymentServiceDidDetectBeacon(ZNLPaymentService&) override { nearBeacon = true; }
    bool shouldStartPairingWithBeacon(ZNLPaymentService&, const ZNLBeaconEntry&) override { return true; }

    // The waits in payScannedCode and payOfflineAtBeacon poll these three. One host serves both
    // payments, so `succeeded` has to be cleared between them; `failure` needs no clearing,
    // because the first one ends the process.
    bool succeeded = false;
    bool nearBeacon = false;
    std::optional<std::string> failure;

private:
    const std::shared_ptr<ZNLSigner> signer_;
};

/// Runs the main queue until `done`, or fails after `limit` of real time.
void runUntil(const std::function<bool()>& done, platform::Seconds limit, std::string_view what) {
    // Uptime doesn't jump when the wall clock is set. With an uptime of 100 s and a limit of 20 s,
    // the loop gives up once the uptime is past 120 s.
    const platform::Seconds deadline = platform::Clock::uptime() + limit;
    platform::MainLoop::runUntil([&] { return done() || platform::Clock::uptime() > deadline; });
    // The loop also ends at the deadline, so `done` is asked again to tell the two cases apart. It
    // is called many times and must therefore have no side effects.
    if (!done()) fail(fmt::format("{} did not happen in time", what));
}

/// The host signs in itself, with the customer's PIN; every call of the library carries the session's token from then
/// on.
wallet::TokenPair signIn(ZNLBackendService& scheme, const platform::Secret& pin) {
    // Two layers: an empty optional means that no answer has come, and the result inside it is
    // either the tokens or an error. The other steps wait on the same shape.
    std::optional<platform::Result<wallet::TokenPair>> login;
    // The completion writes to a local by reference. That holds because this function returns only
    // after the answer is there, and a timeout ends the process instead of returning.
    wallet::logIn(scheme, pin, [&](platform::Result<wallet::TokenPair> tokens) { login = std::move(tokens); });
    runUntil([&] { return login.has_value(); }, platform::Seconds(20), "The login");
    if (!*login) fail(login->error().description());
    // The short-lived token is the one that authorises requests. The pair is still returned whole,
    // so that main can have the audit search for both tokens.
    scheme.setAuthenticationToken((*login)->shortLivedToken.token);
    return **login;
}

/// Pays the code scanned at the till: the library resolves it and pairs with the checkout, which rings the order up;
/// the host confirms it with the device's signature.
void payScannedCode(ZNLZenopLibraryFactory& factory, Host& host, const wallet::Checkout& checkout) {
    const auto payments = factory.getPaymentService();
    bool resolved = false;
    factory.operationProcessor()->resolveCode(
        wallet::Checkout::paymentCode(), ZNLCodeResolutionOptions(false, ZNLStartingOrigin::qrCodeScan),
        [&](ZNLResolvedOperationType type, ZNLResolvedPayload, std::optional<platform::Error> error) {
            if (error) return fail(error->description());
            if (type != ZNLResolvedOperationType::payment) return fail("the code is not a payment");
            step("Resolved the scanned code: it is a payment");
            resolved = true;
            // The callback reports only a failure to process; success reaches the host's delegate
            // methods. `resolved` is set before this call, so the first wait below covers the
            // resolution alone and the payment gets a time limit of its own.
            payments->processCurrentPayment([](platform::Result<> processed) {
                if (!processed) fail(processed.error().description());
            });
        });
    runUntil([&] { return resolved; }, platform::Seconds(20), "The code's resolution");
    // Waiting for either outcome lets a failed payment be reported with its own error at once, not
    // as a timeout after 20 seconds.
    runUntil([&] { return host.succeeded || host.failure; }, platform::Seconds(20), "The payment");
    if (host.failure) fail(*host.failure);
    // The host's flag is the wallet's view of the payment; this asks the merchant's side, so a
    // success without a valid signature still fails the run.
    if (!checkout.wasPaid()) fail("the checkout saw no valid signature");
    step("The checkout verified the device's signature over the exact amount and order");
}

/// Pays at the checkout's beacon, which the phone is held against and which takes the payment without the backend.
void payOfflineAtBeacon(ZNLZenopLibraryFactory& factory, Host& host, wallet::Checkout& checkout) {
    const auto payments = factory.getPaymentService();
    // All four bytes of the two numbers differ, so a mix-up changes the value: 0x0102 is 258, and
    // with its bytes swapped 513. The beacon and the check of the authorisation must get the same
    // pair.
    constexpr std::uint16_t beaconMajor = 0x0102;
    constexpr std::uint16_t beaconMinor = 0x0304;
    const auto radio = std::make_shared<simulators::SimulatedRadio>();
    const auto beacon = std::make_shared<simulators::SimulatedBeacon>(simulators::SimulatedBeaconSettings{
        .service = *platform::BluetoothUuid::parse(wallet::Checkout::beaconService()),
        .major = beaconMajor,
        .minor = beaconMinor,
        .rssi = -45});
    radio->add(beacon);
    // The simulated radio has to be the default before the beacon service is initialised below, or
    // the service would not start out with the one that holds this beacon.
    platform::Radio::setDefault(radio);
    bool configured = false;
    // The backend's configuration names the beacon's service, so it is fetched, and waited for,
    // before the beacon service is initialised.
    factory.remoteConfigurationService()->refreshConfigurationWithCompletion([&](platform::Result<> refreshed) {
        if (!refreshed) fail(refreshed.error().description());
        configured = true;
    });
    runUntil([&] { return configured; }, platform::Seconds(20), "The configuration");
    factory.getSmartBeaconService()->initialize();
    runUntil([&] { return host.nearBeacon; }, platform::Seconds(20), "Coming close to the beacon");
    step("The phone is close to the checkout's beacon");

    // Still true from the scanned payment. Without this reset the wait below would end at once,
    // before the beacon had received anything.
    host.succeeded = false;
    payments->pairBeaconWithOptions({});
    runUntil([&] { return host.succeeded || host.failure; }, platform::Seconds(30), "The offline payment");
    if (host.failure) fail(*host.failure);
    const auto received = beacon->received();
    // The handshake's random response is read from the beacon entry, which is reached through the
    // concrete service. If the cast gives null, `paired` stays empty and the check below fails the
    // step.
    const auto concrete = std::dynamic_pointer_cast<ZNLPaymentDefaultService>(payments);
    const auto paired = concrete ? concrete->beaconEntry() : std::nullopt;
    // The order of the tests matters: each guards an access in the last one, since longCodes[0],
    // back() and the dereferences need a value to be there. Exactly one code must have arrived, so
    // an authorisation written twice fails too. The last challenge is the one matched with the
    // paired entry's response.
    if (received.longCodes.size() != 1 || received.challenges.empty() || !paired || !paired->randomResponse() ||
        !checkout.acceptsOfflineAuthorization(received.longCodes[0], received.challenges.back(),
                                              *paired->randomResponse(), beaconMajor, beaconMinor)) {
        fail("the beacon got no valid authorisation");
    }
    step("The beacon verified the device's signature over 500.00 CHF and the handshake's HMAC");
}

/// The merchant's second code offers to keep the wallet on file: the device's authority issues a certificate for the
/// merchant's key, and the merchant may then charge the wallet without asking each time.
void registerOnFile(ZNLZenopLibraryFactory& factory, const ZNLSigner& authority) {
    std::optional<ZNLUofRegistrationResponse> offer;
    factory.operationProcessor()->resolveCode(
        wallet::Checkout::onFileCode(), ZNLCodeResolutionOptions(false, ZNLStartingOrigin::qrCodeScan),
        [&](ZNLResolvedOperationType type, ZNLResolvedPayload payload, std::optional<platform::Error> error) {
            if (error) return fail(error->description());
            if (type != ZNLResolvedOperationType::uofRegistration) return fail("the code is no offer to keep on file");
            // std::get throws if the variant holds another alternative, so the type is checked
            // first.
            offer = std::get<ZNLUofRegistrationResponse>(std::move(payload));
        });
    runUntil([&] { return offer.has_value(); }, platform::Seconds(20), "The code's resolution");
    step(fmt::format("Resolved the merchant's code: {} asks to keep the wallet on file",
                     offer->merchantName.value_or("a merchant")));

    // The registration holds the blocking queue until the merchant has confirmed it.
    const auto userOnFile = factory.userOnFileService();
    std::optional<platform::Result<ZNLUofConnectionResponse>> registered;
    userOnFile->confirmRegistration(
        authority, std::nullopt, nullptr,
        [&](platform::Result<ZNLUofConnectionResponse> connection) { registered = std::move(connection); });
    runUntil([&] { return registered.has_value(); }, platform::Seconds(40), "The registration");
    if (!*registered) fail(registered->error().description());

    // This call has separate callbacks for success and failure. The failing one ends the process,
    // so a plain optional is enough to wait on.
    std::optional<std::vector<ZNLUofConnectionResponse>> connections;
    userOnFile->connections([&](std::vector<ZNLUofConnectionResponse> list) { connections = std::move(list); },
                            [](const platform::Error& error) { fail(error.description()); });
    runUntil([&] { return connections.has_value(); }, platform::Seconds(20), "The list of connections");
    // No list of active connections becomes an empty one, for which none_of is true, so that case
    // fails below like a list without the new connection.
    const auto active =
        ZNLUofConnectionResponse::activeConnections(connections).value_or(std::vector<ZNLUofConnectionResponse>{});
    if (std::ranges::none_of(active, [&](const ZNLUofConnectionResponse& connection) {
            return connection.uofConnectionUuid == (*registered)->uofConnectionUuid;
        })) {
        fail("the new connection is not among the active ones");
    }
    step(
        fmt::format("Registered on file with {}, which checked the certificate that the device's authority issued "
                    "for its key; active connections: {}",
                    (*registered)->merchantName, active.size()));
}

/// Sends money to a friend's number, signed by the device over its amount and order.
void sendMoney(ZNLZenopLibraryFactory& factory, std::shared_ptr<const ZNLSigner> signer,
               const wallet::Checkout& checkout) {
    constexpr std::string_view number = "+41791234567";
    constexpr std::string_view message = "For the croissants";
    std::optional<platform::Result<ZNLP2PInfo>> sent;
    // The amount is 2000 × 10^-2, that is 20.00 francs exactly, with no rounding from a binary
    // fraction. It has to agree with the "20.00" that the checkout is asked about below.
    factory.getP2PService()->sendMoney(std::move(signer), platform::Uuid::random(), std::string(number),
                                       ZNLName{"Anna", "Keller"}, ZNLName{"Sam", "Meier"}, std::string(account),
                                       Amount(platform::Decimal(2000, -2), Currency::chf()), std::string(message),
                                       std::nullopt, std::nullopt, false,
                                       [&](platform::Result<ZNLP2PInfo> info) { sent = std::move(info); });
    runUntil([&] { return sent.has_value(); }, platform::Seconds(20), "Sending money");
    if (!*sent) fail(sent->error().description());
    // Both sides must agree: the order's state as the library reports it, and the amount, number
    // and message as the checkout received them.
    if ((*sent)->orderState != ZNLOrderState::successful || !checkout.passedOn("20.00", number, message)) {
        fail("the money was not sent as asked");
    }
    step(fmt::format("Sent 20.00 CHF to Anna Keller at {}, which the backend took as signed by the device", number));
}

/// Brings the local order history up to date a page at a time, from where the last sync ended, as a host does before
/// it shows the history; the history keeps only the orders worth showing, which must be the checkout's.
void syncOrderHistory(ZNLZenopLibraryFactory& factory, const wallet::Checkout& checkout) {
    const auto persistence = factory.getPersistenceService();
    const auto orders = factory.getOrderService();
    const auto syncInfo = persistence->syncInfoStore()->sharedSyncInfo();
    platform::Date latest = syncInfo->mostRecentlyModifiedTransactionModificationDate();
    int pages = 0;
    std::size_t received = 0;
    bool synced = false;
    // A named std::function, because it passes itself on as the completion for the next page. It
    // and the counters are captured by reference and must outlive the last page, which the wait on
    // `synced` ensures.
    std::function<void(platform::Result<ZNLOrderList>)> merge = [&](platform::Result<ZNLOrderList> page) {
        if (!page) fail(page.error().description());
        persistence->persist(page->entries, page->groups);
        ++pages;
        // Counts every entry delivered, before the store decides which to keep, so the total can
        // exceed the number of rows.
        received += page->entries.size();
        for (const auto& entry : page->entries)
            latest = std::max(latest, entry.ctlModTs);
        // Stored for each page; the last page has no token, which clears the stored one. With
        // answers carrying token A, token B and none, two more requests follow the first, `pages`
        // ends at 3, and only the third answer sets `synced`.
        syncInfo->setPageToken(page->pageToken);
        if (page->pageToken) return orders->getOrdersWithPageToken(*page->pageToken, std::nullopt, merge);
        synced = true;
    };
    orders->getOrdersSinceDate(latest, std::nullopt, merge);
    runUntil([&] { return synced; }, platform::Seconds(20), "The order history's sync");
    // The date moves on only after the last page is stored. Were it saved earlier, a sync that
    // broke off halfway would next time start past orders it had not yet received.
    syncInfo->setMostRecentlyModifiedTransactionModificationDate(latest);
    syncInfo->setOrdersUpdateNeeded(false);
    persistence->syncInfoStore()->save();

    auto rows = persistence->transactionStore()->allObjects();
    // Newest first, for the lines printed at the end.
    std::ranges::sort(rows, std::greater{}, [](const auto& row) { return row->creationDate(); });
    std::vector<std::string> kept;
    for (const auto& row : rows)
        kept.push_back(row->orderUuidString().value_or("?"));
    // The rows are in order of creation and the checkout's list has its own order, so both lists
    // of UUIDs are sorted before they are compared. A missing, extra or duplicate order makes them
    // differ; a row without a UUID counts as "?".
    auto expected = checkout.ordersToKeep();
    std::ranges::sort(kept);
    std::ranges::sort(expected);
    if (kept != expected) {
        fail(fmt::format("the history holds the orders {} in place of {}", fmt::join(kept, ", "),
                         fmt::join(expected, ", ")));
    }
    step(fmt::format("Synced the order history in {} pages: {} of {} orders are worth keeping", pages, rows.size(),
                     received));
    for (const auto& row : rows) {
        // What was paid takes precedence. An order without a paid amount, such as an open
        // reservation, falls back to what was authorised.
        const auto amount = row->paidAmount() ? row->paidAmount() : row->authorizedAmount();
        const std::string francs = amount ? ZNLMoneyFormatter::formatCHFAmount(*amount) + " CHF" : "?";
        if (row->isP2P()) {
            step(fmt::format("  {} sent to {}: \"{}\"", francs, row->p2pRecipientMobileNr().value_or("?"),
                             row->p2pInitiateMessage().value_or("")));
        } else if (row->isOpenTransaction()) {
            step(fmt::format("  up to {} reserved at {}, open until the merchant settles it", francs,
                             row->merchantName().value_or("?")));
        } else {
            step(fmt::format("  {} paid at {}", francs, row->merchantName().value_or("?")));
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    // Only the first argument is looked at.
    const bool verbose = argc > 1 && std::string_view(argv[1]) == "--verbose";
    wallet::LeakAudit audit(verbose);

    // mkdtemp replaces the six X in place, so it needs a writable string, and `folder` then holds
    // the real name. The root is set before the library is first used, so that its files land in
    // the folder that the audit searches.
    std::string folder = (std::filesystem::temp_directory_path() / "zenop-wallet-XXXXXX").string();
    if (!mkdtemp(folder.data())) fail("no temporary directory");
    platform::Directories::setRoot(folder);
    // The keys record the version of the app that made them.
    platform::Application::setBundle(
        {.identifier = "example.wallet", .info = {{"CFBundleVersion", "1.0"}, {"CFBundleShortVersionString", "1.0"}}});
    step(fmt::format("Keeping the wallet's files in {}", folder));

    const platform::Secret pin("482913");
    // Each secret is added to the audit as soon as it exists: the PIN here, the tokens after the
    // login, the keys once they are created.
    audit.addSecret("the PIN", pin.reveal());
    wallet::Checkout checkout("12.50", std::string(pin.revealText()));
    checkoutOnDuty = &checkout;
    step(fmt::format("Started the checkout's backend at {}", checkout.address()));

    // The factory is one shared instance, so the configuration set here applies to the services
    // that the later steps fetch from it. It has to be in place before the login, the first
    // request.
    auto& factory = ZNLZenopLibraryFactory::sharedInstance();
    const auto backend = std::make_shared<ZNLBackendServiceDefaultConfiguration>(
        ZNLBackendServiceDefaultConfiguration::Values{.endpoint = *platform::Url::parse(checkout.address()),
                                                      .assetsSessionConfiguration = platform::SessionConfiguration()});
    factory.setBackendServiceSchemeConfiguration(backend);
    factory.setBackendServiceUnauthorizedSchemeConfiguration(backend);
    const wallet::TokenPair tokens = signIn(*factory.getBackendServiceScheme(), pin);
    audit.addSecret("the session's token", platform::asBytes(tokens.shortLivedToken.token));
    audit.addSecret("the long-lived token", platform::asBytes(tokens.longLivedToken.token));
    step("Signed in with the PIN: the session's token is set");

    const auto security = factory.getSignatureProviderService();
    if (auto created = security->initializeKeysWithPin(pin); !created) fail(created.error().description());
    // This PIN differs from the right one only in its last digit. Success is the failure here, and
    // the error's texts go to the audit in case they quote a secret.
    if (auto wrong = security->getDeviceSignerWithPin(platform::Secret("482914")); wrong) {
        fail("a wrong PIN unlocked the keys");
    } else {
        audit.note(wrong.error().description() + "\n" + wrong.error().localizedDescription());
        step(fmt::format("Refused a wrong PIN with error {}", wrong.error().code()));
    }
    auto signer = security->getDeviceSignerWithPin(pin);
    if (!signer) fail(signer.error().description());
    auto authority = security->getDeviceCASignerWithPin(pin);
    if (!authority) fail(authority.error().description());
    audit.addPrivateKey("the device's signing key", (*signer)->getPublicKey());
    audit.addPrivateKey("the device's CA key", (*authority)->getPublicKey());
    // The checkout verifies signatures and the merchant's certificate against these two, so it
    // must know them before the first payment and the registration.
    checkout.trust((*signer)->getCertificate(), (*signer)->getCertificateFingerprint());
    checkout.trustAuthority((*authority)->getCertificate());
    step("Created the device keys under a PIN");

    const auto host = std::make_shared<Host>(*signer);
    factory.getPaymentService()->setDelegate(host);

    // The order counts: the offline payment clears the flag that the scanned one leaves set, and
    // the sync comes last because it compares the history with the orders that all the steps
    // before it made.
    payScannedCode(factory, *host, checkout);
    payOfflineAtBeacon(factory, *host, checkout);
    registerOnFile(factory, **authority);
    sendMoney(factory, *signer, checkout);
    syncOrderHistory(factory, checkout);

    // Leaving, as an app does, stops the scan; the beacon library then writes the last of its event log.
    platform::Application::setState(platform::ApplicationState::background);
    // Nothing signals that this closing work is done, so the main loop simply runs for one more
    // second. The radio is taken away only after that.
    const platform::Seconds settled = platform::Clock::uptime() + platform::Seconds(1);
    platform::MainLoop::runUntil([&] { return platform::Clock::uptime() > settled; });
    platform::Radio::setDefault(nullptr);
    // Every step can succeed although the backend refused some request along the way, so its list
    // must be empty as well.
    if (!checkout.problems().empty()) fail("the checkout refused a request");

    // The printed lines have to be handed over before the search, and the search has to come
    // before the folder is deleted.
    audit.note(printed);
    if (const auto leaks = audit.findLeaks(folder); !leaks.empty()) {
        fail(fmt::format("a secret lies in the clear: {}", fmt::join(leaks, "; ")));
    }
    step("Looked through the most verbose log, the printed lines and every file: no PIN, private key or token");
    std::error_code kept;
    // With an error code the removal doesn't throw. Files that can't be deleted are only
    // mentioned, and the exit status remains 0.
    std::filesystem::remove_all(folder, kept);
    if (kept) step(fmt::format("Left the wallet's files in {}: {}", folder, kept.message()));
    step("Done");
    return 0;
}
