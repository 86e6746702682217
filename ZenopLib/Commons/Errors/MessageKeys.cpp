/*
 * Builds the table that turns an error code into the message key for a host's text lookup. The
 * code itself is the index: 204 gives "SecCore.error.wrongPin". The lambda runs at compile time,
 * so the table costs nothing at start-up and every key in it must be a compile-time constant.
 */
#include <ZenopLib/Commons/Errors/ZNLError.h>

namespace zenop {

// Hosts look their texts up by these keys, so even the misspelt ones must stay as they are.
constexpr std::array<std::string_view, 1301> ZNLErrorCodeToErrorKey = [] {
    // The size is the highest code, 1300, plus one. A larger code needs a larger array in the type
    // above, here and in the declaration; an index past the end stops the compilation. Readers of
    // the table have no such check with operator[], so they must keep the code below 1301.
    std::array<std::string_view, 1301> keys;
    // Gives every slot the same text first, so codes without a line of their own, such as 105 or
    // 201, share it.
    keys.fill("");

    keys[3] = "qvapp_zenoplibrary_error_technicalError";

    // Keys with a named constant use it, so the table and other users of the constant cannot drift
    // apart.
    keys[101] = ZNLNetworkingOperationTimeoutMessagekey;
    keys[102] = ZNLNetworkingOperationNoInternetConnectionMessagekey;
    keys[103] = ZNLNetworkingOperationSSLErrorMessagekey;
    keys[104] = "qvapp_zenoplibrary_network_error_unauthorized";
    keys[106] = ZNLNetworkingOperationUnexpectedErrorMessagekey;
    keys[107] = "qvapp_zenoplibrary_network_error_technicalErrorLibrary";

    keys[200] = "SecCore.error.generalError";
    keys[202] = "SecCore.error.keyGenerationImpossible";
    keys[203] = "SecCore.error.changeImpossible";
    keys[204] = "SecCore.error.wrongPin";
    keys[205] = "SecCore.error.offlineLock";
    keys[206] = "SecCore.error.signatureVerificationFailed";
    keys[207] = "SecCore.error.expirationDate";

    keys[401] = "AppUrlModule.error.invalidArgument";
    keys[402] = "AppUrlModule.error.serialization";

    keys[600] = "LoyaltyModule.exception.invalidArgument";

    keys[700] = "OrderProcessingModule.error.generalError";
    // The words "error" and "exception" are part of the key and vary within a module, so a new key
    // cannot be derived from its neighbours.
    keys[701] = "OrderProcessingModule.exception.invalidArgument";
    keys[702] = "OrderProcessingModule.error.networkError";
    keys[703] = "OrderProcessingModule.exception.notificationServiceNotSet";
    keys[704] = "OrderProcessingModule.exception.orderUUIDIdInvalid";
    keys[705] = "OrderProcessingModule.exception.isAlreadyPolling";

    keys[801] = "P2PModule.exception.invalidArgument";

    keys[900] = "PaymentModule.error.generalError";
    keys[901] = "PaymentModule.error.unknownCode";
    keys[902] = "PaymentModule.exception.invalidKeyPin";
    keys[903] = "PaymentModule.error.notificationServiceNotSet";
    keys[904] = "PaymentModule.error.orderUUIDIdInvalid";
    keys[905] = "PaymentModule.error.signingError";
    keys[906] = "PaymentModule.error.invalidKeyPin.invalidPaymentInfo";
    keys[907] = "PaymentModule.error.pendingPayment";
    keys[908] = "PaymentModule.error.CashDeskOccupied";
    keys[909] = "qvapp_zenoplibrary_error_paymentInProgress";
    keys[910] = "qvapp_zenoplibrary_payment_timeout";
    keys[911] = ZNLNetworkingOperationPaymentCancellationFailedMessageKey;
    keys[912] = ZNLNetworkingOperationPaymentCancellationImpossibleMessageKey;
    keys[913] = "PaymentModule.exception.authorisationInProgress";
    keys[914] = "PaymentModule.error.invalidPaymentStatus";

    keys[1000] = "SmartBeaconModule.error.unknown";
    keys[1001] = "SmartBeaconModule.error.Skipped";
    keys[1002] = "SmartBeaconModule.error.Failed";
    keys[1003] = "SmartBeaconModule.error.IncompatibeBeacon";
    keys[1004] = "SmartBeaconModule.error.BTTurnedOff";
    keys[1005] = "SmartBeaconModule.error.AppInBackground";
    keys[1006] = "SmartBeaconModule.error.Connection";
    keys[1007] = "SmartBeaconModule.error.Discovery";
    keys[1008] = "SmartBeaconModule.error.Communication";
    keys[1009] = "SmartBeaconModule.error.Disconnected";
    keys[1010] = "SmartBeaconModule.error.Refused";

    // This code takes a payment cancellation key, although the codes after it concern
    // registration.
    keys[1100] = ZNLNetworkingOperationPaymentCancellationTechnicalErrorMessageKey;
    keys[1101] = "qvapp_zenoplibrary_uofregistration_error_sendingregistration_failure";
    keys[1102] = "qvapp_zenoplibrary_uofregistration_error_timeoutedRegistration";
    keys[1103] = "qvapp_merchantservice_error_registrationCanceled";
    // Shares its key with 1105, so a key cannot be turned back into a single code.
    keys[1104] = "qvapp_zenoplibrary_uofregistration_error_timeoutedRegistration_cancelation_impossible";
    // Begins with the whole key of 1102, so the two must be compared in full, not by prefix.
    keys[1105] = "qvapp_merchantservice_error_registrationCanceled";
    keys[1106] = "qvapp_zenoplibrary_error_uofRegistrationInProgress";

    // The last slot of the array.
    keys[1300] = "qvapp_zenoplibrary_error_invalid_remote_config";
    return keys;
}();

}  // namespace zenop
