#include <ZenopLib/Models/Orders/ZNLOrderOverview.h>

#include <ZenopLib/Commons/Coding/Coding.h>

namespace zenop {

void describe(Fields& fields, ZNLOrderOverviewEntryResponse& entry) {
    fields.type("ZNLOrderOverviewEntryResponse");
    fields.required("ctlCreTs", entry.ctlCreTs);
    fields.required("ctlModTs", entry.ctlModTs);
    fields.defaulted("merchantConfirmation", entry.merchantConfirmation);
    fields.defaulted("orderState", entry.orderState);
    fields.defaulted("orderType", entry.orderType);
    fields.required("orderUuid", entry.orderUuid);
    fields.defaulted("p2pGiftIsUnboxed", entry.p2pGiftIsUnboxed);
    fields.defaulted("p2pHasGiftWrapping", entry.p2pHasGiftWrapping);
    fields.defaulted("p2pHasPicture", entry.p2pHasPicture);
    fields.defaulted("p2pOrderWasResent", entry.p2pOrderWasResent);
    fields.defaulted("paymentAuthorizationType", entry.paymentAuthorizationType);
    fields.defaulted("transactionSide", entry.transactionSide);
    fields.defaulted("uofTransactionType", entry.uofTransactionType);
    fields.defaulted("voucherType", entry.voucherType);
    fields.optional("authorizedAmount", entry.authorizedAmount, asMoney);
    fields.optional("bnplPurchaseOrderUuid", entry.bnplPurchaseOrderUuid);
    fields.optional("creditProviderName", entry.creditProviderName);
    fields.optional("currency", entry.currency);
    fields.optional("discount", entry.discount, asMoney);
    fields.optional("failureReason", entry.failureReason);
    fields.optional("financialAccountId", entry.financialAccountId);
    fields.optional("groupUuid", entry.groupUuid);
    fields.optional("merchantBranchName", entry.merchantBranchName);
    fields.optional("merchantLogoUuid", entry.merchantLogoUuid);
    fields.optional("merchantName", entry.merchantName);
    fields.optional("merchantTransactionReference", entry.merchantTransactionReference);
    fields.optional("p2pInitiateContentReference", entry.p2pInitiateContentReference);
    fields.optional("p2pInitiateMessage", entry.p2pInitiateMessage);
    fields.optional("p2pRecipientMobileNr", entry.p2pRecipientMobileNr);
    fields.optional("p2pReplyMessage", entry.p2pReplyMessage);
    fields.optional("p2pSenderMobileNr", entry.p2pSenderMobileNr);
    fields.optional("paidAmount", entry.paidAmount, asMoney);
    fields.optional("requestedAmount", entry.requestedAmount, asMoney);
    fields.optional("sndPhaseTs", entry.sndPhaseTs);
}

void describe(Fields& fields, ZNLOrderOverviewGroupResponse& group) {
    fields.type("ZNLOrderOverviewGroupResponse");
    fields.required("ctlCreTs", group.ctlCreTs);
    fields.required("groupUuid", group.groupUuid);
    fields.required("initiatorAmount", group.initiatorAmount);
    fields.required("totalAmount", group.totalAmount);
}

void describe(Fields& fields, ZNLOrderOverviewResponse& page) {
    fields.type("ZNLOrderOverviewResponse");
    fields.required("entries", page.entries);
    fields.required("serverUpdateTime", page.serverUpdateTime);
    fields.ifPresent("groups", page.groups);
    fields.ifPresent("pageToken", page.pageToken);
}

}  // namespace zenop
