#pragma once

// How the customer accepts a payment order.

#include <Platform/Core/Json/Model.h>
#include <ZenopLib/Commons/Money/Amount.h>
#include <ZenopLib/Commons/Prelude.h>
#include <ZenopLib/Models/Payment/ZNLPaymentInformationResponse.h>
#include <ZenopLib/Wallet/Networking/JSONBodyRequest.h>

namespace zenop {

/// The device's signature over an order's amount.
struct ZNLPaymentConfirmation {
    ZNLCurrencyAmount amount;
    std::string certificateFingerprint;
    Uuid orderUuid;
    /// The moment of signing, exactly as it stands in the signed text.
    std::string reservationDate;
    /// Base64.
    std::string signature;
    std::optional<std::string> financialAccountId;
};
void describe(Fields& fields, ZNLPaymentConfirmation& confirmation);

/// A `ZNLPaymentConfirmation` that also carries what the issuer asked for.
struct ZNLPaymentConfirmationWithAdditionalAuthentication {
    ZNLCurrencyAmount amount;
    std::string certificateFingerprint;
    Uuid orderUuid;
    std::string reservationDate;
    std::string signature;
    std::optional<std::vector<std::string>> additionalAuthentication;
    std::optional<std::string> financialAccountId;
};
void describe(Fields& fields, ZNLPaymentConfirmationWithAdditionalAuthentication& confirmation);

/// How much of the order a confirmation has paid.
struct ZNLConfirmPaymentConfirmationResponse {
    bool isPartial = false;
    std::optional<Decimal> confirmedAmount;
    std::optional<std::string> confirmedAmountCurrency;
    std::optional<Decimal> remainingAmount;
    std::optional<std::string> remainingAmountCurrency;
    std::optional<Uuid> uuid;
};
void describe(Fields& fields, ZNLConfirmPaymentConfirmationResponse& result);

/// The answer to both requests below.
struct ZNLConfirmPaymentResponse {
    ZNLConfirmPaymentConfirmationResponse paymentConfirmation;
    ZNLPaymentInformationResponse paymentDetails;
};
void describe(Fields& fields, ZNLConfirmPaymentResponse& response);

struct ZNLConfirmPaymentHTTPRequest : JSONBodyRequest<ZNLPaymentConfirmation> {
    explicit ZNLConfirmPaymentHTTPRequest(Body body)
        : JSONBodyRequest(RestMethodPost, "/smartphone/service/v22/payments/confirmations", std::move(body)) {}
};

struct ZNLConfirmWithAdditionalIssuerAuthenticationHTTPRequest
    : JSONBodyRequest<ZNLPaymentConfirmationWithAdditionalAuthentication> {
    explicit ZNLConfirmWithAdditionalIssuerAuthenticationHTTPRequest(Body body)
        : JSONBodyRequest(RestMethodPost, "/smartphone/service/v22/payments/confirmWithAdditionalIssuerAuthentication",
                          std::move(body)) {}
};

}  // namespace zenop
