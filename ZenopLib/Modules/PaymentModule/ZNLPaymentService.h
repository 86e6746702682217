#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <ZenopLib/Commons/Errors/ZNLException.h>
#include <ZenopLib/Models/Payment/ZNLPaymentInfo.h>
#include <ZenopLib/Models/Payment/ZNLPaymentOptions.h>
#include <ZenopLib/Modules/UserOnFileModule/ZNLUserOnFileService.h>

namespace zenop {

class ZNLBeaconEntry;
class ZNLPaymentService;
class ZNLSmartBeaconPairingDataSource;

inline constexpr std::string_view ZNLPaymentModuleExceptionInvalidArgumentName =
    "PaymentModule.exception.invalidArgument";
inline constexpr std::string_view ZNLPaymentModuleExceptionInvalidArgumentReason =
    "Invalid data provided for argument %@.";
inline constexpr std::string_view ZNLPaymentModuleExceptionInvalidStateName = "PaymentModule.exception.invalidState";
inline constexpr std::string_view ZNLPaymentModuleExceptionInvalidStateReason =
    "The module is not correctly initialised, missing dependency: %@.";
inline constexpr std::string_view ZNLPaymentModuleExceptionPaymentInProgressName =
    "PaymentModule.exception.paymentInProgress";
inline constexpr std::string_view ZNLPaymentModuleExceptionPaymentInProgressReason =
    "A payment is already in progress.";
inline constexpr std::string_view ZNLPaymentModuleExceptionNoPaymentReason = "No payment is currently in progress.";

/// What the payment module throws for a programmer's mistake.
class ZNLPaymentModuleException : public ZNLException {
public:
    using ZNLException::ZNLException;
};

inline constexpr bool ZNLPaymentServiceDefaultUseBeacon = true;
inline constexpr bool ZNLPaymentServiceDefaultEnablePaymentRecovery = true;
inline constexpr double ZNLPaymentServiceDefaultPairingTimeoutToOffline = 3.0;

struct ZNLPaymentServiceConfiguration {
    static ZNLPaymentServiceConfiguration defaultConfiguration() {
        return {ZNLPaymentServiceDefaultUseBeacon, ZNLPaymentServiceDefaultEnablePaymentRecovery,
                ZNLPaymentServiceDefaultPairingTimeoutToOffline};
    }

    /// Read by the factory only, which then makes the payment service the smart-beacon service's delegate.
    bool useBeacon = ZNLPaymentServiceDefaultUseBeacon;
    /// Whether the first delegate asks the backend for a payment that it still holds.
    bool isPaymentRecoveryEnabled = ZNLPaymentServiceDefaultEnablePaymentRecovery;
    /// In seconds: how long a check-in waits for the merchant before it goes offline.
    double pairingTimeoutToOffline = ZNLPaymentServiceDefaultPairingTimeoutToOffline;
};

using PaymentInfo = std::shared_ptr<ZNLPaymentInfo>;

/// Learns everything that becomes of the payment. Main queue.
///
/// A payment ends with exactly one of success, cancellation and error; the ended payment is still current during that
/// callback, which may confirm, cancel, reset or resolve the next code.
class ZNLPaymentServiceDelegate {
public:
    virtual ~ZNLPaymentServiceDelegate() = default;

    /// The merchant of a beacon payment is known.
    virtual void didReceivePaymentInitialised(ZNLPaymentService& service, const PaymentInfo& payment) = 0;
    virtual void didReceivePaymentPaired(ZNLPaymentService& service, const PaymentInfo& payment) = 0;
    virtual void didReceivePaymentConfirmationRequired(ZNLPaymentService& service, const PaymentInfo& payment) = 0;
    /// A payment that already waits for its confirmation was offered more coupons.
    virtual void didReceiveMarketingItemUpdate(ZNLPaymentService& service, const PaymentInfo& payment) = 0;
    virtual void didReceivePaymentSuccess(ZNLPaymentService& service, const PaymentInfo& payment) = 0;
    virtual void didReceivePaymentCancelled(ZNLPaymentService& service, const PaymentInfo& payment) = 0;
    /// The payment failed or could not start; `payment` may be null.
    virtual void didReceivePaymentError(ZNLPaymentService& service, const Error& error, const PaymentInfo& payment) = 0;
    /// The payment goes on.
    virtual void didReceivePaymentCancellationFailed(ZNLPaymentService& service, const Error& error,
                                                     const PaymentInfo& payment) = 0;
    /// The payment goes on.
    virtual void didReceiveBnplError(ZNLPaymentService& service, const Error& error, const PaymentInfo& payment) = 0;
    virtual void didDetectPendingPayment(ZNLPaymentService& service, const PaymentInfo& payment) = 0;
    virtual void didReceivePairingStartedWithBeacon(ZNLPaymentService& service, const ZNLBeaconEntry& beacon) = 0;
    virtual void paymentServiceDidDetectBeacon(ZNLPaymentService& service) = 0;
    virtual bool shouldStartPairingWithBeacon(ZNLPaymentService& service, const ZNLBeaconEntry& beacon) = 0;
};

/// Carries one payment at a time from its start to its end, and tells its delegate each step. Main queue.
///
/// While a payment is in progress it holds the shared blocking queue, so that no code resolution or user-on-file
/// registration runs beside it. Failures found before anything is sent are returned; all later ones, and every
/// outcome, go to the delegate.
class ZNLPaymentService {
public:
    virtual ~ZNLPaymentService() = default;

    /// Throws "PaymentModule.exception.invalidArgument" without a configuration.
    virtual void setConfiguration(std::shared_ptr<const ZNLPaymentServiceConfiguration> configuration) = 0;

    /// Starts following the started payment; `completion` is called at once.
    virtual void processCurrentPayment(Completion<> completion) = 0;

    /// Goes online or offline as the payment says. An additional authentication that is not empty is what the
    /// issuer asked for.
    virtual Result<> confirmPayment(std::shared_ptr<const ZNLSigner> signer, const PaymentInfo& paymentInfo,
                                    std::optional<std::string> financialAccountId,
                                    std::optional<std::vector<std::string>> additionalAuthentication) = 0;

    /// Pays and, with a `uofSigner`, accepts the merchant's user-on-file offer; without one it declines it.
    virtual Result<> confirmPaymentWithUof(std::shared_ptr<const ZNLSigner> signer,
                                           std::shared_ptr<const ZNLSigner> uofSigner, const PaymentInfo& paymentInfo,
                                           std::optional<std::string> financialAccountId,
                                           std::optional<ZNLSecurityCoreCSRConfiguration> csrSigningConfiguration,
                                           std::optional<std::vector<std::string>> additionalAuthentication,
                                           ZNLCombinedCertificateUploadedHandler certificateUploadedHandler) = 0;

    virtual Result<> confirmBnplPayment(std::shared_ptr<const ZNLSigner> signer, std::string bnplProduct,
                                        const PaymentInfo& paymentInfo,
                                        std::optional<std::string> financialAccountId) = 0;

    /// Throws "PaymentModule.exception.invalidState" without a payment.
    virtual void cancelCurrentPayment() = 0;

    /// Refuses with 914 while a payment is neither successful nor cancelled.
    virtual Result<> resetPaymentModule() = 0;

    /// Asks the backend for a payment that it still holds; null when there is none or the question failed.
    virtual void checkForPendingPayment(std::function<void(PaymentInfo)> completion) = 0;
    virtual Result<> restorePendingPayment(const PaymentInfo& payment, bool isBnplEligible) = 0;
    virtual Result<> cancelPendingPayment(const PaymentInfo& payment) = 0;

    /// Checks in at the beacon that the phone is held against.
    virtual void pairBeaconWithOptions(ZNLPaymentOptions options) = 0;

    /// Creates the backend pairings of online beacon payments; the service becomes its delegate.
    virtual void setBackEndPairingDataSource(std::shared_ptr<ZNLSmartBeaconPairingDataSource> dataSource) = 0;

    virtual std::shared_ptr<ZNLPaymentServiceDelegate> delegate() const = 0;
    /// Held weakly. The first one also looks for a pending payment.
    virtual void setDelegate(std::weak_ptr<ZNLPaymentServiceDelegate> delegate) = 0;

    /// Null when no payment is in progress.
    virtual PaymentInfo currentPayment() const = 0;
};

/// What the library's own dispatcher may do besides.
class ZNLPaymentServiceInternal : public ZNLPaymentService {
public:
    /// Takes over a payment that the backend created; `processCurrentPayment` then starts following it.
    virtual Result<> initiatePayment(const PaymentInfo& payment, std::optional<ZNLPaymentOptions> options) = 0;
};

}  // namespace zenop
