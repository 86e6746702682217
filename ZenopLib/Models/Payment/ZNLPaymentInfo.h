#pragma once

#include <optional>
#include <string>
#include <vector>

#include <Platform/Core/Url/Url.h>
#include <ZenopLib/Models/Orders/ZNLOrderEnumerations.h>
#include <ZenopLib/Models/Payment/ZNLMerchantInformation.h>
#include <ZenopLib/Models/Payment/ZNLPairing.h>
#include <ZenopLib/Models/Payment/ZNLPaymentConfirmation.h>
#include <ZenopLib/Models/Payment/ZNLPaymentWithBnpl.h>
#include <ZenopLib/Models/Payment/ZNLPaymentWithUof.h>

namespace zenop {

class BundleInfoProvider;

/// The payment in progress. The payment service makes one from whichever answer starts the payment, updates it from
/// every later one, and shares it with the host, which may also write to it. Main queue.
///
/// A `bundle` supplies the return scheme of the receipt link.
struct ZNLPaymentInfo {
    /// A payment of the given values, one per stored property in their order, each kept as it is.
    ZNLPaymentInfo(std::optional<Uuid> pairingUuid, ZNLPaymentInformationResponseState paymentStatus,
                   bool isOnlinePayment, ZNLPaymentSource source, ZNLStartingOrigin origin, ZNLOrderType type,
                   bool isPending, std::optional<std::string> errorCode, std::optional<std::string> errorText,
                   std::optional<Uuid> orderUuid, std::optional<Decimal> amount, std::optional<Decimal> discount,
                   std::optional<std::string> currency, std::optional<std::vector<ZNLCouponDataFromSAS>> coupons,
                   std::optional<Uuid> merchantUuid, std::optional<std::string> merchantName,
                   std::optional<std::string> merchantBranchName, std::optional<Uuid> merchantLogoUuid,
                   std::optional<std::vector<ZNLMerchantLoyaltyResponse>> loyaltyPrograms,
                   std::optional<Decimal> remainingAmount, std::optional<std::string> remainingAmountCurrency,
                   std::optional<Decimal> confirmedAmount, std::optional<std::string> confirmedAmountCurrency,
                   bool isPartial, bool isConfirmationNeeded, std::optional<std::string> receiptButtonText,
                   std::optional<Url> receiptUrl, bool isCombinedWithUof, bool isMandatoryUofRegistration,
                   bool isUofAccepted, ZNLPaymentAuthorizationType paymentAuthorizationType,
                   std::optional<ZNLBnplPaymentInfo> bnplPaymentInfo,
                   std::optional<ZNLBnplProduct> purchasedBnplProduct);

    /// An empty payment. Its status is `canceled` until a pairing or a merchant is known.
    explicit ZNLPaymentInfo(ZNLPaymentSource source) : source(source) {}

    ZNLPaymentInfo(const ZNLPaymentInformationResponse& response, const BundleInfoProvider& bundle);
    ZNLPaymentInfo(const ZNLCombinedPaymentUofResponse& response, const BundleInfoProvider& bundle);
    ZNLPaymentInfo(const ZNLCreatePairingResponse& pairingResponse, bool isOnline, ZNLPaymentSource source);

    /// A check-in at a beacon, which is offline when the merchant lookup gave no answer.
    explicit ZNLPaymentInfo(const std::optional<ZNLMerchantInformationResponse>& response);

    // An answer describes the whole payment: what it leaves out is cleared. What only the app knows stays.
    void update(const ZNLPaymentInformationResponse& response, const BundleInfoProvider& bundle);
    void update(const ZNLConfirmPaymentResponse& response, const BundleInfoProvider& bundle);
    void update(const ZNLConfirmPaymentWithUofResponse& response, const BundleInfoProvider& bundle);
    void update(const ZNLConfirmPaymentWithBnplResponse& response, const BundleInfoProvider& bundle);

    /// Fails with `ZNLPaymentError` 906 when a field that the status calls for is absent.
    Result<> validate() const;

    bool hasCoupons() const { return coupons && !coupons->empty(); }
    bool isReadyToConfirm() const { return orderUuid.has_value(); }

    // Absent also when the backend names a currency that the library does not support.
    std::optional<Currency> getCurrency() const;
    std::optional<Amount> paymentAmount() const;

    // The two forms of the asset `merchantLogoUuid`.
    std::optional<std::string> merchantLogoPath() const;
    std::optional<std::string> merchantBannerPath() const;

    std::optional<Uuid> pairingUuid;
    ZNLPaymentInformationResponseState paymentStatus = ZNLPaymentInformationResponseState::canceled;
    /// False for a payment that is authorised to a beacon instead of the backend.
    bool isOnlinePayment = false;
    ZNLPaymentSource source;
    ZNLStartingOrigin origin = ZNLStartingOrigin::none;
    ZNLOrderType type = ZNLOrderType::none;
    /// The backend still held this payment from earlier, and it has not been restored yet.
    bool isPending = false;

    /// The backend's message key of a failed payment.
    std::optional<std::string> errorCode;
    std::optional<std::string> errorText;

    std::optional<Uuid> orderUuid;
    std::optional<Decimal> amount;
    /// The sum of the coupons' discounts.
    std::optional<Decimal> discount;
    std::optional<std::string> currency;
    std::optional<std::vector<ZNLCouponDataFromSAS>> coupons;

    std::optional<Uuid> merchantUuid;
    std::optional<std::string> merchantName;
    std::optional<std::string> merchantBranchName;
    std::optional<Uuid> merchantLogoUuid;
    std::optional<std::vector<ZNLMerchantLoyaltyResponse>> loyaltyPrograms;

    // What the last confirmation has paid and left open.
    std::optional<Decimal> remainingAmount;
    std::optional<std::string> remainingAmountCurrency;
    std::optional<Decimal> confirmedAmount;
    std::optional<std::string> confirmedAmountCurrency;
    bool isPartial = false;

    bool isConfirmationNeeded = false;
    std::optional<std::string> receiptButtonText;
    /// Absent unless the app has an issuer URL scheme for the way back.
    std::optional<Url> receiptUrl;

    bool isCombinedWithUof = false;
    bool isMandatoryUofRegistration = false;
    bool isUofAccepted = false;

    ZNLPaymentAuthorizationType paymentAuthorizationType = ZNLPaymentAuthorizationType::none;
    std::optional<ZNLBnplPaymentInfo> bnplPaymentInfo;
    std::optional<ZNLBnplProduct> purchasedBnplProduct;
};

}  // namespace zenop
