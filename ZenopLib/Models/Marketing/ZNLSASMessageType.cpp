#include <ZenopLib/Models/Marketing/ZNLSASMessageType.h>

namespace zenop {

const WireNames& wireNames(ZNLSASMessageType) {
    using enum ZNLSASMessageType;
    static const WireNames names("ZNLSASMessageType", {{bewegungen, "bewegungen"},
                                                       {challenge, "challenge"},
                                                       {couponCashback, "coupon_cashback"},
                                                       {couponIncentive, "coupon_incentive"},
                                                       {couponMerchant, "coupon_merchant"},
                                                       {couponSicht, "coupon_sicht"},
                                                       {couponZenop, "coupon_zenop"},
                                                       {p2p, "p2p"},
                                                       {stampcard, "stampcard"},
                                                       {tipBnpl, "tip_bnpl"},
                                                       {tipCustomerCard, "tip_customer_card"},
                                                       {tipMembercard, "tip_membercard"},
                                                       {tipShopping, "tip_shopping"},
                                                       {tipStampcard, "tip_stampcard"},
                                                       {tipTimebased, "tip_timebased"},
                                                       {tipZenop, "tip_zenop"}});
    return names;
}

}  // namespace zenop
