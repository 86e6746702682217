/*
 * Builds the request that resolves a code and sorts its outcome into the completion.
 * `resolveCode()` signs a payment confirmation first when the options are pre-confirmed, then
 * sends the body through the backend service. A response is turned into a `ZNLCodeResolutionInfo`;
 * failures go through the transformer, unless they are module errors already. The handlers are
 * static and work on their arguments alone.
 */
#include <ZenopLib/Modules/CodeResolverModule/ZNLCodeResolverWebService.h>

#include <Platform/Core/Queues/Queue.h>
#include <ZenopLib/Commons/Errors/ZNLBackendError.h>
#include <ZenopLib/Modules/BackendCommunicationModule/ZNLBackendService.h>
#include <ZenopLib/Modules/CodeResolverModule/ZNLCodeResolverModuleError.h>
#include <ZenopLib/Modules/PaymentModule/ZNLPaymentConfirmationSigner.h>

namespace zenop {
namespace {

constexpr Seconds resolutionTimeout{30};

}  // namespace

ZNLCodeResolverWebService::ZNLCodeResolverWebService(std::shared_ptr<ZNLBackendService> backendService)
    : backendService_(std::move(backendService)) {}

void ZNLCodeResolverWebService::resolveCode(std::string code, const ZNLCodeResolutionOptions& options,
                                            ZNLCodeResolutionCompletion completion) {
    const ZNLPaymentOptions& paymentOptions = options.paymentOptions;
    std::optional<ZNLPaymentConfirmation> preConfirmation;
    // The limit and the signer are dereferenced in this branch, so `isPreConfirmed()` must be true
    // only when both are set.
    if (paymentOptions.isPreConfirmed()) {
        auto confirmation = ZNLPaymentConfirmationSigner::signedPaymentConfirmation(
            *paymentOptions.automaticPaymentConfirmationLimit, Uuid::random(), paymentOptions.financialAccountId,
            *paymentOptions.signer);
        if (!confirmation) {
            // Like every answer, the refusal comes on the main queue, whatever thread asked.
            Queue::main().post([completion = std::move(completion), error = confirmation.error()] {
                completion(std::nullopt, error);
            });
            return;
        }
        preConfirmation = std::move(*confirmation);
    }
    // `preConfirmation` is empty here unless the branch above signed one.
    ZNLQrCodeProcessingRequest body{.bnplEligible = paymentOptions.isBnplEligible,
                                    .qrCode = std::move(code),
                                    .requireUserConfirmation = options.requireUserConfirmation,
                                    .startingOrigin = options.originType,
                                    .preConfirmation = std::move(preConfirmation)};
    // The callback captures the completion but not `this`, so handling an answer doesn't need the
    // service to be alive still. An error passed to `decodingError` becomes code 501 with itself
    // as the parent; type 1 has a code, so the dereference there finds a value.
    backendService_->send<ZNLQrCodeProcessingResponse>(
        ZNLQrCodeScanHTTPRequest(std::move(body)),
        [completion = std::move(completion)](Result<ZNLQrCodeProcessingResponse> result) {
            if (result) return requestCodeResolutionDidSucceedWithResponse(*result, completion);
            const Error& error = result.error();
            // Must come before the failure path: the transformer takes just the transport's errors
            // and would log this one as an object it can't transform.
            if (error.is<ZNLCodeResolverModuleError>()) return completion(std::nullopt, error);
            if (isZNLErrorWithCode(error, ZNLBackendErrorCode::authentication)) {
                return requestCodeResolutionDidRequireAuthorizationWithError(error, completion);
            }
            requestCodeResolutionDidFailWithError(error, completion);
        },
        {.timeout = resolutionTimeout,
         .decodingError = [](const Error& error) { return *ZNLCodeResolverModuleError::make(1, error); }});
}

void ZNLCodeResolverWebService::requestCodeResolutionDidSucceedWithResponse(
    const ZNLQrCodeProcessingResponse& response, const ZNLCodeResolutionCompletion& completion) {
    // The pairing flag is false for a code sent to the backend, so `wrongVersion` ends as type
    // `none` in the dispatcher.
    completion(ZNLCodeResolutionInfo{.isAutomaticBeaconPairing = false,
                                     .identifier = response.identifier,
                                     .campaigning = response.campaigning,
                                     .paymentInformation = response.initiatePayment,
                                     .uofRegistration = response.uofRegistration,
                                     .combinedPaymentUof = response.combinedPaymentUof,
                                     .url = response.url},
               std::nullopt);
}

void ZNLCodeResolverWebService::requestCodeResolutionDidFailWithError(const Error& error,
                                                                      const ZNLCodeResolutionCompletion& completion) {
    // `value_or` keeps the received error where the transformer gives nothing, as for one that
    // isn't the transport's, so the completion gets an error in either case.
    completion(std::nullopt,
               ZNLBackendRequestErrorIntoCodeResolverModuleErrorTransformer::transformedValue(error).value_or(error));
}

void ZNLCodeResolverWebService::requestCodeResolutionDidRequireAuthorizationWithError(
    const Error& error, const ZNLCodeResolutionCompletion& completion) {
    // Ends like the other backend failures: no retry is made here, and the caller gets the
    // transformed error.
    requestCodeResolutionDidFailWithError(error, completion);
}

}  // namespace zenop
