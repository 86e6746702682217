#include <ZenopLib/Models/Marketing/ZNLCouponDataFromSAS.h>

#include <ZenopLib/Commons/Coding/Coding.h>

namespace zenop {

void describe(Fields& fields, ZNLCouponDataFromSAS& coupon) {
    fields.type("ZNLCouponDataFromSAS");
    fields.required("contentId", coupon.contentId);
    fields.required("messageType", coupon.messageType);
    fields.defaulted("stampCollectedInTransaction", coupon.stampCollectedInTransaction);
    fields.defaulted("stampCurrent", coupon.stampCurrent);
    fields.defaulted("stampTotalRequired", coupon.stampTotalRequired);
    fields.optional("couponDiscount", coupon.couponDiscount, asMoney);
    fields.optional("individualDiscount", coupon.individualDiscount, asMoney);
    fields.optional("messageId", coupon.messageId);
    fields.optional("messageTypeId", coupon.messageTypeId);
    fields.ifPresent("messageValidDate", coupon.messageValidDate, asCalendarDate);
}

std::string ZNLCouponDataFromSAS::toJSONString() const {
    return encode(*this);
}

}  // namespace zenop
