#pragma once

// Telling the backend that a payment was given up, and asking it for one that is still pending.

#include <Platform/Core/Json/Model.h>
#include <ZenopLib/Commons/Prelude.h>
#include <ZenopLib/Wallet/Networking/JSONBodyRequest.h>

namespace zenop {

enum class ZNLPaymentCancellationFailureReason {
    none = 0,
    activeNotificationError = 1,
    activeNotificationTimeout = 2,
    confirmationError = 3,
    confirmationTimeout = 4,
    getPaymentsError = 5,
    getPaymentsTimeout = 6,
    manualCancel = 7,
    manualCancelRestore = 8,
    signingError = 9,
};
const WireNames& wireNames(ZNLPaymentCancellationFailureReason);

struct ZNLPaymentCancellationRequest {
    ZNLPaymentCancellationFailureReason failureReason{};
    std::optional<Uuid> orderUuid;
    std::optional<Uuid> pairingUuid;
};
void describe(Fields& fields, ZNLPaymentCancellationRequest& request);

/// Cancels a payment together with its user-on-file registration.
struct ZNLCombinedPaymentWithUofCancellationRequest {
    ZNLPaymentCancellationFailureReason failureReason{};
    Uuid paymentOrderUuid;
};
void describe(Fields& fields, ZNLCombinedPaymentWithUofCancellationRequest& request);

struct ZNLCancelOrderHTTPRequest : JSONBodyRequest<ZNLPaymentCancellationRequest> {
    explicit ZNLCancelOrderHTTPRequest(Body body)
        : JSONBodyRequest(RestMethodPost, "/smartphone/service/v22/payments/cancellations", std::move(body),
                          sendsJSON()) {}
};

struct ZNLCancelWithUofHTTPRequest : JSONBodyRequest<ZNLCombinedPaymentWithUofCancellationRequest> {
    explicit ZNLCancelWithUofHTTPRequest(Body body)
        : JSONBodyRequest(RestMethodPost, "/smartphone/service/v22/payments/cancelWithUof", std::move(body)) {}
};

/// The answer is empty when no payment is pending, and otherwise a `ZNLPaymentInformationResponse`.
struct ZNLResynchronizePaymentHTTPRequest final : JSONRequest {
    ZNLResynchronizePaymentHTTPRequest()
        : JSONRequest(RestMethodGet, "/smartphone/service/v22/payments/resynchronisations") {}
};

}  // namespace zenop
