#pragma once

#include <Platform/Core/Json/Model.h>
#include <Platform/Core/Text/Calendar.h>
#include <ZenopLib/Commons/Prelude.h>
#include <ZenopLib/Models/Marketing/ZNLMarketingContent.h>
#include <ZenopLib/Models/Marketing/ZNLSASMessageType.h>

namespace zenop {

/// A coupon or stamp card that is offered with a payment.
struct ZNLCouponDataFromSAS {
    /// Names the campaign's content templates.
    Uuid contentId;
    ZNLSASMessageType messageType{};
    std::int64_t stampCollectedInTransaction = 0;
    std::int64_t stampCurrent = 0;
    std::int64_t stampTotalRequired = 0;
    std::optional<Decimal> couponDiscount;
    std::optional<Decimal> individualDiscount;
    std::optional<Uuid> messageId;
    std::optional<std::string> messageTypeId;
    std::optional<DateComponents> messageValidDate;

    std::string toJSONString() const;
};
void describe(Fields& fields, ZNLCouponDataFromSAS& coupon);

static_assert(ZNLMarketingContent<ZNLCouponDataFromSAS>);

}  // namespace zenop
