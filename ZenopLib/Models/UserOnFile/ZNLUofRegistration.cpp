#include <ZenopLib/Models/UserOnFile/ZNLUofRegistration.h>

#include <Platform/Core/Json/Coding.h>

namespace zenop {

void describe(Fields& fields, ZNLUofRegistrationResponse& offer) {
    fields.type("ZNLUofRegistrationResponse");
    fields.required("certificateSigningRequest", offer.certificateSigningRequest);
    fields.required("creationDate", offer.creationDate);
    fields.required("expirationDate", offer.expirationDate);
    fields.required("orderUuid", offer.orderUuid);
    fields.optional("merchantLogoUuid", offer.merchantLogoUuid);
    fields.optional("merchantName", offer.merchantName);
    fields.optional("merchantUuid", offer.merchantUuid);
}

void describe(Fields& fields, ZNLUofRegistrationRequest& request) {
    fields.type("ZNLUofRegistrationRequest");
    fields.required("creationDate", request.creationDate);
    fields.required("expirationDate", request.expirationDate);
    fields.required("orderUuid", request.orderUuid);
    fields.required("signatureCertificate", request.signatureCertificate);
    fields.required("signatureCertificateFingerprint", request.signatureCertificateFingerprint);
}

const WireNames& wireNames(ZNLUofConnectionRegistrationState) {
    using enum ZNLUofConnectionRegistrationState;
    static const WireNames names("ZNLUofConnectionRegistrationState",
                                 {{error, "ERROR"},
                                  {successful, "SUCCESSFUL"},
                                  {unknown, "UNKNOWN"},
                                  {waitingMerchantConfirmation, "WAITING_MERCHANT_CONFIRMATION"}});
    return names;
}

void describe(Fields& fields, ZNLUofConnectionRegistrationStateResponse& response) {
    fields.type("ZNLUofConnectionRegistrationStateResponse");
    fields.required("registrationState", response.registrationState);
    fields.optional("connection", response.connection);
}

void describe(Fields& fields, ZNLMonitorUofRegistrationResponse& response) {
    fields.type("ZNLMonitorUofRegistrationResponse");
    fields.defaulted("pollingInterval", response.pollingInterval);
    fields.optional("uofConnectionRegistrationState", response.uofConnectionRegistrationState);
}

const WireNames& wireNames(ZNLUofRegistrationOrderState) {
    using enum ZNLUofRegistrationOrderState;
    static const WireNames names("ZNLUofRegistrationOrderState",
                                 {{canceledByApp, "CANCELED_BY_APP"},
                                  {canceledByMerchant, "CANCELED_BY_MERCHANT"},
                                  {canceledByPrivatecustomer, "CANCELED_BY_PRIVATECUSTOMER"},
                                  {failed, "FAILED"},
                                  {received, "RECEIVED"},
                                  {successful, "SUCCESSFUL"},
                                  {waitingAuthorization, "WAITING_AUTHORIZATION"},
                                  {waitingMerchantUpdate, "WAITING_MERCHANT_UPDATE"}});
    return names;
}

void describe(Fields& fields, ZNLCancelUofRegistrationStatusResponse& response) {
    fields.type("ZNLCancelUofRegistrationStatusResponse");
    fields.required("orderState", response.orderState);
    fields.required("orderUuid", response.orderUuid);
}

}  // namespace zenop
