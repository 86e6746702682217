#include <ZenopLib/Models/Orders/ZNLOrderDetailCoupon.h>

#include <ZenopLib/Commons/Coding/Coding.h>

namespace zenop {

void describe(Fields& fields, ZNLOrderDetailCoupon& coupon) {
    fields.type("ZNLOrderDetailCoupon");
    fields.required("contentId", coupon.contentId);
    fields.defaulted("couponType", coupon.couponType);
    fields.defaulted("stampCollectedInTransaction", coupon.stampCollectedInTransaction);
    fields.defaulted("stampCurrent", coupon.stampCurrent);
    fields.defaulted("stampTotalRequired", coupon.stampTotalRequired);
    fields.optional("couponDiscount", coupon.couponDiscount, asMoney);
    fields.optional("individualDiscount", coupon.individualDiscount, asMoney);
    fields.optional("messageId", coupon.messageId);
    fields.optional("messageTypeId", coupon.messageTypeId);
}

std::string ZNLOrderDetailCoupon::toJSONString() const {
    return encode(*this);
}

}  // namespace zenop
