// Confirming the payment: online through the order processing, or offline to the beacon.

#include <Platform/Core/Text/Unicode.h>
#include <ZenopLib/Commons/Logging/Log.h>
#include <ZenopLib/Models/Payment/ZNLPaymentError.h>
#include <ZenopLib/Modules/PaymentModule/ZNLPaymentConfirmationSigner.h>
#include <ZenopLib/Modules/PaymentModule/ZNLPaymentDefaultService.h>

namespace zenop {
namespace {

using enum ZNLPaymentInformationResponseState;

Error confirmationError(ZNLPaymentErrorCode code, std::string_view logLine, std::string reason) {
    ZNL_LOG(error, payment, "{}", logLine);
    return znlErrorWithCode<ZNLPaymentError>(code,
                                             {{std::string(Error::localizedFailureReasonKey), std::move(reason)}});
}

std::string invalidArgument(std::string_view argument) {
    return replaceAll(ZNLPaymentModuleExceptionInvalidArgumentReason, "%@", argument);
}

bool awaitsConfirmation(ZNLPaymentInformationResponseState status) {
    return status == waitingAdditionalAuthorization || status == waitingConfirmation ||
           status == waitingConfirmationWithCoupon;
}

}  // namespace

Result<> ZNLPaymentDefaultService::checkOnlineConfirmation(const std::shared_ptr<const ZNLSigner>& signer,
                                                           const PaymentInfo& paymentInfo) {
    using enum ZNLPaymentErrorCode;
    if (!paymentInfo_) {
        return Failure(confirmationError(authorisationInProgress,
                                         "Confirm online payment failed due to missing payment info",
                                         std::string(ZNLPaymentModuleExceptionNoPaymentReason)));
    }
    if (!paymentInfo) {
        return Failure(confirmationError(invalidPaymentInfo, "Confirm payment failed due to missing payment info",
                                         invalidArgument("PaymentInfo")));
    }
    if (!signer) {
        return Failure(confirmationError(signing, "Confirm online payment failed due to missing signer",
                                         invalidArgument("Signer")));
    }
    if (!paymentInfo_->orderUuid || paymentInfo->orderUuid != paymentInfo_->orderUuid) {
        return Failure(confirmationError(orderUuidInvalid,
                                         fmt::format("Confirm online payment failed due wrong order UUID: {} != {}",
                                                     textOf(paymentInfo->orderUuid), textOf(paymentInfo_->orderUuid)),
                                         std::string(ZNLPaymentModuleExceptionPaymentInProgressReason)));
    }
    if (!awaitsConfirmation(paymentInfo_->paymentStatus)) {
        return Failure(confirmationError(
            invalidPaymentStatus,
            fmt::format("Confirm online payment failed due to payment status is {} instead of WaitingConfirmation or "
                        "WaitingAdditionalAuthorization",
                        static_cast<int>(paymentInfo_->paymentStatus)),
            "The current payment is not awaiting authorisation."));
    }
    // Signing an absent amount would send the backend a confirmation of nothing.
    if (!paymentInfo->paymentAmount()) {
        return Failure(confirmationError(invalidPaymentInfo,
                                         "Confirm online payment failed due to missing amount or currency",
                                         invalidArgument("PaymentAmount")));
    }
    return {};
}

void ZNLPaymentDefaultService::handleSigningFailure(const Error& error) {
    onPaymentCancellationConfirmedByOrderProcessingService_ = [weak = weak_from_this(), error] {
        const auto self = weak.lock();
        if (!self) return;
        self->abortPayment(self->paymentInfo_, ZNLPaymentError::errorWithType(ZNLPaymentError::Type::signing, error));
    };
    cancelPayment(paymentInfo_, ZNLPaymentCancellationFailureReason::signingError);
}

Result<> ZNLPaymentDefaultService::confirmPayment(std::shared_ptr<const ZNLSigner> signer,
                                                  const PaymentInfo& paymentInfo,
                                                  std::optional<std::string> financialAccountId,
                                                  std::optional<std::vector<std::string>> additionalAuthentication) {
    verifyModuleState();
    if (!paymentInfo) {
        return Failure(confirmationError(ZNLPaymentErrorCode::invalidPaymentInfo,
                                         "Confirm payment failed due to missing payment info",
                                         invalidArgument("PaymentInfo")));
    }
    if (!paymentInfo->isOnlinePayment) {
        // The offline authorisation needs the beacon of the last pairing, which only a check-in at a beacon gives.
        if (!paymentInfo_) {
            return Failure(confirmationError(ZNLPaymentErrorCode::authorisationInProgress,
                                             "Confirm online payment failed due to missing payment info",
                                             std::string(ZNLPaymentModuleExceptionNoPaymentReason)));
        }
        if (!signer) {
            return Failure(confirmationError(ZNLPaymentErrorCode::signing,
                                             "Confirm online payment failed due to missing signer",
                                             invalidArgument("Signer")));
        }
        return Failure(confirmationError(ZNLPaymentErrorCode::signing,
                                         "Confirm offline payment failed due to missing beacon entry",
                                         invalidArgument("BeaconEntry nil")));
    }
    if (auto checked = checkOnlineConfirmation(signer, paymentInfo); !checked) return checked;
    const Uuid orderUuid = *paymentInfo->orderUuid;
    const Amount amount = *paymentInfo->paymentAmount();
    ZNL_LOG(info, payment, "Confirm online payment with order uuid: {}", orderUuid);
    if (additionalAuthentication && !additionalAuthentication->empty()) {
        auto confirmation = ZNLPaymentConfirmationSigner::signedPaymentConfirmation(
            amount, orderUuid, financialAccountId, *signer, std::move(*additionalAuthentication));
        if (!confirmation) {
            ZNL_LOG(error, payment, "Failed to sign online 2fa payment with order UUID <{}>: {}", orderUuid,
                    confirmation.error().description());
            handleSigningFailure(confirmation.error());
            return {};
        }
        orderProcessingService_->confirmOrderWithAdditionalAuthenticationConfirmationInfo(std::move(*confirmation));
        return {};
    }
    auto confirmation =
        ZNLPaymentConfirmationSigner::signedPaymentConfirmation(amount, orderUuid, financialAccountId, *signer);
    if (!confirmation) {
        ZNL_LOG(error, payment, "Failed to sign online payment with order UUID <{}>: {}", orderUuid,
                confirmation.error().description());
        handleSigningFailure(confirmation.error());
        return {};
    }
    orderProcessingService_->confirmOrderWithConfirmationInfo(std::move(*confirmation));
    return {};
}

Result<> ZNLPaymentDefaultService::confirmPaymentWithUof(
    std::shared_ptr<const ZNLSigner> signer, std::shared_ptr<const ZNLSigner> uofSigner, const PaymentInfo& paymentInfo,
    std::optional<std::string> financialAccountId,
    std::optional<ZNLSecurityCoreCSRConfiguration> csrSigningConfiguration,
    std::optional<std::vector<std::string>> additionalAuthentication,
    ZNLCertificateUploadedHandler certificateUploadedHandler) {
    if (paymentInfo) paymentInfo->isUofAccepted = uofSigner != nullptr;
    verifyModuleState();
    if (auto checked = checkOnlineConfirmation(signer, paymentInfo); !checked) return checked;
    const Uuid orderUuid = *paymentInfo->orderUuid;
    const Amount amount = *paymentInfo->paymentAmount();
    ZNL_LOG(info, payment, "Confirm combined payment with UOF with order uuid: {}", orderUuid);
    if (additionalAuthentication) {
        auto confirmation = ZNLPaymentConfirmationSigner::signedPaymentConfirmation(
            amount, orderUuid, financialAccountId, *signer, std::move(*additionalAuthentication));
        if (!confirmation) {
            ZNL_LOG(error, payment, "Failed to sign online 2fa payment with order UUID <{}>: {}", orderUuid,
                    confirmation.error().description());
            handleSigningFailure(confirmation.error());
            return {};
        }
        orderProcessingService_->confirmOrderWithUofAndAdditionalAuthenticationConfirmationInfo(
            std::move(*confirmation), std::move(uofSigner), std::move(csrSigningConfiguration),
            std::move(certificateUploadedHandler));
        return {};
    }
    auto confirmation =
        ZNLPaymentConfirmationSigner::signedPaymentConfirmation(amount, orderUuid, financialAccountId, *signer);
    if (!confirmation) {
        ZNL_LOG(error, payment, "Failed to sign online payment with order UUID <{}>: {}", orderUuid,
                confirmation.error().description());
        handleSigningFailure(confirmation.error());
        return {};
    }
    orderProcessingService_->confirmOrderWithUofAndConfirmationInfo(std::move(*confirmation), std::move(uofSigner),
                                                                    std::move(csrSigningConfiguration),
                                                                    std::move(certificateUploadedHandler));
    return {};
}

Result<> ZNLPaymentDefaultService::confirmBnplPayment(std::shared_ptr<const ZNLSigner> signer, std::string bnplProduct,
                                                      const PaymentInfo& paymentInfo,
                                                      std::optional<std::string> financialAccountId) {
    verifyModuleState();
    if (auto checked = checkOnlineConfirmation(signer, paymentInfo); !checked) return checked;
    const Uuid orderUuid = *paymentInfo->orderUuid;
    auto confirmation = ZNLPaymentConfirmationSigner::signedPaymentConfirmation(*paymentInfo->paymentAmount(),
                                                                                orderUuid, financialAccountId, *signer);
    if (!confirmation) {
        ZNL_LOG(error, payment, "Failed to sign online payment with order UUID <{}>: {}", orderUuid,
                confirmation.error().description());
        handleSigningFailure(confirmation.error());
        return {};
    }
    orderProcessingService_->confirmOrderWithBnplProduct(std::move(bnplProduct), std::move(*confirmation));
    return {};
}

}  // namespace zenop
