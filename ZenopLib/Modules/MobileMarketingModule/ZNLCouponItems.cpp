/*
 * Gives coupons the behaviour of marketing items by wrapping shared, read-only coupon data and
 * deriving discount, stamp, date and image values from it on request. Each item class is paired
 * with a private form struct that carries the coupon data and the base class's fields through
 * JSON. Writing fills a form from the item; reading decodes a form and rebuilds the item from it.
 */
#include <ZenopLib/Modules/MobileMarketingModule/ZNLCouponItems.h>

#include <ZenopLib/Commons/Coding/Coding.h>

namespace zenop {
namespace {

// Holds the data by value, so that decoding can fill it before any item exists. The base class's
// fields stay together in one nested object, "super", apart from the coupon's own.
struct RedeemableItemForm {
    ZNLCouponDataFromSAS couponDataFromSAS;
    ZNLMobileMarketingItemFields super;
};

void describe(Fields& fields, RedeemableItemForm& item) {
    // The type named is the item class, not this helper struct.
    fields.type("ZNLRedeemableMarketingItem");
    fields.required("couponDataFromSAS", item.couponDataFromSAS);
    fields.required("super", item.super);
}

struct RedeemedItemForm {
    ZNLOrderDetailCoupon orderCoupon;
    ZNLMobileMarketingItemFields super;
};

void describe(Fields& fields, RedeemedItemForm& item) {
    fields.type("ZNLRedeemedMarketingItem");
    fields.required("orderCoupon", item.orderCoupon);
    fields.required("super", item.super);
}

// Shared by both coupon classes. The attributes are kept in a local because the iterator points
// into them, and the text is copied out before they go. Without an "imageWallet" entry the result
// is empty.
std::optional<std::string> couponImage(const ZNLMobileMarketingItem& item) {
    const auto attributes = item.attributes();
    const auto entry = attributes.find("imageWallet");
    return entry == attributes.end() ? std::nullopt : std::optional(entry->second);
}

}  // namespace

// The coupon pointer must not be null: the accessors dereference it without a check.
ZNLRedeemableMarketingItem::ZNLRedeemableMarketingItem(std::string originalSASMessage, std::string originalCMSContent,
                                                       ZNLSASMessageType messageType, Uuid contentId,
                                                       std::shared_ptr<const ZNLCouponDataFromSAS> couponDataFromSAS)
    : ZNLMobileMarketingItem(std::move(originalSASMessage), std::move(originalCMSContent), messageType, contentId),
      coupon_(std::move(couponDataFromSAS)) {}

std::optional<std::string> ZNLRedeemableMarketingItem::imageId() const {
    return couponImage(*this);
}

std::string ZNLRedeemableMarketingItem::toJSONString() const {
    return encode(RedeemableItemForm{*coupon_, fields()});
}

Result<std::shared_ptr<ZNLRedeemableMarketingItem>> ZNLRedeemableMarketingItem::fromJSON(std::string_view json) {
    auto form = decode<RedeemableItemForm>(json);
    if (!form) return Failure(form.error());
    // The base arguments are placeholders, since the real values arrive as one block through
    // setFields. An item must not be handed out before that call.
    auto item = std::make_shared<ZNLRedeemableMarketingItem>(
        "", "", ZNLSASMessageType::none, Uuid(),
        std::make_shared<const ZNLCouponDataFromSAS>(std::move(form->couponDataFromSAS)));
    item->setFields(std::move(form->super));
    return item;
}

std::optional<std::string> ZNLRedeemableMarketingItem::individualDiscount() const {
    return plainDecimalText(coupon_->individualDiscount);
}

// Plain digits without grouping or locale, so a count of 3 gives "3".
std::string ZNLRedeemableMarketingItem::stampCurrentFormatted() const {
    return std::to_string(coupon_->stampCurrent);
}

std::string ZNLRedeemableMarketingItem::stampTotalRequiredFormatted() const {
    return std::to_string(coupon_->stampTotalRequired);
}

std::optional<std::string> ZNLRedeemableMarketingItem::messageValidDate() const {
    return userReadableDay(coupon_->messageValidDate);
}

// As with the redeemable coupon, the pointer must not be null. The item shares ownership of the
// order's coupon and cannot change it.
ZNLRedeemedMarketingItem::ZNLRedeemedMarketingItem(std::string originalSASMessage, std::string originalCMSContent,
                                                   ZNLSASMessageType messageType, Uuid contentId,
                                                   std::shared_ptr<const ZNLOrderDetailCoupon> orderCoupon)
    : ZNLMobileMarketingItem(std::move(originalSASMessage), std::move(originalCMSContent), messageType, contentId),
      coupon_(std::move(orderCoupon)) {}

std::optional<std::string> ZNLRedeemedMarketingItem::imageId() const {
    return couponImage(*this);
}

std::string ZNLRedeemedMarketingItem::toJSONString() const {
    // Copies the coupon into a temporary form; the item itself is left unchanged.
    return encode(RedeemedItemForm{*coupon_, fields()});
}

Result<std::shared_ptr<ZNLRedeemedMarketingItem>> ZNLRedeemedMarketingItem::fromJSON(std::string_view json) {
    auto form = decode<RedeemedItemForm>(json);
    // A decoding error is passed on to the caller, and no partly filled item is created.
    if (!form) return Failure(form.error());
    auto item = std::make_shared<ZNLRedeemedMarketingItem>(
        "", "", ZNLSASMessageType::none, Uuid(),
        std::make_shared<const ZNLOrderDetailCoupon>(std::move(form->orderCoupon)));
    item->setFields(std::move(form->super));
    return item;
}

std::optional<std::string> ZNLRedeemedMarketingItem::individualDiscount() const {
    return plainDecimalText(coupon_->individualDiscount);
}

}  // namespace zenop
