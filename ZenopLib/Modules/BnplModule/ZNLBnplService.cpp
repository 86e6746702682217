#include <ZenopLib/Modules/BnplModule/ZNLBnplService.h>

#include <ZenopLib/Modules/BackendCommunicationModule/ZNLBackendService.h>

namespace zenop {

ZNLBnplDefaultService::ZNLBnplDefaultService(std::shared_ptr<ZNLBackendService> service)
    : service_(std::move(service)) {}

void ZNLBnplDefaultService::bnplPreferences(Completion<ZNLGetBnplPreferencesResponse> completion) {
    service_->execute<ZNLGetBnplPreferencesResponse>(ZNLGetBnplPreferencesHTTPRequest(), ErrorMapper(),
                                                     std::move(completion));
}

void ZNLBnplDefaultService::update(ZNLBnplPreferences bnplPreferences, Completion<> completion) {
    service_->executeIgnoringResponse(ZNLUpdateBnplPreferencesHTTPRequest({.bnplPreferences = bnplPreferences}),
                                      ErrorMapper(), std::move(completion));
}

}  // namespace zenop
