#include <ZenopLib/Modules/BnplModule/ZNLBnplService.h>

#include <Platform/Core/Queues/Queue.h>
#include <ZenopLib/Modules/BackendCommunicationModule/ZNLBackendService.h>

namespace zenop {
namespace {

/// Hands the outcome to the caller on the executor of asynchronous tasks, where the request's own work ends, and not on
/// the main queue.
template <class T>
Completion<T> offTheMainQueue(Completion<T> completion) {
    return [completion = std::move(completion)](Result<T> result) mutable {
        Queue::tasks().post([completion = std::move(completion), result = std::move(result)]() mutable {
            if (completion) completion(std::move(result));
        });
    };
}

}  // namespace

ZNLBnplDefaultService::ZNLBnplDefaultService(std::shared_ptr<ZNLBackendService> service)
    : service_(std::move(service)) {}

void ZNLBnplDefaultService::bnplPreferences(Completion<ZNLGetBnplPreferencesResponse> completion) {
    service_->execute<ZNLGetBnplPreferencesResponse>(ZNLGetBnplPreferencesHTTPRequest(), ErrorMapper(),
                                                     offTheMainQueue(std::move(completion)));
}

void ZNLBnplDefaultService::update(ZNLBnplPreferences bnplPreferences, Completion<> completion) {
    service_->executeIgnoringResponse(ZNLUpdateBnplPreferencesHTTPRequest({.bnplPreferences = bnplPreferences}),
                                      ErrorMapper(), offTheMainQueue(std::move(completion)));
}

}  // namespace zenop
