/*
 * Checks the arguments of each loyalty operation, sends the matching request and turns the answer
 * into programmes, subscriptions or an error. The two list calls let the backend service decode
 * the answer. Subscribing, unsubscribing and status changes go through execute, which yields the
 * raw response; all but unsubscribing then decode it in one shared handler. Each operation checks
 * its completion first, then its arguments, and only then contacts the backend. The callbacks hold
 * the completion and no reference to the service object.
 */
#include <Platform/Core/Text/DateFormatter.h>
#include <ZenopLib/Modules/BackendCommunicationModule/ZNLBackendService.h>
#include <ZenopLib/Modules/LoyaltyModule/ZNLLoyaltyService.h>

namespace zenop {
namespace {

using Response = Result<std::shared_ptr<const ZNLBackendResponse>>;

// Throws instead of answering, since without a completion there is nobody to give an error to. It
// must run before the completion is moved into a callback, because it tests the caller's object.
template <class Handler>
void requireCompletion(const Handler& completion) {
    if (!completion) {
        throw ZNLLoyaltyModuleException(ZNLLoyaltyModuleExceptionInvalidArgumentName,
                                        ZNLLoyaltyModuleExceptionInvalidArgumentCompletionHandlerReason);
    }
}

/// The error 600, which carries its description and nothing else.
Error missingArgument() {
    return Error(ZNLErrorDomain, 600,
                 Dictionary{{std::string(Error::localizedDescriptionKey),
                             Value(ZNLLoyaltyModuleExceptionInvalidArgumentMessage)}});
}

/// Whether a date formatter for "MM/yy" in the device's locale reads the text; the text itself is sent as it stands.
bool isValidThruText(std::string_view text) {
    return DateFormatter{.pattern = "MM/yy"}.parse(text).has_value();
}

// Used by the two list calls alone. It gives code 5 in the module's own error class, with a fixed
// failure reason and the decoder's error attached; the shared subscription handler builds its own
// code 5 without that reason.
Error listDecodingError(const Error& error) {
    return znlErrorWithCode<ZNLLoyaltyModuleError>(
        5,
        Dictionary{{std::string(Error::localizedFailureReasonKey),
                    Value("Parsing the json response failed in LoyaltyModule")}},
        error);
}

// Folds the backend's pair of response and error into one Result. An error wins even if a response
// comes with it. When both are absent, a default response stands in, so a successful Result never
// holds a null pointer and the handlers may dereference it unchecked.
void execute(ZNLBackendService& backend, BackendCall call, std::function<void(Response)> handle) {
    backend.executeRequest(call.request,
                           [handle = std::move(handle)](const std::shared_ptr<const ZNLBackendResponse>& response,
                                                        const std::optional<Error>& error) {
                               if (error) return handle(Failure(*error));
                               handle(response ? response : std::make_shared<const ZNLBackendResponse>());
                           });
}

}  // namespace

ZNLLoyaltyDefaultService::ZNLLoyaltyDefaultService(std::shared_ptr<ZNLBackendService> backendService)
    : backendService_(std::move(backendService)) {}

void ZNLLoyaltyDefaultService::getProgramsWithCompletionHandler(
    Completion<std::optional<std::vector<ZNLMerchantLoyaltyResponse>>> completion) {
    requireCompletion(completion);
    backendService_->send<ZNLLoyaltyInformationListResponse>(
        ZNLFindLoyaltiesHTTPRequest(),
        [completion = std::move(completion)](Result<ZNLLoyaltyInformationListResponse> list) {
            if (!list) return completion(Failure(list.error()));
            // The optional is passed on as it is, so a missing list stays distinct from an empty
            // one; the subscription call below merges the two.
            completion(std::move(list->merchantLoyalties));
        },
        {.decodingError = listDecodingError});
}

void ZNLLoyaltyDefaultService::getSubscriptionsWithCompletionHandler(
    Completion<std::vector<ZNLLoyaltySubscription>> completion) {
    requireCompletion(completion);
    backendService_->send<ZNLLoyaltyInformationListResponse>(
        ZNLFindLoyaltySubscriptionsHTTPRequest(),
        [completion = std::move(completion)](Result<ZNLLoyaltyInformationListResponse> list) {
            if (!list) return completion(Failure(list.error()));
            std::vector<ZNLLoyaltySubscription> subscriptions;
            // A missing list becomes an empty vector, so the loop does not run and the answer is a
            // successful empty result. Otherwise the order is kept: three programmes give three
            // subscriptions in the same sequence.
            for (const auto& program : list->merchantLoyalties.value_or(std::vector<ZNLMerchantLoyaltyResponse>())) {
                subscriptions.push_back(ZNLLoyaltySubscriptionTransformer::transformedValue(program));
            }
            completion(std::move(subscriptions));
        },
        {.decodingError = listDecodingError});
}

void ZNLLoyaltyDefaultService::subscribeToProgramWithProgramUuid(std::optional<Uuid> programUuid,
                                                                 std::optional<std::string> programNumber,
                                                                 std::optional<std::string> passcode,
                                                                 std::optional<std::string> validThru,
                                                                 Completion<ZNLLoyaltySubscription> completion) {
    requireCompletion(completion);
    // The text is checked only if it is present, so leaving it out is allowed. An unreadable text
    // gives the same error 600 as a missing programme identifier, and in both cases nothing is
    // sent.
    if (!programUuid || (validThru && !isValidThruText(*validThru))) return completion(Failure(missingArgument()));
    ZNLLoyaltyRequest body{.status = ZNLLoyaltySubscriptionStatus::active,
                           .passcode = std::move(passcode),
                           .programNumber = std::move(programNumber),
                           .validThru = std::move(validThru)};
    // The handler is static, so the callback needs only the completion and stays valid even if
    // this service object is destroyed before the answer arrives.
    execute(*backendService_, ZNLSaveLoyaltySubscriptionHTTPRequest(std::move(body), *programUuid),
            [completion = std::move(completion)](Response response) {
                handleLoyaltySubscriptionWithResponse(response, completion);
            });
}

void ZNLLoyaltyDefaultService::unsubscribeFromProgramWithProgramUuid(std::optional<Uuid> programUuid,
                                                                     std::optional<std::string> programNumber,
                                                                     Completion<> completion) {
    requireCompletion(completion);
    if (!programUuid || !programNumber) return completion(Failure(missingArgument()));
    execute(*backendService_, ZNLDeleteLoyaltySubscriptionHTTPRequest(*programUuid),
            [completion = std::move(completion)](Response response) {
                if (!response) {
                    const Error& error = response.error();
                    // Keeps the domain and code but leaves the details empty, and attaches the
                    // original error. A caller who needs the details must look in the attached
                    // error, unlike in the other operations, which pass a backend error on
                    // directly.
                    return completion(Failure(Error(error.domain(), error.code(), {}, error)));
                }
                // Any outcome without an error counts as success; the response body is not looked
                // at.
                completion({});
            });
}

void ZNLLoyaltyDefaultService::activateSubscriptionWithProgramUuid(std::optional<Uuid> programUuid,
                                                                   Completion<ZNLLoyaltySubscription> completion) {
    // No check is needed here: the shared update tests the completion before the identifier, so a
    // null completion still throws and a missing identifier still gives 600.
    updateSubscriptionWithProgramUuid(programUuid, ZNLLoyaltySubscriptionStatus::active, std::move(completion));
}

void ZNLLoyaltyDefaultService::deactivateSubscriptionWithProgramUuid(std::optional<Uuid> programUuid,
                                                                     Completion<ZNLLoyaltySubscription> completion) {
    updateSubscriptionWithProgramUuid(programUuid, ZNLLoyaltySubscriptionStatus::inactive, std::move(completion));
}

void ZNLLoyaltyDefaultService::updateSubscriptionWithProgramUuid(std::optional<Uuid> programUuid,
                                                                 ZNLLoyaltySubscriptionStatus status,
                                                                 Completion<ZNLLoyaltySubscription> completion) {
    requireCompletion(completion);
    if (!programUuid) return completion(Failure(missingArgument()));
    execute(*backendService_, ZNLUpdateLoyaltySubscriptionHTTPRequest({.status = status}, *programUuid),
            [completion = std::move(completion)](Response response) {
                handleLoyaltySubscriptionWithResponse(response, completion);
            });
}

// A transport error ends the call before the response is touched, since a failed Result has
// nothing to dereference. A body that cannot be decoded becomes code 5 in ZNLErrorDomain with the
// decoder's error attached. The default response that execute supplies is decoded like any other.
void ZNLLoyaltyDefaultService::handleLoyaltySubscriptionWithResponse(
    const Response& response, const Completion<ZNLLoyaltySubscription>& completion) {
    if (!response) return completion(Failure(processBackendError(response.error())));
    auto program = fromData<ZNLMerchantLoyaltyResponse>((*response)->getRawData());
    if (!program) return completion(Failure(Error(ZNLErrorDomain, 5, {}, program.error())));
    completion(ZNLLoyaltySubscriptionTransformer::transformedValue(*program));
}

}  // namespace zenop
