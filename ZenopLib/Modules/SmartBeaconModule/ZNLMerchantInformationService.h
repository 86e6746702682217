#pragma once

#include <memory>

#include <ZenopLib/Commons/Prelude.h>
#include <ZenopLib/Models/Payment/ZNLMerchantInformation.h>

namespace beaconry {
class BLEBeaconEntry;
}

namespace zenop {

class ZNLBackendService;

/// Asks the backend which merchant stands behind a beacon. Main queue.
class ZNLMerchantInformationService {
public:
    explicit ZNLMerchantInformationService(std::shared_ptr<ZNLBackendService> backendService);

    /// Completes on the main queue: with a merchant that has a UUID, or with the transport's error unchanged, code 5
    /// for an answer that does not decode and 3 for one without merchant. A time-out of 0 leaves the transport's own.
    void getMerchantInfoForBeacon(const beaconry::BLEBeaconEntry& beacon, Seconds timeout,
                                  Completion<ZNLMerchantInformationResponse> completion);

    const std::shared_ptr<ZNLBackendService>& backendService() const { return backendService_; }

private:
    static void getMerchantInfoDidSucceedWithResponse(const ZNLMerchantInformationResponse& response,
                                                      const Completion<ZNLMerchantInformationResponse>& completion);
    static void getMerchantInfoDidFailWithError(const Error& error,
                                                const Completion<ZNLMerchantInformationResponse>& completion);

    const std::shared_ptr<ZNLBackendService> backendService_;
};

}  // namespace zenop
