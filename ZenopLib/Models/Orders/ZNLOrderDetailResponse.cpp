#include <ZenopLib/Models/Orders/ZNLOrderDetailResponse.h>

#include <ZenopLib/Commons/Coding/Coding.h>

namespace zenop {

void describe(Fields& fields, ZNLOrderDetailResponseOrderDetailEntry& entry) {
    fields.type("ZNLOrderDetailResponseOrderDetailEntry");
    fields.defaulted("callerIsSource", entry.callerIsSource);
    fields.required("ctlCreTs", entry.ctlCreTs);
    fields.optional("amount", entry.amount, asMoney);
    fields.optional("currency", entry.currency);
    fields.optional("text", entry.text);
    fields.optional("transactionLabelType", entry.transactionLabelType);
}

void describe(Fields& fields, ZNLOrderDetailResponse& order) {
    fields.type("ZNLOrderDetailResponse");
    fields.required("ctlCreTs", order.ctlCreTs);
    fields.required("ctlModTs", order.ctlModTs);
    fields.defaulted("merchantConfirmation", order.merchantConfirmation);
    fields.defaulted("orderState", order.orderState);
    fields.defaulted("orderType", order.orderType);
    fields.required("orderUuid", order.orderUuid);
    fields.defaulted("p2pGiftIsUnboxed", order.p2pGiftIsUnboxed);
    fields.defaulted("p2pHasGiftWrapping", order.p2pHasGiftWrapping);
    fields.defaulted("p2pHasPicture", order.p2pHasPicture);
    fields.defaulted("p2pOrderWasResent", order.p2pOrderWasResent);
    fields.defaulted("paymentAuthorizationType", order.paymentAuthorizationType);
    fields.defaulted("transactionSide", order.transactionSide);
    fields.defaulted("uofTransactionType", order.uofTransactionType);
    fields.defaulted("voucherType", order.voucherType);
    fields.optional("authorizedAmount", order.authorizedAmount, asMoney);
    fields.optional("bnplPurchaseLink", order.bnplPurchaseLink);
    fields.optional("bnplPurchaseOrderUuid", order.bnplPurchaseOrderUuid);
    fields.optional("bnplUofActivationLink", order.bnplUofActivationLink);
    fields.optional("coupons", order.coupons);
    fields.optional("creditProviderName", order.creditProviderName);
    fields.optional("currency", order.currency);
    fields.optional("discount", order.discount, asMoney);
    fields.optional("entries", order.entries);
    fields.optional("failureReason", order.failureReason);
    fields.optional("financialAccountId", order.financialAccountId);
    fields.optional("groupUuid", order.groupUuid);
    fields.optional("iban", order.iban);
    fields.optional("merchantBranchName", order.merchantBranchName);
    fields.optional("merchantLogoUuid", order.merchantLogoUuid);
    fields.optional("merchantName", order.merchantName);
    fields.optional("merchantTransactionReference", order.merchantTransactionReference);
    fields.optional("orderDetailsUrl", order.orderDetailsUrl);
    fields.optional("p2pInitiateContentReference", order.p2pInitiateContentReference);
    fields.optional("p2pInitiateMessage", order.p2pInitiateMessage);
    fields.optional("p2pReceiverName", order.p2pReceiverName);
    fields.optional("p2pRecipientMobileNr", order.p2pRecipientMobileNr);
    fields.optional("p2pReplyMessage", order.p2pReplyMessage);
    fields.optional("p2pSenderMobileNr", order.p2pSenderMobileNr);
    fields.optional("p2pSenderName", order.p2pSenderName);
    fields.optional("paidAmount", order.paidAmount, asMoney);
    fields.optional("requestedAmount", order.requestedAmount, asMoney);
    fields.optional("sndPhaseTs", order.sndPhaseTs);
    fields.optional("statusPendingUntilDate", order.statusPendingUntilDate, asCalendarDate);
}

}  // namespace zenop
