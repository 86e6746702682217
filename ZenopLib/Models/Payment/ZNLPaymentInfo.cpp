/*
 * Keeps one record of a payment current while answers arrive. A constructor starts it from a
 * payment answer, a pairing, a merchant lookup or given values, and the `update` overloads then
 * overwrite it. The three for confirmations share `takeConfirmation`, which runs the general
 * update first and adds the paid and open amounts. Neither constructors nor updates call
 * `validate`, so a record can lack fields that its status needs until a caller checks it.
 */
#include <ZenopLib/Models/Payment/ZNLPaymentInfo.h>

#include <ZenopLib/Models/Assets/ZNLAssetURLResolver.h>
#include <ZenopLib/Models/CodeResolution/ReturnAppUrlFormatter.h>
#include <ZenopLib/Models/Payment/ZNLPaymentError.h>

namespace zenop {
namespace {

// A coupon without a discount counts as zero: discounts of 2, none and 3 add up to 5.
Decimal totalDiscount(const std::vector<ZNLCouponDataFromSAS>& coupons) {
    Decimal total;
    for (const auto& coupon : coupons) {
        total = total + coupon.couponDiscount.value_or(0);
    }
    return total;
}

/// What the answers to all kinds of confirmation have in common.
void takeConfirmation(ZNLPaymentInfo& payment, const auto& response, const BundleInfoProvider& bundle) {
    // With a `ZNLConfirmPaymentResponse`, `paymentDetails` selects the general overload, so the
    // call does not come back here.
    payment.update(response.paymentDetails, bundle);

    const ZNLConfirmPaymentConfirmationResponse& result = response.paymentConfirmation;
    // The general update leaves these five fields alone. They therefore outlast later status
    // answers and change with the next confirmation, which also clears an amount that it does not
    // carry.
    payment.remainingAmount = result.remainingAmount;
    payment.remainingAmountCurrency = result.remainingAmountCurrency;
    payment.confirmedAmount = result.confirmedAmount;
    payment.confirmedAmountCurrency = result.confirmedAmountCurrency;
    payment.isPartial = result.isPartial;
}

// Tests presence, not content: an amount of 0 or an unsupported currency code still passes. The
// four statuses not named here need nothing. An empty payment fails, because it starts as
// `canceled` without a pairing.
bool suitsItsStatus(const ZNLPaymentInfo& payment) {
    using enum ZNLPaymentInformationResponseState;
    switch (payment.paymentStatus) {
        case canceled: return payment.pairingUuid.has_value();
        case successful: return payment.orderUuid.has_value();
        case waitingConfirmation: return payment.orderUuid && payment.amount && payment.currency;
        default: return true;
    }
}

}  // namespace

// Takes every value as given: `discount` is not recomputed from `coupons`, and nothing is checked
// against the status. Several neighbouring parameters share a type, such as the three Uof flags,
// so the compiler does not notice when two of them are swapped.
ZNLPaymentInfo::ZNLPaymentInfo(
    std::optional<Uuid> pairingUuid, ZNLPaymentInformationResponseState paymentStatus, bool isOnlinePayment,
    ZNLPaymentSource source, ZNLStartingOrigin origin, ZNLOrderType type, bool isPending,
    std::optional<std::string> errorCode, std::optional<std::string> errorText, std::optional<Uuid> orderUuid,
    std::optional<Decimal> amount, std::optional<Decimal> discount, std::optional<std::string> currency,
    std::optional<std::vector<ZNLCouponDataFromSAS>> coupons, std::optional<Uuid> merchantUuid,
    std::optional<std::string> merchantName, std::optional<std::string> merchantBranchName,
    std::optional<Uuid> merchantLogoUuid, std::optional<std::vector<ZNLMerchantLoyaltyResponse>> loyaltyPrograms,
    std::optional<Decimal> remainingAmount, std::optional<std::string> remainingAmountCurrency,
    std::optional<Decimal> confirmedAmount, std::optional<std::string> confirmedAmountCurrency, bool isPartial,
    bool isConfirmationNeeded, std::optional<std::string> receiptButtonText, std::optional<Url> receiptUrl,
    bool isCombinedWithUof, bool isMandatoryUofRegistration, bool isUofAccepted,
    ZNLPaymentAuthorizationType paymentAuthorizationType, std::optional<ZNLBnplPaymentInfo> bnplPaymentInfo,
    std::optional<ZNLBnplProduct> purchasedBnplProduct)
    : pairingUuid(std::move(pairingUuid)),
      paymentStatus(paymentStatus),
      isOnlinePayment(isOnlinePayment),
      source(source),
      origin(origin),
      type(type),
      isPending(isPending),
      errorCode(std::move(errorCode)),
      errorText(std::move(errorText)),
      orderUuid(std::move(orderUuid)),
      amount(std::move(amount)),
      discount(std::move(discount)),
      currency(std::move(currency)),
      coupons(std::move(coupons)),
      merchantUuid(std::move(merchantUuid)),
      merchantName(std::move(merchantName)),
      merchantBranchName(std::move(merchantBranchName)),
      merchantLogoUuid(std::move(merchantLogoUuid)),
      loyaltyPrograms(std::move(loyaltyPrograms)),
      remainingAmount(std::move(remainingAmount)),
      remainingAmountCurrency(std::move(remainingAmountCurrency)),
      confirmedAmount(std::move(confirmedAmount)),
      confirmedAmountCurrency(std::move(confirmedAmountCurrency)),
      isPartial(isPartial),
      isConfirmationNeeded(isConfirmationNeeded),
      receiptButtonText(std::move(receiptButtonText)),
      receiptUrl(std::move(receiptUrl)),
      isCombinedWithUof(isCombinedWithUof),
      isMandatoryUofRegistration(isMandatoryUofRegistration),
      isUofAccepted(isUofAccepted),
      paymentAuthorizationType(paymentAuthorizationType),
      bnplPaymentInfo(std::move(bnplPaymentInfo)),
      purchasedBnplProduct(std::move(purchasedBnplProduct)) {}

// The source is set here because `update` never assigns it.
ZNLPaymentInfo::ZNLPaymentInfo(const ZNLPaymentInformationResponse& response, const BundleInfoProvider& bundle)
    : source(ZNLPaymentSource::backendInitiated) {
    update(response, bundle);
}

// The flags are set in the body because a delegating constructor cannot initialise members itself.
// The general update does not touch them, so they stay set through later answers.
ZNLPaymentInfo::ZNLPaymentInfo(const ZNLCombinedPaymentUofResponse& response, const BundleInfoProvider& bundle)
    : ZNLPaymentInfo(response.initiatePayment, bundle) {
    isCombinedWithUof = true;
    isMandatoryUofRegistration = response.mandatoryUofRegistration;
}

// The status is `customerPaired` whatever the response's `pairingState`, which is not read. If the
// checkout has already created the order, `isReadyToConfirm` is true at once, though the amount is
// still absent.
ZNLPaymentInfo::ZNLPaymentInfo(const ZNLCreatePairingResponse& pairingResponse, bool isOnline, ZNLPaymentSource source)
    : pairingUuid(pairingResponse.pairingUuid),
      paymentStatus(ZNLPaymentInformationResponseState::customerPaired),
      isOnlinePayment(isOnline),
      source(source),
      orderUuid(pairingResponse.orderUuid),
      merchantUuid(pairingResponse.merchantUuid),
      merchantName(pairingResponse.merchantName),
      merchantBranchName(pairingResponse.branchName),
      merchantLogoUuid(pairingResponse.merchantLogoUuid),
      loyaltyPrograms(pairingResponse.merchantLoyalties) {}

// Whether there is a response decides `isOnlinePayment`. Without one, the status is still
// `customerPaired` and the merchant fields stay absent. No pairing UUID is set in either case.
ZNLPaymentInfo::ZNLPaymentInfo(const std::optional<ZNLMerchantInformationResponse>& response)
    : paymentStatus(ZNLPaymentInformationResponseState::customerPaired),
      isOnlinePayment(response.has_value()),
      source(ZNLPaymentSource::beaconPairing) {
    if (!response) return;
    merchantUuid = response->merchantUuid;
    merchantName = response->merchantName;
    merchantBranchName = response->branchName;
    merchantLogoUuid = response->logoUuid;
    loyaltyPrograms = response->merchantLoyalties;
}

// Leaves `source`, `isOnlinePayment`, `isPending`, the three Uof flags, the confirmation's amounts
// with `isPartial`, and `purchasedBnplProduct` as they were. A new member that comes from the
// answer has to be assigned here, or it keeps its old value.
void ZNLPaymentInfo::update(const ZNLPaymentInformationResponse& response, const BundleInfoProvider& bundle) {
    pairingUuid = response.pairingUuid;
    paymentStatus = response.status;
    origin = response.startingOrigin;
    type = response.orderType;
    errorCode = response.errorCode;
    errorText = response.errorText;
    orderUuid = response.orderUuid;
    amount = response.amount;
    currency = response.currency;
    coupons = response.couponsToBeRedeemed;
    // Has to follow the assignment of `coupons`, from which it is derived. No coupon list gives no
    // discount, while an empty list gives a discount of zero.
    discount = coupons ? std::optional(totalDiscount(*coupons)) : std::nullopt;
    merchantUuid = response.merchantUuid;
    merchantName = response.merchantName;
    merchantBranchName = response.branchName;
    merchantLogoUuid = response.merchantLogoUuid;
    loyaltyPrograms = response.merchantLoyalties;
    isConfirmationNeeded = response.confirmationNeeded;
    receiptButtonText = response.receiptButtonText;
    receiptUrl = response.receiptUrl ? ReturnAppUrlFormatter::urlWithReturnAppScheme(*response.receiptUrl, bundle)
                                     : std::nullopt;
    paymentAuthorizationType = response.paymentAuthorizationType;
    bnplPaymentInfo = response.bnplPaymentInfo;
}

void ZNLPaymentInfo::update(const ZNLConfirmPaymentResponse& response, const BundleInfoProvider& bundle) {
    takeConfirmation(*this, response, bundle);
}

void ZNLPaymentInfo::update(const ZNLConfirmPaymentWithUofResponse& response, const BundleInfoProvider& bundle) {
    takeConfirmation(*this, response, bundle);
    // No update resets this flag, so a payment once combined stays so.
    isCombinedWithUof = true;
}

void ZNLPaymentInfo::update(const ZNLConfirmPaymentWithBnplResponse& response, const BundleInfoProvider& bundle) {
    takeConfirmation(*this, response, bundle);
    // Kept through later general updates, until another confirmation of this kind replaces it.
    purchasedBnplProduct = response.bnplProduct;
}

Result<> ZNLPaymentInfo::validate() const {
    if (suitsItsStatus(*this)) return {};
    return Failure(ZNLPaymentError::errorWithType(ZNLPaymentError::Type::invalidPaymentInfo));
}

std::optional<Currency> ZNLPaymentInfo::getCurrency() const {
    // An absent optional is unequal to any code, so this one comparison covers both a missing
    // currency and a foreign one such as EUR.
    if (currency != Currency::chf().code()) return std::nullopt;
    return Currency::chf();
}

// Can be absent for a payment that `validate` accepts: 10 EUR awaiting confirmation passes there
// but gives no amount here.
std::optional<Amount> ZNLPaymentInfo::paymentAmount() const {
    const auto supportedCurrency = getCurrency();
    if (!amount || !supportedCurrency) return std::nullopt;
    return Amount(*amount, *supportedCurrency);
}

// The UUID is handed on even when absent, so the resolver receives the empty optional.
std::optional<std::string> ZNLPaymentInfo::merchantLogoPath() const {
    return ZNLAssetURLResolver::pathForAsset(merchantLogoUuid, ZNLAssetType::logo);
}

std::optional<std::string> ZNLPaymentInfo::merchantBannerPath() const {
    return ZNLAssetURLResolver::pathForAsset(merchantLogoUuid, ZNLAssetType::banner);
}

}  // namespace zenop
