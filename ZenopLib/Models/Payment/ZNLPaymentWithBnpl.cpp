#include <ZenopLib/Models/Payment/ZNLPaymentWithBnpl.h>

#include <Platform/Core/Json/Coding.h>

namespace zenop {

void describe(Fields& fields, ZNLConfirmPaymentWithBnplRequest& request) {
    fields.type("ZNLConfirmPaymentWithBnplRequest");
    fields.required("bnplProductCode", request.bnplProductCode);
    fields.required("paymentConfirmation", request.paymentConfirmation);
}

void describe(Fields& fields, ZNLConfirmPaymentWithBnplResponse& response) {
    fields.type("ZNLConfirmPaymentWithBnplResponse");
    fields.required("bnplProduct", response.bnplProduct);
    fields.required("paymentConfirmation", response.paymentConfirmation);
    fields.required("paymentDetails", response.paymentDetails);
}

}  // namespace zenop
