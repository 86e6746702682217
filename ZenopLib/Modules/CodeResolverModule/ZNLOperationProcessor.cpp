/*
 * Leads from a link or a code to the service that carries it out. `consumeUrl()` takes the code
 * out of the link and joins `resolveCode()`, which hands it to the code resolver;
 * `processCodeResolution()` then lets the dispatcher pick a type and start the work. The
 * dispatcher talks to the payment and registration services, while the processor adds the payload
 * that the host has to show. Refusals along the way reach the same completion as the outcome.
 */
#include <ZenopLib/Modules/CodeResolverModule/ZNLOperationProcessor.h>

#include <ZenopLib/Commons/Device/BundleInfoProvider.h>
#include <ZenopLib/Modules/AppUrlModule/ZNLAppUrlService.h>
#include <ZenopLib/Modules/BackendCommunicationModule/ZNLBackendRequestError.h>
#include <ZenopLib/Modules/CodeResolverModule/ZNLCodeResolverDefaultService.h>
#include <ZenopLib/Modules/CodeResolverModule/ZNLCodeResolverModuleError.h>
#include <ZenopLib/Modules/PaymentModule/ZNLPaymentService.h>

namespace zenop {
namespace {

using enum ZNLResolvedOperationType;

/// A resolution that names a kind of work without bringing it.
Error missingPayload() {
    // Type 1 has a code, so `make()` gives a value here: 501, without a parent error.
    return *ZNLCodeResolverModuleError::make(1);
}

std::optional<Error> failureOf(const Result<>& result) {
    return result.failure();
}

}  // namespace

ZNLOperationDispatcher::ZNLOperationDispatcher(std::shared_ptr<ZNLPaymentServiceInternal> paymentService,
                                               std::shared_ptr<ZNLUserOnFileService> userOnFileService)
    : paymentService_(std::move(paymentService)), userOnFileService_(std::move(userOnFileService)) {}

ZNLResolvedOperationType ZNLOperationDispatcher::operationTypeForCodeResolution(
    const ZNLCodeResolutionInfo& resolution) {
    // The identifier decides first, and the pairing flag counts only when it leads to no type:
    // `payment` with the flag set stays `payment`, while `wrongVersion` with it becomes
    // `automaticBeaconPairing`.
    switch (resolution.identifier) {
        case ZNLQrType::campaigning: return campaign;
        case ZNLQrType::openUrl: return openUrl;
        case ZNLQrType::payment: return payment;
        case ZNLQrType::paymentWithUofRegistration: return paymentWithUofRegistration;
        case ZNLQrType::uof: return uofRegistration;
        case ZNLQrType::wrongVersion: break;
    }
    return resolution.isAutomaticBeaconPairing ? automaticBeaconPairing : none;
}

ZNLOperationDispatcher::Dispatched ZNLOperationDispatcher::dispatchOperationForCodeResolution(
    const ZNLCodeResolutionInfo& resolution, ZNLStartingOrigin, bool isBnplEligible) {
    const ZNLResolvedOperationType type = operationTypeForCodeResolution(resolution);
    ZNLPaymentOptions options = ZNLPaymentOptions::make(isBnplEligible);
    switch (type) {
        case payment: {
            // Missing data gives `none`, since nothing was attempted, whereas a refusal by the
            // payment service comes back beside `payment`.
            if (!resolution.paymentInformation) return {none, missingPayload()};
            const auto info = std::make_shared<ZNLPaymentInfo>(*resolution.paymentInformation, AppBundle());
            return {type, failureOf(paymentService_->initiatePayment(info, options))};
        }
        case paymentWithUofRegistration: {
            // One response carries both halves: the payment started here and the registration
            // offer handed over once the payment was accepted.
            if (!resolution.combinedPaymentUof) return {none, missingPayload()};
            const auto info = std::make_shared<ZNLPaymentInfo>(*resolution.combinedPaymentUof, AppBundle());
            auto error = failureOf(paymentService_->initiatePayment(info, options));
            // A refused payment has no offer to keep; the pending one belongs to the payment that is running.
            if (!error) userOnFileService_->prepare(resolution.combinedPaymentUof->uofRegistration);
            return {type, std::move(error)};
        }
        case uofRegistration:
            if (!resolution.uofRegistration) return {none, missingPayload()};
            return {type, failureOf(userOnFileService_->initiateRegistration(*resolution.uofRegistration))};
        case automaticBeaconPairing:
            // Set before the options are moved into the call. No outcome is taken from the
            // pairing, so the error stays empty.
            options.isAutomaticBeaconPairing = true;
            paymentService_->pairBeaconWithOptions(std::move(options));
            return {type, std::nullopt};
        // Nothing is started for these; `processCodeResolution()` hands the campaign or the URL to
        // the caller.
        case none:
        case campaign:
        case openUrl: break;
    }
    return {type, std::nullopt};
}

ZNLOperationProcessor::ZNLOperationProcessor(std::shared_ptr<ZNLAppUrlService> urlService,
                                             std::shared_ptr<ZNLCodeResolverDefaultService> codeResolverService,
                                             std::shared_ptr<ZNLOperationDispatcher> dispatcher)
    : urlService_(std::move(urlService)),
      codeResolverService_(std::move(codeResolverService)),
      dispatcher_(std::move(dispatcher)) {}

void ZNLOperationProcessor::consumeUrl(const Url& url, const ZNLCodeResolutionOptions& options,
                                       ZNLOperationCompletion completion) {
    auto action = urlService_->actionForUrl(url);
    // A link that yields no action ends here, on the caller's thread, and the code resolver isn't
    // asked.
    if (!action) return completion(none, {}, action.error());
    resolveCode(std::move(action->extras.code), options, std::move(completion));
}

void ZNLOperationProcessor::resolveCode(std::string code, const ZNLCodeResolutionOptions& options,
                                        ZNLOperationCompletion completion) {
    // The weak pointer lets the processor go away while a resolution is pending. It is empty if no
    // `shared_ptr` owns the processor, and then a resolved code would end as cancelled. The
    // options are captured by value because the reference may not outlive this call.
    codeResolverService_->resolveCode(
        std::move(code), options,
        [weak = weak_from_this(), options, completion = std::move(completion)](
            std::optional<ZNLCodeResolutionInfo> resolution, std::optional<Error> error) {
            if (error || !resolution) return completion(none, {}, std::move(error));
            const auto self = weak.lock();
            if (!self) return completion(none, {}, ZNLBackendRequestErrorFactory::cancelledError());
            self->processCodeResolution(*resolution, options.originType, options.paymentOptions.isBnplEligible,
                                        completion);
        });
}

std::optional<std::string> ZNLOperationProcessor::isCodeIgnored(std::string_view code) const {
    return codeResolverService_->isCodeIgnored(code);
}

void ZNLOperationProcessor::processCodeResolution(const ZNLCodeResolutionInfo& resolution,
                                                  ZNLStartingOrigin startingOrigin, bool isBnplEligible,
                                                  const ZNLOperationCompletion& handler) {
    auto [type, error] = dispatcher_->dispatchOperationForCodeResolution(resolution, startingOrigin, isBnplEligible);
    ZNLResolvedPayload payload;
    // The payload follows from the type, not from the error: a refused registration still brings
    // its offer, while a payment leaves the variant at `monostate`.
    if (type == openUrl && resolution.url) payload = *resolution.url;
    if (type == campaign && resolution.campaigning) payload = *resolution.campaigning;
    if (type == uofRegistration && resolution.uofRegistration) payload = *resolution.uofRegistration;
    handler(type, std::move(payload), std::move(error));
}

}  // namespace zenop
