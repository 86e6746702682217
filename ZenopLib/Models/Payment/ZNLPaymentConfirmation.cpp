/*
 * Maps the signed confirmations and the answers to them onto JSON fields. A request goes out in
 * one of two shapes, with or without the issuer's additional authentication. The answer nests two
 * further described types, which `ZNLPaymentInfo::update` later takes over in one go.
 */
#include <ZenopLib/Models/Payment/ZNLPaymentConfirmation.h>

#include <ZenopLib/Commons/Coding/Coding.h>

namespace zenop {

void describe(Fields& fields, ZNLPaymentConfirmation& confirmation) {
    fields.type("ZNLPaymentConfirmation");
    fields.required("amount", confirmation.amount);
    fields.required("certificateFingerprint", confirmation.certificateFingerprint);
    fields.required("orderUuid", confirmation.orderUuid);
    fields.required("reservationDate", confirmation.reservationDate);
    fields.required("signature", confirmation.signature);
    fields.optional("financialAccountId", confirmation.financialAccountId);
}

// The struct does not derive from `ZNLPaymentConfirmation`, so the shared fields are listed again.
// A field added to one list reaches the other shape only when it is added there too.
void describe(Fields& fields, ZNLPaymentConfirmationWithAdditionalAuthentication& confirmation) {
    fields.type("ZNLPaymentConfirmationWithAdditionalAuthentication");
    fields.required("amount", confirmation.amount);
    fields.required("certificateFingerprint", confirmation.certificateFingerprint);
    fields.required("orderUuid", confirmation.orderUuid);
    fields.required("reservationDate", confirmation.reservationDate);
    fields.required("signature", confirmation.signature);
    fields.optional("additionalAuthentication", confirmation.additionalAuthentication);
    fields.optional("financialAccountId", confirmation.financialAccountId);
}

void describe(Fields& fields, ZNLConfirmPaymentConfirmationResponse& result) {
    fields.type("ZNLConfirmPaymentConfirmationResponse");
    fields.defaulted("isPartial", result.isPartial);
    // Amount and currency are separate optional fields. Either can be present without the other,
    // so a reader has to test both.
    fields.optional("confirmedAmount", result.confirmedAmount, asMoney);
    fields.optional("confirmedAmountCurrency", result.confirmedAmountCurrency);
    fields.optional("remainingAmount", result.remainingAmount, asMoney);
    fields.optional("remainingAmountCurrency", result.remainingAmountCurrency);
    fields.optional("uuid", result.uuid);
}

void describe(Fields& fields, ZNLConfirmPaymentResponse& response) {
    fields.type("ZNLConfirmPaymentResponse");
    fields.required("paymentConfirmation", response.paymentConfirmation);
    fields.required("paymentDetails", response.paymentDetails);
}

}  // namespace zenop
