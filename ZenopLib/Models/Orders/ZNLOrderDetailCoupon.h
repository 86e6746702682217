#pragma once

#include <Platform/Core/Json/Model.h>
#include <ZenopLib/Commons/Prelude.h>
#include <ZenopLib/Models/Marketing/ZNLMarketingContent.h>
#include <ZenopLib/Models/Marketing/ZNLSASMessageType.h>

namespace zenop {

/// A coupon or stamp card redeemed in an order. The marketing service turns each into a redeemed-coupon item.
struct ZNLOrderDetailCoupon {
    /// Names the coupon's content templates.
    Uuid contentId;
    ZNLSASMessageType couponType{};
    std::int64_t stampCollectedInTransaction = 0;
    std::int64_t stampCurrent = 0;
    std::int64_t stampTotalRequired = 0;
    std::optional<Decimal> couponDiscount;
    std::optional<Decimal> individualDiscount;
    std::optional<Uuid> messageId;
    std::optional<std::string> messageTypeId;

    /// All nine keys, absent values as null.
    std::string toJSONString() const;
};
void describe(Fields& fields, ZNLOrderDetailCoupon& coupon);

static_assert(ZNLMarketingContent<ZNLOrderDetailCoupon>);

}  // namespace zenop
