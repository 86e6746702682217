#pragma once

// A payment that the merchant combines with a user-on-file offer: one confirmation pays and registers.

#include <Platform/Core/Json/Model.h>
#include <ZenopLib/Commons/Prelude.h>
#include <ZenopLib/Models/Payment/ZNLPaymentConfirmation.h>
#include <ZenopLib/Models/UserOnFile/ZNLUofRegistration.h>

namespace zenop {

/// The payment and the offer, as a resolved code brings them.
struct ZNLCombinedPaymentUofResponse {
    ZNLPaymentInformationResponse initiatePayment;
    /// Whether paying means accepting the offer.
    bool mandatoryUofRegistration = false;
    ZNLUofRegistrationResponse uofRegistration;
};
void describe(Fields& fields, ZNLCombinedPaymentUofResponse& response);

struct ZNLPaymentWithUofConfirmation {
    ZNLPaymentConfirmation paymentConfirmation;
    /// Absent when the customer declines the offer.
    std::optional<ZNLUofRegistrationRequest> uofRegistrationRequest;
};
void describe(Fields& fields, ZNLPaymentWithUofConfirmation& confirmation);

struct ZNLPaymentWithUofConfirmationAndAdditionalAuthentication {
    ZNLPaymentConfirmationWithAdditionalAuthentication paymentConfirmation;
    std::optional<ZNLUofRegistrationRequest> uofRegistrationRequest;
};
void describe(Fields& fields, ZNLPaymentWithUofConfirmationAndAdditionalAuthentication& confirmation);

/// The answer to both requests below.
struct ZNLConfirmPaymentWithUofResponse {
    ZNLConfirmPaymentConfirmationResponse paymentConfirmation;
    ZNLPaymentInformationResponse paymentDetails;
    /// The new connection, which the merchant has yet to confirm.
    std::optional<ZNLUofConnectionResponse> uofConnectionDetails;
};
void describe(Fields& fields, ZNLConfirmPaymentWithUofResponse& response);

struct ZNLConfirmWithUofHTTPRequest : JSONBodyRequest<ZNLPaymentWithUofConfirmation> {
    explicit ZNLConfirmWithUofHTTPRequest(Body body)
        : JSONBodyRequest(RestMethodPost, "/smartphone/service/v22/payments/confirmWithUof", std::move(body)) {}
};

struct ZNLConfirmWithUofAndAdditionalAuthenticationHTTPRequest
    : JSONBodyRequest<ZNLPaymentWithUofConfirmationAndAdditionalAuthentication> {
    explicit ZNLConfirmWithUofAndAdditionalAuthenticationHTTPRequest(Body body)
        : JSONBodyRequest(RestMethodPost, "/smartphone/service/v22/payments/confirmWithUofAndAdditionalAuthentication",
                          std::move(body)) {}
};

}  // namespace zenop
