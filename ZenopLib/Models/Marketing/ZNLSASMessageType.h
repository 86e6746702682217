#pragma once

#include <Platform/Core/Json/Model.h>
#include <ZenopLib/Commons/Prelude.h>

namespace zenop {

/// The kind of a campaign message, coupon or stamp card.
enum class ZNLSASMessageType {
    none = 0,
    bewegungen = 1,
    challenge = 2,
    couponCashback = 3,
    couponIncentive = 4,
    couponMerchant = 5,
    couponSicht = 6,
    couponZenop = 7,
    p2p = 8,
    stampcard = 9,
    tipBnpl = 10,
    tipCustomerCard = 11,
    tipMembercard = 12,
    tipShopping = 13,
    tipStampcard = 14,
    tipTimebased = 15,
    tipZenop = 16,
};
const WireNames& wireNames(ZNLSASMessageType);

}  // namespace zenop
