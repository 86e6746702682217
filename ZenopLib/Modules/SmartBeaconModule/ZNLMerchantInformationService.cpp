/*
 * Looks up the merchant behind a beacon at the backend and reduces the outcome to a usable
 * merchant or an error. A request built from the beacon's major, minor and service UUID goes out,
 * and the answer is routed to a success or a failure handler. An answer that cannot be decoded is
 * logged and wrapped first, then passed through as it is. The service keeps no state between
 * lookups.
 */
#include <ZenopLib/Modules/SmartBeaconModule/ZNLMerchantInformationService.h>

#include <Beaconry/Records/BLEBeaconEntry.h>
#include <ZenopLib/Commons/Logging/Log.h>
#include <ZenopLib/Modules/BackendCommunicationModule/ZNLBackendService.h>

namespace zenop {
// The backend service must not be null, as a lookup dereferences it directly.
ZNLMerchantInformationService::ZNLMerchantInformationService(std::shared_ptr<ZNLBackendService> backendService)
    : backendService_(std::move(backendService)) {}

// The closure holds the completion and not this object, and both handlers are static, so an answer
// can still be delivered after the service is gone. An empty completion is allowed; the outcome is
// then just logged or dropped.
void ZNLMerchantInformationService::getMerchantInfoForBeacon(const beaconry::BLEBeaconEntry& beacon, Seconds timeout,
                                                             Completion<ZNLMerchantInformationResponse> completion) {
    // A service UUID that is no UUID finds no merchant; the backend says so like for any unknown beacon.
    const Uuid profileUuid = Uuid::parse(beacon.serviceUUID()).value_or(Uuid());
    backendService_->send<ZNLMerchantInformationResponse>(
        ZNLFindMerchantInfoHTTPRequest(beacon.major(), beacon.minor(), profileUuid),
        [completion = std::move(completion)](Result<ZNLMerchantInformationResponse> result) {
            if (result) return getMerchantInfoDidSucceedWithResponse(*result, completion);
            // An answer that did not decode has been logged and wrapped already.
            if (isZNLErrorWithCode(result.error(), ZNLErrorCode::parsing)) {
                if (completion) completion(Failure(result.error()));
                return;
            }
            getMerchantInfoDidFailWithError(result.error(), completion);
        },
        {.timeout = timeout, .decodingError = [](const Error& error) {
             ZNL_LOG(error, smartBeacon, "An error occurred while parsing a MerchantInformationResponse object: {}",
                     error.description());
             return znlErrorWithCode(ZNLErrorCode::parsing, {}, error);
         }});
}

void ZNLMerchantInformationService::getMerchantInfoDidSucceedWithResponse(
    const ZNLMerchantInformationResponse& response, const Completion<ZNLMerchantInformationResponse>& completion) {
    // Decoding tolerates a missing merchantUuid, so it is checked here: such an answer becomes a
    // technical error and not a merchant without identity.
    if (!response.merchantUuid) {
        ZNL_LOG(error, smartBeacon, "The field `merchantUuid` is empty.");
        if (completion) {
            completion(Failure(znlErrorWithCode(
                ZNLErrorCode::technical,
                {{std::string(Error::localizedFailureReasonKey), "Missing value for field merchantUuid"}})));
        }
        return;
    }
    // The loyalty programmes are not the beacon's to tell.
    ZNLMerchantInformationResponse merchant{.branchName = response.branchName,
                                            .logoUuid = response.logoUuid,
                                            .merchantLoyalties = std::vector<ZNLMerchantLoyaltyResponse>{},
                                            .merchantName = response.merchantName,
                                            .merchantUuid = response.merchantUuid};
    if (completion) completion(std::move(merchant));
}

void ZNLMerchantInformationService::getMerchantInfoDidFailWithError(
    const Error& error, const Completion<ZNLMerchantInformationResponse>& completion) {
    ZNL_LOG(warning, smartBeacon, "An error occurred while retrieving merchant info: {}", error.description());
    if (completion) completion(Failure(error));
}

}  // namespace zenop
