/*
 * Maps the code types and the request and answer of a code resolution to their JSON names.
 */
#include <ZenopLib/Modules/CodeResolverModule/ZNLCodeResolution.h>

#include <Platform/Core/Json/Coding.h>

namespace zenop {

// The parameter only selects the overload and its value is not used. The table is built once, on
// the first call, and the returned reference stays valid afterwards.
const WireNames& wireNames(ZNLQrType) {
    using enum ZNLQrType;
    // These strings are the backend's spelling and must match it exactly, including the missing
    // underscore in "UOFREGISTRATION".
    static const WireNames names("ZNLQrType", {{campaigning, "CAMPAIGNING"},
                                               {openUrl, "OPEN_URL"},
                                               {payment, "PAYMENT"},
                                               {paymentWithUofRegistration, "PAYMENT_WITH_UOFREGISTRATION"},
                                               {uof, "UOF"},
                                               {wrongVersion, "WRONG_VERSION"}});
    return names;
}

void describe(Fields& fields, ZNLQrCodeProcessingRequest& request) {
    fields.type("ZNLQrCodeProcessingRequest");
    fields.required("bnplEligible", request.bnplEligible);
    fields.required("qrCode", request.qrCode);
    fields.required("requireUserConfirmation", request.requireUserConfirmation);
    fields.required("startingOrigin", request.startingOrigin);
    fields.optional("orderUuid", request.orderUuid);
    fields.optional("preConfirmation", request.preConfirmation);
}

// Only the identifier is required. Nothing here ties it to the part that belongs to it, so a
// reader must check that part before use, even when the identifier is payment.
void describe(Fields& fields, ZNLQrCodeProcessingResponse& response) {
    fields.type("ZNLQrCodeProcessingResponse");
    fields.required("identifier", response.identifier);
    fields.optional("campaigning", response.campaigning);
    fields.optional("combinedPaymentUof", response.combinedPaymentUof);
    fields.optional("initiatePayment", response.initiatePayment);
    fields.optional("uofRegistration", response.uofRegistration);
    fields.optional("url", response.url);
}

}  // namespace zenop
