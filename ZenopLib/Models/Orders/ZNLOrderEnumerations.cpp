#include <ZenopLib/Models/Orders/ZNLOrderEnumerations.h>

namespace zenop {

const WireNames& wireNames(ZNLOrderState) {
    using enum ZNLOrderState;
    static const WireNames names("ZNLOrderState",
                                 {{advicePending, "ADVICE_PENDING"},
                                  {approvalCandidate, "APPROVAL_CANDIDATE"},
                                  {authorized, "AUTHORIZED"},
                                  {awaitingBankApproval, "AWAITING_BANK_APPROVAL"},
                                  {awaitingBooking, "AWAITING_BOOKING"},
                                  {awaitingDeleteReservation, "AWAITING_DELETE_RESERVATION"},
                                  {awaitingOfflineReservation, "AWAITING_OFFLINE_RESERVATION"},
                                  {awaitingReservation, "AWAITING_RESERVATION"},
                                  {awaitBe, "AWAIT_BE"},
                                  {awaitBeReminded, "AWAIT_BE_REMINDED"},
                                  {awaitEvoucherCheckin, "AWAIT_EVOUCHER_CHECKIN"},
                                  {awaitExport, "AWAIT_EXPORT"},
                                  {awaitPinConfirmation, "AWAIT_PIN_CONFIRMATION"},
                                  {bookingFailed, "BOOKING_FAILED"},
                                  {canceledByApp, "CANCELED_BY_APP"},
                                  {canceledByMerchant, "CANCELED_BY_MERCHANT"},
                                  {canceledByPrivatecustomer, "CANCELED_BY_PRIVATECUSTOMER"},
                                  {cancellationPending, "CANCELLATION_PENDING"},
                                  {cancelledAfterConfirmation, "CANCELLED_AFTER_CONFIRMATION"},
                                  {esrWaitingCreateReturn, "ESR_WAITING_CREATE_RETURN"},
                                  {esrWaitingIdentification, "ESR_WAITING_IDENTIFICATION"},
                                  {failed, "FAILED"},
                                  {failedAfterConfirmation, "FAILED_AFTER_CONFIRMATION"},
                                  {humanInteractionNeeded, "HUMAN_INTERACTION_NEEDED"},
                                  {lsvManuallyCollected, "LSV_MANUALLY_COLLECTED"},
                                  {lsvWaitingCreateEntry, "LSV_WAITING_CREATE_ENTRY"},
                                  {lsvWaitingEsrJobUpdate, "LSV_WAITING_ESR_JOB_UPDATE"},
                                  {lsvWaitingEsrRefund, "LSV_WAITING_ESR_REFUND"},
                                  {lsvWaitingManualCollection, "LSV_WAITING_MANUAL_COLLECTION"},
                                  {lsvWaitingPaymentFullyRefunded, "LSV_WAITING_PAYMENT_FULLY_REFUNDED"},
                                  {lsvWaitingPaymentPartiallyRefunded, "LSV_WAITING_PAYMENT_PARTIALLY_REFUNDED"},
                                  {p2pAuthorizationDeclinedReceiver, "P2P_AUTHORIZATION_DECLINED_RECEIVER"},
                                  {p2pAuthorizationDeclinedSender, "P2P_AUTHORIZATION_DECLINED_SENDER"},
                                  {p2pAuthorizationPending, "P2P_AUTHORIZATION_PENDING"},
                                  {p2pAuthorized, "P2P_AUTHORIZED"},
                                  {p2pAuthorizedHide, "P2P_AUTHORIZED_HIDE"},
                                  {p2pAwaitingDormantReceiver, "P2P_AWAITING_DORMANT_RECEIVER"},
                                  {p2pAwaitingRegistrationReceiver, "P2P_AWAITING_REGISTRATION_RECEIVER"},
                                  {p2pHide, "P2P_HIDE"},
                                  {p2pNotDelivered, "P2P_NOT_DELIVERED"},
                                  {p2pRequestDeclined, "P2P_REQUEST_DECLINED"},
                                  {p2pRequestNotDelivered, "P2P_REQUEST_NOT_DELIVERED"},
                                  {p2pWaitingConfirmation, "P2P_WAITING_CONFIRMATION"},
                                  {p2pWaitingConfirmationReminded, "P2P_WAITING_CONFIRMATION_REMINDED"},
                                  {p2pWaitingSenderIdentification, "P2P_WAITING_SENDER_IDENTIFICATION"},
                                  {paired, "PAIRED"},
                                  {processingTimeout, "PROCESSING_TIMEOUT"},
                                  {processCancel, "PROCESS_CANCEL"},
                                  {processCancellation, "PROCESS_CANCELLATION"},
                                  {processConfirmation, "PROCESS_CONFIRMATION"},
                                  {processCredit, "PROCESS_CREDIT"},
                                  {processCreditConfirmation, "PROCESS_CREDIT_CONFIRMATION"},
                                  {processLsv, "PROCESS_LSV"},
                                  {processManualBooking, "PROCESS_MANUAL_BOOKING"},
                                  {processP2pCancel, "PROCESS_P2P_CANCEL"},
                                  {processP2pReservation, "PROCESS_P2P_RESERVATION"},
                                  {processP2pTransfer, "PROCESS_P2P_TRANSFER"},
                                  {processPairing, "PROCESS_PAIRING"},
                                  {processPayment, "PROCESS_PAYMENT"},
                                  {processPrefinance, "PROCESS_PREFINANCE"},
                                  {processRedeemLsv, "PROCESS_REDEEM_LSV"},
                                  {processRefundLsv, "PROCESS_REFUND_LSV"},
                                  {processReversal, "PROCESS_REVERSAL"},
                                  {processReversalConfirmation, "PROCESS_REVERSAL_CONFIRMATION"},
                                  {processReversalCreation, "PROCESS_REVERSAL_CREATION"},
                                  {processReversalLsv, "PROCESS_REVERSAL_LSV"},
                                  {processTransfer, "PROCESS_TRANSFER"},
                                  {received, "RECEIVED"},
                                  {rejected, "REJECTED"},
                                  {reservationFailed, "RESERVATION_FAILED"},
                                  {reserved, "RESERVED"},
                                  {smsVerification, "SMS_VERIFICATION"},
                                  {successful, "SUCCESSFUL"},
                                  {timeout, "TIMEOUT"},
                                  {timeoutAuthorization, "TIMEOUT_AUTHORIZATION"},
                                  {unloadPcWaitingCreateMirdEntry, "UNLOAD_PC_WAITING_CREATE_MIRD_ENTRY"},
                                  {waitingAuthorization, "WAITING_AUTHORIZATION"},
                                  {waitingBankAuthorization, "WAITING_BANK_AUTHORIZATION"},
                                  {waitingCreditOrderCompletion, "WAITING_CREDIT_ORDER_COMPLETION"},
                                  {waitingMerchantUpdate, "WAITING_MERCHANT_UPDATE"}});
    return names;
}

const WireNames& wireNames(ZNLOrderType) {
    using enum ZNLOrderType;
    static const WireNames names("ZNLOrderType", {{agentCancelsEvoucher, "AGENT_CANCELS_EVOUCHER"},
                                                  {agentSellsEvoucher, "AGENT_SELLS_EVOUCHER"},
                                                  {authorizationLsv, "AUTHORIZATION_LSV"},
                                                  {authorizationLsvLight, "AUTHORIZATION_LSV_LIGHT"},
                                                  {bankApiBooking, "BANK_API_BOOKING"},
                                                  {bankApiLoadPrepaid, "BANK_API_LOAD_PREPAID"},
                                                  {bankApiRegistration, "BANK_API_REGISTRATION"},
                                                  {changeMobileNr, "CHANGE_MOBILE_NR"},
                                                  {credit, "CREDIT"},
                                                  {creditUof, "CREDIT_UOF"},
                                                  {customerIdentification, "CUSTOMER_IDENTIFICATION"},
                                                  {dailyMerchantSettlement, "DAILY_MERCHANT_SETTLEMENT"},
                                                  {loadEsr, "LOAD_ESR"},
                                                  {loadLsv, "LOAD_LSV"},
                                                  {loadLsvPrefinanced, "LOAD_LSV_PREFINANCED"},
                                                  {manualBooking, "MANUAL_BOOKING"},
                                                  {p2pRequestMoney, "P2P_REQUEST_MONEY"},
                                                  {p2pSendMoney, "P2P_SEND_MONEY"},
                                                  {payment, "PAYMENT"},
                                                  {paymentDeferred, "PAYMENT_DEFERRED"},
                                                  {paymentImmediate, "PAYMENT_IMMEDIATE"},
                                                  {paymentUof, "PAYMENT_UOF"},
                                                  {pinReset, "PIN_RESET"},
                                                  {redeemEvoucher, "REDEEM_EVOUCHER"},
                                                  {redeemPromocode, "REDEEM_PROMOCODE"},
                                                  {registrationUof, "REGISTRATION_UOF"},
                                                  {requestAndRedeemEvoucher, "REQUEST_AND_REDEEM_EVOUCHER"},
                                                  {reversal, "REVERSAL"},
                                                  {sendEsr, "SEND_ESR"},
                                                  {unloadPc, "UNLOAD_PC"}});
    return names;
}

const WireNames& wireNames(ZNLTransactionSide) {
    using enum ZNLTransactionSide;
    static const WireNames names("ZNLTransactionSide", {{credit, "CREDIT"}, {debit, "DEBIT"}, {internal, "INTERNAL"}});
    return names;
}

const WireNames& wireNames(ZNLVoucherType) {
    using enum ZNLVoucherType;
    static const WireNames names("ZNLVoucherType", {{noVoucher, "NONE"}, {kioskbox, "KIOSKBOX"}, {voucher, "VOUCHER"}});
    return names;
}

const WireNames& wireNames(ZNLOrderDocType) {
    using enum ZNLOrderDocType;
    static const WireNames names("ZNLOrderDocType", {{authorizationPdfLsvLight, "AUTHORIZATION_PDF_LSV_LIGHT"},
                                                     {ddAuthorizationLsv, "DD_AUTHORIZATION_LSV"},
                                                     {esrSlipPdf, "ESR_SLIP_PDF"},
                                                     {masterDataPdfLsvLight, "MASTER_DATA_PDF_LSV_LIGHT"},
                                                     {p2pPicture, "P2P_PICTURE"}});
    return names;
}

const WireNames& wireNames(ZNLDocContentType) {
    using enum ZNLDocContentType;
    static const WireNames names("ZNLDocContentType", {{csvText, "CSV_TEXT"},
                                                       {gif, "GIF"},
                                                       {jpeg, "JPEG"},
                                                       {lsv, "LSV"},
                                                       {pdf, "PDF"},
                                                       {pkcs12, "PKCS12"},
                                                       {png, "PNG"},
                                                       {text, "TEXT"},
                                                       {xml, "XML"}});
    return names;
}

const WireNames& wireNames(ZNLPaymentAuthorizationType) {
    using enum ZNLPaymentAuthorizationType;
    static const WireNames names("ZNLPaymentAuthorizationType",
                                 {{finalAuth, "FINAL_AUTH"}, {preAuth, "PRE_AUTH"}, {undefined, "UNDEFINED"}});
    return names;
}

}  // namespace zenop
