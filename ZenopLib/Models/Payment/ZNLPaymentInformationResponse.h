#pragma once

#include <Platform/Core/Json/Model.h>
#include <ZenopLib/Commons/Prelude.h>
#include <ZenopLib/Models/Bnpl/ZNLBnplPaymentInfo.h>
#include <ZenopLib/Models/Loyalty/ZNLMerchantLoyaltyResponse.h>
#include <ZenopLib/Models/Marketing/ZNLCouponDataFromSAS.h>
#include <ZenopLib/Models/Orders/ZNLOrderEnumerations.h>
#include <ZenopLib/Models/Payment/ZNLPaymentEnumerations.h>

namespace zenop {

/// The backend's description of a payment that is under way.
struct ZNLPaymentInformationResponse {
    bool confirmationNeeded = false;
    bool couponsPossible = false;
    bool merchantConfirmation = false;
    ZNLOrderType orderType{};
    ZNLPaymentAuthorizationType paymentAuthorizationType{};
    bool pinlessPaymentAllowed = false;
    bool shouldRedirectToReceiptUrl = false;
    ZNLStartingOrigin startingOrigin{};
    ZNLPaymentInformationResponseState status{};
    std::optional<Decimal> amount;
    std::optional<Decimal> availableAmount;
    std::optional<std::string> availableAmountCurrency;
    std::optional<std::string> beaconId;
    std::optional<ZNLBnplPaymentInfo> bnplPaymentInfo;
    std::optional<std::string> branchName;
    std::optional<std::vector<ZNLCouponDataFromSAS>> couponsToBeRedeemed;
    std::optional<std::string> currency;
    /// The message key of a failed order.
    std::optional<std::string> errorCode;
    std::optional<std::string> errorText;
    std::optional<Uuid> merchantLogoUuid;
    std::optional<std::vector<ZNLMerchantLoyaltyResponse>> merchantLoyalties;
    std::optional<std::string> merchantName;
    std::optional<Uuid> merchantUuid;
    std::optional<Uuid> orderUuid;
    std::optional<Uuid> pairingUuid;
    std::optional<std::string> paymentPossible;
    std::optional<std::string> receiptButtonText;
    std::optional<std::string> receiptUrl;
    std::optional<std::string> terminalExtId;
    std::optional<std::string> token;
};
void describe(Fields& fields, ZNLPaymentInformationResponse& payment);

/// The short payment summary that a push may carry.
struct ZNLPaymentResponse {
    bool confirmationNeeded = false;
    bool couponsPossible = false;
    ZNLOrderType orderType{};
    ZNLStartingOrigin startingOrigin{};
    ZNLPaymentInformationResponseState status{};
    std::optional<Decimal> amount;
    std::optional<std::vector<ZNLCouponDataFromSAS>> couponsToBeRedeemed;
    std::optional<std::string> currency;
};
void describe(Fields& fields, ZNLPaymentResponse& payment);

}  // namespace zenop
