#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include <ZenopLib/Commons/Operation/BlockingOperationQueue.h>
#include <ZenopLib/Models/Payment/ZNLPaymentCancellation.h>
#include <ZenopLib/Modules/OrderProcessingModule/ZNLOrderProcessingService.h>
#include <ZenopLib/Modules/PaymentModule/ZNLPaymentService.h>
#include <ZenopLib/Modules/PaymentModule/ZNLPendingPaymentService.h>
#include <ZenopLib/Modules/SmartBeaconModule/ZNLSmartBeaconPairingDataSource.h>
#include <ZenopLib/Modules/SmartBeaconModule/ZNLSmartBeaconService.h>

namespace zenop {

class ZNLBackendService;

/// The payment service. Main queue.
///
/// Every payment and every cancellation gets a token of its own, and whatever answers arrive for one that is no
/// longer current are dropped, so that no answer of an ended payment reaches the next one. The sources are split by
/// concern: the payment's life, its confirmation, its cancellation, pending payments and the beacon. A check-in at a
/// beacon belongs to the payment that asked for it, and each backend pairing has a token of its own too.
class ZNLPaymentDefaultService final : public ZNLPaymentServiceInternal,
                                       public ZNLBeaconDelegate,
                                       public ZNLSmartBeaconPairingDataSourceDelegate,
                                       public ZNLOrderObserver,
                                       public std::enable_shared_from_this<ZNLPaymentDefaultService> {
public:
    /// Throws "PaymentModule.exception.invalidArgument" when any of the first four is missing.
    static std::shared_ptr<ZNLPaymentDefaultService> create(
        std::shared_ptr<const ZNLPaymentServiceConfiguration> configuration,
        std::shared_ptr<ZNLBackendService> backendService, std::shared_ptr<ZNLSmartBeaconService> smartBeaconService,
        std::shared_ptr<ZNLOrderProcessingService> orderProcessingService,
        std::shared_ptr<BlockingOperationQueue> blockingOperationQueue);

    // ZNLPaymentService
    void setConfiguration(std::shared_ptr<const ZNLPaymentServiceConfiguration> configuration) override;
    void processCurrentPayment(Completion<> completion) override;
    Result<> confirmPayment(std::shared_ptr<const ZNLSigner> signer, const PaymentInfo& paymentInfo,
                            std::optional<std::string> financialAccountId,
                            std::optional<std::vector<std::string>> additionalAuthentication) override;
    Result<> confirmPaymentWithUof(std::shared_ptr<const ZNLSigner> signer, std::shared_ptr<const ZNLSigner> uofSigner,
                                   const PaymentInfo& paymentInfo, std::optional<std::string> financialAccountId,
                                   std::optional<ZNLSecurityCoreCSRConfiguration> csrSigningConfiguration,
                                   std::optional<std::vector<std::string>> additionalAuthentication,
                                   ZNLCombinedCertificateUploadedHandler certificateUploadedHandler) override;
    Result<> confirmBnplPayment(std::shared_ptr<const ZNLSigner> signer, std::string bnplProduct,
                                const PaymentInfo& paymentInfo, std::optional<std::string> financialAccountId) override;
    void cancelCurrentPayment() override;
    Result<> resetPaymentModule() override;
    void checkForPendingPayment(std::function<void(PaymentInfo)> completion) override;
    Result<> restorePendingPayment(const PaymentInfo& payment, bool isBnplEligible) override;
    Result<> cancelPendingPayment(const PaymentInfo& payment) override;
    void pairBeaconWithOptions(ZNLPaymentOptions options) override;
    void setBackEndPairingDataSource(std::shared_ptr<ZNLSmartBeaconPairingDataSource> dataSource) override;
    std::shared_ptr<ZNLPaymentServiceDelegate> delegate() const override { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<ZNLPaymentServiceDelegate> delegate) override;
    PaymentInfo currentPayment() const override { return paymentInfo_; }

    // ZNLPaymentServiceInternal
    Result<> initiatePayment(const PaymentInfo& payment, std::optional<ZNLPaymentOptions> options) override;

    // ZNLBeaconDelegate
    void beaconServiceDidDetectBeacon(ZNLSmartBeaconService& service) override;
    bool shouldStartPairingWithBeacon(ZNLSmartBeaconService& service, const ZNLBeaconEntry& beacon) override;
    void didPairingStartedWithBeacon(ZNLSmartBeaconService& service, const ZNLBeaconEntry& beacon) override;
    void didPairingSucceedWithBeacon(ZNLSmartBeaconService& service, const ZNLBeaconEntry& beacon,
                                     bool isOnline) override;
    void didBeaconPairingFailed(ZNLSmartBeaconService& service, const Error& error) override;
    void beaconServiceDidOfflineConfirmationSent(ZNLSmartBeaconService& service) override;
    void didReceiveMerchantInfo(ZNLSmartBeaconService& service,
                                const std::optional<ZNLMerchantInformationResponse>& merchant) override;

    // ZNLSmartBeaconPairingDataSourceDelegate
    void didReceivePairingResponse(const ZNLCreatePairingResponse& response, bool isCancelled,
                                   std::uint64_t token) override;
    void didReceivePairingError(const Error& error, const Value& requestData, std::uint64_t token) override;

    // ZNLOrderObserver
    void didReceiveOrderConfirmationNeeded(const ZNLPaymentInformationResponse& response) override;
    void didReceiveOrderSucceededWithConfirmationResponse(const ZNLConfirmPaymentResponse& response) override;
    void didReceiveOrderSucceededWithUofResponse(const ZNLConfirmPaymentWithUofResponse& response) override;
    void didReceiveOrderSucceededWithInformationResponse(const ZNLPaymentInformationResponse& response) override;
    void didReceiveOrderSucceededWithBnplResponse(const ZNLConfirmPaymentWithBnplResponse& response) override;
    void didReceiveOrderFailed(const Error& error) override;
    void didReceiveBnplOrderFailed(const Error& error) override;
    void didReceiveOrderCancelled() override;

    /// Whether a payment operation holds the blocking queue.
    bool hasPaymentInProgress() const;

    /// Created from the backend service on first use.
    std::shared_ptr<ZNLPendingPaymentService> pendingPaymentService();
    void setPendingPaymentService(std::shared_ptr<ZNLPendingPaymentService> service);

    std::shared_ptr<const ZNLPaymentServiceConfiguration> paymentServiceConfiguration() const { return configuration_; }
    const std::shared_ptr<ZNLBackendService>& backendService() const { return backendService_; }
    const std::shared_ptr<ZNLSmartBeaconService>& smartBeaconService() const { return smartBeaconService_; }
    const std::shared_ptr<ZNLOrderProcessingService>& orderProcessingService() const { return orderProcessingService_; }
    const std::shared_ptr<BlockingOperationQueue>& blockingOperationQueue() const { return queue_; }
    bool isOnlinePayment() const { return isOnlinePayment_; }
    const std::shared_ptr<ZNLSmartBeaconPairingDataSource>& paymentPairingDataSource() const {
        return paymentPairingDataSource_;
    }
    /// The beacon of the last successful beacon pairing.
    const std::optional<ZNLBeaconEntry>& beaconEntry() const { return beaconEntry_; }
    PaymentInfo pendingPayment() const { return pendingPayment_; }

    /// Whether the given UUIDs are those of the current payment: at least one equal, and none different.
    bool hasCurrentPaymentOrderUuid(const std::optional<Uuid>& orderUuid, const std::optional<Uuid>& pairingUuid) const;

    /// Whether `payment` stands for the current payment.
    bool isCurrentPayment(const PaymentInfo& payment) const;

private:
    ZNLPaymentDefaultService(std::shared_ptr<const ZNLPaymentServiceConfiguration> configuration,
                             std::shared_ptr<ZNLBackendService> backendService,
                             std::shared_ptr<ZNLSmartBeaconService> smartBeaconService,
                             std::shared_ptr<ZNLOrderProcessingService> orderProcessingService,
                             std::shared_ptr<BlockingOperationQueue> blockingOperationQueue);

    // The payment's life.
    void verifyModuleState() const;
    Result<> startPaymentOperation();
    void finishPaymentOperations();
    void startObserving(const PaymentInfo& payment);
    Result<> validatePaymentInfo(const PaymentInfo& payment) const;
    bool acceptsOrderUuid(const std::optional<Uuid>& orderUuid);
    void handleSuccess();
    void abortPayment(const PaymentInfo& payment, const Error& error);
    /// A cancellation of a payment that the backend never knew needs no validation.
    void handleCancellationConfirmed(bool validates);
    void cancellationFailed(const PaymentInfo& payment, const Error& error);
    void reset();

    /// Finishes the operations, tells the delegate with `report`, and resets unless `report` began another payment.
    void endPayment(const std::function<void(ZNLPaymentServiceDelegate&)>& report);

    /// Whether an observer callback may act: some payment is in progress.
    bool isFollowing(std::string_view what) const;

    // Confirmation.
    Result<> checkOnlineConfirmation(const std::shared_ptr<const ZNLSigner>& signer, const PaymentInfo& paymentInfo);
    void handleSigningFailure(const Error& error);
    /// Hands a signed confirmation on with `send`; a failed signing ends the payment through a cancellation.
    template <class Confirmation, class Send>
    Result<> sendSignedConfirmation(Result<Confirmation> confirmation, const Uuid& orderUuid, Send send);
    Result<> confirmOfflinePayment(const std::shared_ptr<const ZNLSigner>& signer,
                                   const std::optional<std::string>& financialAccountId);
    /// What the beacon's HMAC covers: the paired beacon's major, minor, challenge and random response, then the
    /// certificate's fingerprint and the signature.
    Bytes hmacPayload(std::string_view certificateFingerprint, std::string_view paymentSignatureBase64) const;

    // The beacon.
    /// Whether a beacon callback belongs to the check-in of the current payment.
    bool isCurrentCheckIn(std::string_view what) const;
    /// Ends what the current payment's check-in still runs: the beacon pairing and the backend pairing.
    void endCheckIn();

    // Cancellation.
    void cancelPayment(const PaymentInfo& payment, ZNLPaymentCancellationFailureReason reason);
    void sendCancelPaymentToBackendWithPaymentInfo(const PaymentInfo& payment,
                                                   ZNLPaymentCancellationFailureReason reason,
                                                   std::function<void(Result<>)> completion);

    // Pending payments.
    void checkForPendingPaymentIfNeeded();

    bool isInitializedAfterDelegateSet_ = false;
    std::shared_ptr<ZNLSmartBeaconPairingDataSource> paymentPairingDataSource_;
    std::optional<ZNLBeaconEntry> beaconEntry_;
    bool isOnlinePayment_ = true;
    std::weak_ptr<ZNLPaymentServiceDelegate> delegate_;
    const std::shared_ptr<ZNLBackendService> backendService_;
    const std::shared_ptr<ZNLSmartBeaconService> smartBeaconService_;
    const std::shared_ptr<ZNLOrderProcessingService> orderProcessingService_;
    std::shared_ptr<const ZNLPaymentServiceConfiguration> configuration_;
    const std::shared_ptr<BlockingOperationQueue> queue_;
    std::shared_ptr<ZNLPendingPaymentService> pendingPaymentService_;
    PaymentInfo paymentInfo_;
    ZNLStartingOrigin origin_ = ZNLStartingOrigin::none;
    ZNLPaymentSource paymentSource_ = ZNLPaymentSource::backendInitiated;
    std::optional<ZNLPaymentOptions> paymentOptions_;
    PaymentInfo pendingPayment_;
    /// Runs, once, in place of the cancelled callback when the next cancellation is confirmed.
    std::function<void()> onPaymentCancellationConfirmedByOrderProcessingService_;

    /// Changes with every payment that starts and every reset.
    std::uint64_t paymentToken_ = 0;
    /// A confirmation was handed to the order processing and its outcome has not come yet.
    bool isConfirming_ = false;
    /// The delegate is being told how the current payment ended.
    bool isEnding_ = false;

    /// The payment token of the payment whose check-in at a beacon runs; 0 for none.
    std::uint64_t beaconCheckIn_ = 0;
    /// The beacon pairing of the current check-in has been stopped already.
    bool isBeaconPairingStopped_ = false;
    /// The beacon answered during the current check-in.
    bool isBeaconPaired_ = false;
    /// The pairing with the backend that the current check-in waits for; 0 for none.
    std::uint64_t pairingRequest_ = 0;
    std::uint64_t lastPairingRequest_ = 0;
    /// The current check-in has asked the backend for its pairing.
    bool isBackendPairingRequested_ = false;
};

}  // namespace zenop
