#pragma once

#include <memory>
#include <optional>
#include <string>

#include <ZenopLib/Models/Payment/ZNLPaymentConfirmation.h>
#include <ZenopLib/Models/Payment/ZNLPaymentWithBnpl.h>
#include <ZenopLib/Models/Payment/ZNLPaymentWithUof.h>
#include <ZenopLib/Modules/UserOnFileModule/ZNLUserOnFileService.h>

namespace zenop {

/// The pairing to follow, as the payment service hands it over.
struct ZNLPaymentOrder {
    ZNLPaymentOrder(ZNLPaymentInformationResponseState appState, Uuid pairingUuid, bool isBnplEligible)
        : appState(appState), pairingUuid(pairingUuid), isBnplEligible(isBnplEligible) {}

    const ZNLPaymentInformationResponseState appState;
    const Uuid pairingUuid;
    const bool isBnplEligible;
};

/// Is told what becomes of the followed payment order: the payment service. Main queue.
class ZNLOrderObserver {
public:
    virtual ~ZNLOrderObserver() = default;

    virtual void didReceiveOrderConfirmationNeeded(const ZNLPaymentInformationResponse& response) = 0;
    virtual void didReceiveOrderSucceededWithConfirmationResponse(const ZNLConfirmPaymentResponse& response) = 0;
    virtual void didReceiveOrderSucceededWithUofResponse(const ZNLConfirmPaymentWithUofResponse& response) = 0;
    virtual void didReceiveOrderSucceededWithInformationResponse(const ZNLPaymentInformationResponse& response) = 0;
    virtual void didReceiveOrderSucceededWithBnplResponse(const ZNLConfirmPaymentWithBnplResponse& response) = 0;
    virtual void didReceiveOrderFailed(const Error& error) = 0;
    virtual void didReceiveBnplOrderFailed(const Error& error) = 0;
    virtual void didReceiveOrderCancelled() = 0;
};

/// Follows one paired payment order by long polling and pushes, and sends its confirmations. Main queue.
///
/// Every outcome goes to the order observer, once. What arrives for an observation that has since been stopped or
/// replaced is dropped, so that a late answer never reaches the next payment.
class ZNLOrderProcessingService {
public:
    virtual ~ZNLOrderProcessingService() = default;

    /// The first poll goes at once and always says `appState`; later ones say the state that the backend last gave.
    virtual void observePaymentOrder(const ZNLPaymentOrder& order, bool startPolling) = 0;
    virtual void stopOrderObserving() = 0;

    // Each confirmation stops the poll, but the pushes of the pairing are still claimed.
    virtual void confirmOrderWithConfirmationInfo(ZNLPaymentConfirmation confirmation) = 0;
    virtual void confirmOrderWithAdditionalAuthenticationConfirmationInfo(
        ZNLPaymentConfirmationWithAdditionalAuthentication confirmation) = 0;

    /// Without `uofSigner` the customer declines the merchant's offer, which is dropped.
    virtual void confirmOrderWithUofAndConfirmationInfo(
        ZNLPaymentConfirmation confirmation, std::shared_ptr<const ZNLSigner> uofSigner,
        std::optional<ZNLSecurityCoreCSRConfiguration> overloadedUofCSRConfiguration,
        ZNLCombinedCertificateUploadedHandler certificateUploadedHandler) = 0;
    virtual void confirmOrderWithUofAndAdditionalAuthenticationConfirmationInfo(
        ZNLPaymentConfirmationWithAdditionalAuthentication confirmation, std::shared_ptr<const ZNLSigner> uofSigner,
        std::optional<ZNLSecurityCoreCSRConfiguration> overloadedUofCSRConfiguration,
        ZNLCombinedCertificateUploadedHandler certificateUploadedHandler) = 0;

    /// A failure here leaves the payment as it was: it goes to `didReceiveBnplOrderFailed`.
    virtual void confirmOrderWithBnplProduct(std::string bnplProductCode, ZNLPaymentConfirmation confirmation) = 0;

    virtual std::shared_ptr<ZNLOrderObserver> orderObserver() const = 0;
    virtual void setOrderObserver(std::weak_ptr<ZNLOrderObserver> observer) = 0;
};

}  // namespace zenop
