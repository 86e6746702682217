#pragma once

// What classifies orders and their documents. The order history stores the raw values, so changing one takes a
// migration.

#include <Platform/Core/Json/Model.h>
#include <ZenopLib/Commons/Prelude.h>

namespace zenop {

/// Where an order stands in its processing.
enum class ZNLOrderState {
    none = 0,
    advicePending = 1,
    approvalCandidate = 2,
    authorized = 3,
    awaitingBankApproval = 4,
    awaitingBooking = 5,
    awaitingDeleteReservation = 6,
    awaitingOfflineReservation = 7,
    awaitingReservation = 8,
    awaitBe = 9,
    awaitBeReminded = 10,
    awaitEvoucherCheckin = 11,
    awaitExport = 12,
    awaitPinConfirmation = 13,
    bookingFailed = 14,
    canceledByApp = 15,
    canceledByMerchant = 16,
    canceledByPrivatecustomer = 17,
    cancellationPending = 18,
    cancelledAfterConfirmation = 19,
    esrWaitingCreateReturn = 20,
    esrWaitingIdentification = 21,
    failed = 22,
    failedAfterConfirmation = 23,
    humanInteractionNeeded = 24,
    lsvManuallyCollected = 25,
    lsvWaitingCreateEntry = 26,
    lsvWaitingEsrJobUpdate = 27,
    lsvWaitingEsrRefund = 28,
    lsvWaitingManualCollection = 29,
    lsvWaitingPaymentFullyRefunded = 30,
    lsvWaitingPaymentPartiallyRefunded = 31,
    p2pAuthorizationDeclinedReceiver = 32,
    p2pAuthorizationDeclinedSender = 33,
    p2pAuthorizationPending = 34,
    p2pAuthorized = 35,
    p2pAuthorizedHide = 36,
    p2pAwaitingDormantReceiver = 37,
    p2pAwaitingRegistrationReceiver = 38,
    p2pHide = 39,
    p2pNotDelivered = 40,
    p2pRequestDeclined = 41,
    p2pRequestNotDelivered = 42,
    p2pWaitingConfirmation = 43,
    p2pWaitingConfirmationReminded = 44,
    p2pWaitingSenderIdentification = 45,
    paired = 46,
    processingTimeout = 47,
    processCancel = 48,
    processCancellation = 49,
    processConfirmation = 50,
    processCredit = 51,
    processCreditConfirmation = 52,
    processLsv = 53,
    processManualBooking = 54,
    processP2pCancel = 55,
    processP2pReservation = 56,
    processP2pTransfer = 57,
    processPairing = 58,
    processPayment = 59,
    processPrefinance = 60,
    processRedeemLsv = 61,
    processRefundLsv = 62,
    processReversal = 63,
    processReversalConfirmation = 64,
    processReversalCreation = 65,
    processReversalLsv = 66,
    processTransfer = 67,
    received = 68,
    rejected = 69,
    reservationFailed = 70,
    reserved = 71,
    smsVerification = 72,
    successful = 73,
    timeout = 74,
    timeoutAuthorization = 75,
    unloadPcWaitingCreateMirdEntry = 76,
    waitingAuthorization = 77,
    waitingBankAuthorization = 78,
    waitingCreditOrderCompletion = 79,
    waitingMerchantUpdate = 80,
};
const WireNames& wireNames(ZNLOrderState);

/// What kind of order it is.
enum class ZNLOrderType {
    none = 0,
    agentCancelsEvoucher = 1,
    agentSellsEvoucher = 2,
    authorizationLsv = 3,
    authorizationLsvLight = 4,
    bankApiBooking = 5,
    bankApiLoadPrepaid = 6,
    bankApiRegistration = 7,
    changeMobileNr = 8,
    credit = 9,
    creditUof = 10,
    customerIdentification = 11,
    dailyMerchantSettlement = 12,
    loadEsr = 13,
    loadLsv = 14,
    loadLsvPrefinanced = 15,
    manualBooking = 16,
    p2pRequestMoney = 17,
    p2pSendMoney = 18,
    payment = 19,
    paymentDeferred = 20,
    paymentImmediate = 21,
    paymentUof = 22,
    pinReset = 23,
    redeemEvoucher = 24,
    redeemPromocode = 25,
    registrationUof = 26,
    requestAndRedeemEvoucher = 27,
    reversal = 28,
    sendEsr = 29,
    unloadPc = 30,
};
const WireNames& wireNames(ZNLOrderType);

/// Whether the user is credited or debited.
enum class ZNLTransactionSide {
    none = 0,
    credit = 1,
    debit = 2,
    internal = 3,
};
const WireNames& wireNames(ZNLTransactionSide);

/// The voucher of a cash-machine or voucher order.
enum class ZNLVoucherType {
    none = 0,
    /// The backend said "NONE"; with `none` it said nothing.
    noVoucher = 1,
    kioskbox = 2,
    voucher = 3,
};
const WireNames& wireNames(ZNLVoucherType);

/// The kind of an order's document.
enum class ZNLOrderDocType {
    authorizationPdfLsvLight = 0,
    ddAuthorizationLsv = 1,
    esrSlipPdf = 2,
    masterDataPdfLsvLight = 3,
    p2pPicture = 4,
};
const WireNames& wireNames(ZNLOrderDocType);

/// The format of a document's bytes.
enum class ZNLDocContentType {
    csvText = 0,
    gif = 1,
    jpeg = 2,
    lsv = 3,
    pdf = 4,
    pkcs12 = 5,
    png = 6,
    text = 7,
    xml = 8,
};
const WireNames& wireNames(ZNLDocContentType);

/// The authorisation that the backend asks for, and that an order was paid with.
enum class ZNLPaymentAuthorizationType {
    none = 0,
    finalAuth = 1,
    preAuth = 2,
    undefined = 3,
};
const WireNames& wireNames(ZNLPaymentAuthorizationType);

}  // namespace zenop
