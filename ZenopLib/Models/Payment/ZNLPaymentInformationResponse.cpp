#include <ZenopLib/Models/Payment/ZNLPaymentInformationResponse.h>

#include <ZenopLib/Commons/Coding/Coding.h>

namespace zenop {

void describe(Fields& fields, ZNLPaymentInformationResponse& payment) {
    fields.type("ZNLPaymentInformationResponse");
    fields.defaulted("confirmationNeeded", payment.confirmationNeeded);
    fields.required("couponsPossible", payment.couponsPossible);
    fields.defaulted("merchantConfirmation", payment.merchantConfirmation);
    fields.defaulted("orderType", payment.orderType);
    fields.defaulted("paymentAuthorizationType", payment.paymentAuthorizationType);
    fields.defaulted("pinlessPaymentAllowed", payment.pinlessPaymentAllowed);
    fields.required("shouldRedirectToReceiptUrl", payment.shouldRedirectToReceiptUrl);
    fields.defaulted("startingOrigin", payment.startingOrigin);
    fields.required("status", payment.status);
    fields.optional("amount", payment.amount, asMoney);
    fields.optional("availableAmount", payment.availableAmount, asMoney);
    fields.optional("availableAmountCurrency", payment.availableAmountCurrency);
    fields.optional("beaconId", payment.beaconId);
    fields.optional("bnplPaymentInfo", payment.bnplPaymentInfo);
    fields.optional("branchName", payment.branchName);
    fields.optional("couponsToBeRedeemed", payment.couponsToBeRedeemed);
    fields.optional("currency", payment.currency);
    fields.optional("errorCode", payment.errorCode);
    fields.optional("errorText", payment.errorText);
    fields.optional("merchantLogoUuid", payment.merchantLogoUuid);
    fields.optional("merchantLoyalties", payment.merchantLoyalties);
    fields.optional("merchantName", payment.merchantName);
    fields.optional("merchantUuid", payment.merchantUuid);
    fields.optional("orderUuid", payment.orderUuid);
    fields.optional("pairingUuid", payment.pairingUuid);
    fields.optional("paymentPossible", payment.paymentPossible);
    fields.optional("receiptButtonText", payment.receiptButtonText);
    fields.optional("receiptUrl", payment.receiptUrl);
    fields.optional("terminalExtId", payment.terminalExtId);
    fields.optional("token", payment.token);
}

void describe(Fields& fields, ZNLPaymentResponse& payment) {
    fields.type("ZNLPaymentResponse");
    fields.defaulted("confirmationNeeded", payment.confirmationNeeded);
    fields.defaulted("couponsPossible", payment.couponsPossible);
    fields.defaulted("orderType", payment.orderType);
    fields.defaulted("startingOrigin", payment.startingOrigin);
    fields.required("status", payment.status);
    fields.optional("amount", payment.amount, asMoney);
    fields.optional("couponsToBeRedeemed", payment.couponsToBeRedeemed);
    fields.optional("currency", payment.currency);
}

}  // namespace zenop
