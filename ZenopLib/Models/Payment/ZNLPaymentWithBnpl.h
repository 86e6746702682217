#pragma once

// Confirming a payment as a buy-now-pay-later purchase.

#include <Platform/Core/Json/Model.h>
#include <ZenopLib/Commons/Prelude.h>
#include <ZenopLib/Models/Bnpl/ZNLBnplPaymentInfo.h>
#include <ZenopLib/Models/Payment/ZNLPaymentConfirmation.h>

namespace zenop {

struct ZNLConfirmPaymentWithBnplRequest {
    /// The `code` of the chosen `ZNLBnplProduct`.
    std::string bnplProductCode;
    ZNLPaymentConfirmation paymentConfirmation;
};
void describe(Fields& fields, ZNLConfirmPaymentWithBnplRequest& request);

struct ZNLConfirmPaymentWithBnplResponse {
    ZNLBnplProduct bnplProduct;
    ZNLConfirmPaymentConfirmationResponse paymentConfirmation;
    ZNLPaymentInformationResponse paymentDetails;
};
void describe(Fields& fields, ZNLConfirmPaymentWithBnplResponse& response);

struct ZNLConfirmPaymentWithBnplHTTPRequest : JSONBodyRequest<ZNLConfirmPaymentWithBnplRequest> {
    explicit ZNLConfirmPaymentWithBnplHTTPRequest(Body body)
        : JSONBodyRequest(RestMethodPost, "/smartphone/service/v22/payments/confirmWithBnpl", std::move(body)) {}
};

}  // namespace zenop
