#pragma once

// The coupons of a payment in progress and those redeemed in an order, as items. Main queue, as every item.

#include <ZenopLib/Models/Marketing/ZNLCouponDataFromSAS.h>
#include <ZenopLib/Models/Orders/ZNLOrderDetailCoupon.h>
#include <ZenopLib/Modules/MobileMarketingModule/ZNLMobileMarketingItem.h>

namespace zenop {

/// A coupon that can be redeemed with the payment. It has no cache key.
class ZNLRedeemableMarketingItem : public ZNLMobileMarketingItem {
public:
    ZNLRedeemableMarketingItem(std::string originalSASMessage, std::string originalCMSContent,
                               ZNLSASMessageType messageType, Uuid contentId,
                               std::shared_ptr<const ZNLCouponDataFromSAS> couponDataFromSAS);

    const ZNLCouponDataFromSAS& couponDataFromSAS() const { return *coupon_; }

    /// The attribute "imageWallet".
    std::optional<std::string> imageId() const override;

    std::string toJSONString() const override;
    static Result<std::shared_ptr<ZNLRedeemableMarketingItem>> fromJSON(std::string_view json);

    std::optional<std::string> individualDiscount() const override;
    std::int64_t stampCurrent() const override { return coupon_->stampCurrent; }
    std::string stampCurrentFormatted() const override;
    std::int64_t stampTotalRequired() const override { return coupon_->stampTotalRequired; }
    std::string stampTotalRequiredFormatted() const override;
    std::optional<std::string> messageValidDate() const override;

private:
    std::shared_ptr<const ZNLCouponDataFromSAS> coupon_;
};

/// A coupon redeemed in a past order. It has no cache key, and its message type may come from its content.
class ZNLRedeemedMarketingItem : public ZNLMobileMarketingItem {
public:
    ZNLRedeemedMarketingItem(std::string originalSASMessage, std::string originalCMSContent,
                             ZNLSASMessageType messageType, Uuid contentId,
                             std::shared_ptr<const ZNLOrderDetailCoupon> orderCoupon);

    const ZNLOrderDetailCoupon& orderCoupon() const { return *coupon_; }

    /// The attribute "imageWallet".
    std::optional<std::string> imageId() const override;

    std::string toJSONString() const override;
    static Result<std::shared_ptr<ZNLRedeemedMarketingItem>> fromJSON(std::string_view json);

    std::optional<std::string> individualDiscount() const override;

private:
    std::shared_ptr<const ZNLOrderDetailCoupon> coupon_;
};

}  // namespace zenop
