#include <ZenopLib/Models/Payment/ZNLPaymentWithUof.h>

#include <Platform/Core/Json/Coding.h>

namespace zenop {

void describe(Fields& fields, ZNLCombinedPaymentUofResponse& response) {
    fields.type("ZNLCombinedPaymentUofResponse");
    fields.required("initiatePayment", response.initiatePayment);
    fields.required("mandatoryUofRegistration", response.mandatoryUofRegistration);
    fields.required("uofRegistration", response.uofRegistration);
}

void describe(Fields& fields, ZNLPaymentWithUofConfirmation& confirmation) {
    fields.type("ZNLPaymentWithUofConfirmation");
    fields.required("paymentConfirmation", confirmation.paymentConfirmation);
    fields.ifPresent("uofRegistrationRequest", confirmation.uofRegistrationRequest);
}

void describe(Fields& fields, ZNLPaymentWithUofConfirmationAndAdditionalAuthentication& confirmation) {
    fields.type("ZNLPaymentWithUofConfirmationAndAdditionalAuthentication");
    fields.required("paymentConfirmation", confirmation.paymentConfirmation);
    fields.ifPresent("uofRegistrationRequest", confirmation.uofRegistrationRequest);
}

void describe(Fields& fields, ZNLConfirmPaymentWithUofResponse& response) {
    fields.type("ZNLConfirmPaymentWithUofResponse");
    fields.required("paymentConfirmation", response.paymentConfirmation);
    fields.required("paymentDetails", response.paymentDetails);
    fields.ifPresent("uofConnectionDetails", response.uofConnectionDetails);
}

}  // namespace zenop
