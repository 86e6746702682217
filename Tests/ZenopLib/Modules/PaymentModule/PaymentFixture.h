#pragma once

// A whole payment stack over the real transport, as the factory wires it, with a scripted backend in the backend's
// place and a host that writes down what it is told.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <Tests/Support/Backend/BackendFixture.h>
#include <Tests/Support/Security/SecuritySupport.h>
#include <ZenopLib/Modules/CodeResolverModule/ZNLCodeResolverDefaultService.h>
#include <ZenopLib/Modules/CodeResolverModule/ZNLOperationProcessor.h>
#include <ZenopLib/Modules/NotificationModule/ZNLNotificationDefaultService.h>
#include <ZenopLib/Modules/OrderProcessingModule/ZNLOrderProcessingDefaultService.h>
#include <ZenopLib/Modules/PaymentModule/ZNLPaymentDefaultService.h>
#include <ZenopLib/Modules/UserOnFileModule/ZNLUserOnFileDefaultService.h>

namespace tests {

inline const std::string pairingId = "11111111-0000-4000-8000-000000000001";
inline const std::string orderId = "22222222-0000-4000-8000-000000000002";
inline const std::string otherPairingId = "33333333-0000-4000-8000-000000000003";
inline const std::string otherOrderId = "44444444-0000-4000-8000-000000000004";

inline const std::string codeRoute = "POST /smartphone/service/v22/qrCodes";
inline const std::string confirmRoute = "POST /smartphone/service/v22/payments/confirmations";
inline const std::string cancelRoute = "POST /smartphone/service/v22/payments/cancellations";
inline const std::string pendingRoute = "GET /smartphone/service/v22/payments/resynchronisations";

/// The long poll of a pairing, with the state that the app reports.
std::string pollRoute(std::string_view appState = "CUSTOMER_PAIRED", std::string_view pairing = pairingId);

/// A payment as the backend describes it; an empty order leaves it out.
std::string paymentJson(std::string_view status, std::string_view order = orderId, std::string_view pairing = pairingId,
                        std::string_view amount = "12.5");
Answer pollAnswer(std::string_view status, std::string_view order = orderId, std::string_view pairing = pairingId);
Answer codeAnswer(std::string_view pairing = pairingId);
Answer confirmationAnswer(std::string_view status = "SUCCESSFUL", std::string_view order = orderId);

/// Whether the confirmation body carries a valid signature of the signer over the exact text of its fields.
bool isSignedConfirmation(const platform::Value& confirmation, const zenop::ZNLSigner& signer,
                          std::string_view amountText);

/// Writes down every callback as a line, such as "success 2222…" or "error 906".
class RecordingHost final : public zenop::ZNLPaymentServiceDelegate {
public:
    using PaymentInfo = zenop::PaymentInfo;
    using Service = zenop::ZNLPaymentService;

    void didReceivePaymentInitialised(Service&, const PaymentInfo&) override { note("initialised"); }
    void didReceivePaymentPaired(Service&, const PaymentInfo&) override { note("paired"); }
    void didReceivePaymentConfirmationRequired(Service&, const PaymentInfo& payment) override;
    void didReceiveMarketingItemUpdate(Service&, const PaymentInfo&) override { note("coupons"); }
    void didReceivePaymentSuccess(Service&, const PaymentInfo& payment) override;
    void didReceivePaymentCancelled(Service&, const PaymentInfo&) override { note("cancelled"); }
    void didReceivePaymentError(Service&, const platform::Error& error, const PaymentInfo&) override;
    void didReceivePaymentCancellationFailed(Service&, const platform::Error& error, const PaymentInfo&) override;
    void didReceiveBnplError(Service&, const platform::Error& error, const PaymentInfo&) override;
    void didDetectPendingPayment(Service&, const PaymentInfo& payment) override;
    void didReceivePairingStartedWithBeacon(Service&, const zenop::ZNLBeaconEntry&) override { note("pairing"); }
    void paymentServiceDidDetectBeacon(Service&) override { note("beacon"); }
    bool shouldStartPairingWithBeacon(Service&, const zenop::ZNLBeaconEntry&) override { return true; }

    std::vector<std::string> events;
    PaymentInfo lastPayment;
    /// Runs inside the confirmation-required callback, as a host that confirms at once does.
    std::function<void(const PaymentInfo&)> onConfirmationRequired;

private:
    void note(std::string event) { events.push_back(std::move(event)); }
};

/// Stands in for the beacon side, which is not part of these tests: it only notes what the payment asks of it.
class RecordingSmartBeacon final : public zenop::ZNLSmartBeaconService {
public:
    void initialize() override {}
    void stopPairing() override { ++stops; }
    void confirmOnlinePairing() override {}
    void setPairingTimeout(platform::Seconds timeout) override { pairingTimeout = timeout; }
    void pairWithBeacon() override { ++pairings; }

    int stops = 0;
    int pairings = 0;
    platform::Seconds pairingTimeout{};
};

/// A signer whose key cannot be used.
class FailingSigner final : public zenop::ZNLSigner {
public:
    explicit FailingSigner(std::shared_ptr<zenop::ZNLSigner> signer) : signer_(std::move(signer)) {}
    platform::Result<std::optional<platform::Bytes>> signData(std::optional<platform::ByteView>) const override;
    std::optional<zenop::ZNLSignedCertificate> signCSR(
        std::string_view request,
        const std::optional<zenop::ZNLSecurityCoreCSRConfiguration>& attributes) const override {
        return signer_->signCSR(request, attributes);
    }
    std::string getCertificateFingerprint() const override { return signer_->getCertificateFingerprint(); }
    std::string getCertificate() const override { return signer_->getCertificate(); }
    platform::Bytes getPublicKey() const override { return signer_->getPublicKey(); }
    bool verifySignature(platform::ByteView signature, platform::ByteView key,
                         platform::ByteView original) const override {
        return signer_->verifySignature(signature, key, original);
    }

private:
    std::shared_ptr<zenop::ZNLSigner> signer_;
};

class PaymentTest : public BackendTest {
protected:
    PaymentTest();
    void TearDown() override;

    /// Resolves a code that stands for a payment and processes it, up to the paired callback.
    void startPayment(std::string_view pairing = pairingId);

    /// The same, on to the confirmation request of the first poll's answer.
    void startPaymentAwaitingConfirmation();

    zenop::ZNLResolvedOperationType resolve(std::string code, std::optional<platform::Error>* error = nullptr);

    static zenop::ZNLPaymentServiceConfiguration configuration(bool recovery = false);

    const std::shared_ptr<zenop::BlockingOperationQueue> queue =
        zenop::BlockingOperationQueue::blockingOperationQueue();
    const std::shared_ptr<zenop::ZNLNotificationDefaultService> notifications =
        std::make_shared<zenop::ZNLNotificationDefaultService>(transport);
    std::shared_ptr<zenop::ZNLUserOnFileDefaultService> userOnFile;
    std::shared_ptr<zenop::ZNLOrderProcessingDefaultService> orderProcessing;
    const std::shared_ptr<RecordingSmartBeacon> beacon = std::make_shared<RecordingSmartBeacon>();
    std::shared_ptr<zenop::ZNLPaymentDefaultService> service;
    std::shared_ptr<zenop::ZNLCodeResolverDefaultService> resolver;
    std::shared_ptr<zenop::ZNLOperationProcessor> processor;
    const std::shared_ptr<RecordingHost> host = std::make_shared<RecordingHost>();
    const DeviceSigners signers = makeDeviceSigners();
};

}  // namespace tests
