#include <ZenopLib/Modules/UserOnFileModule/ZNLUserOnFileWebService.h>

#include <ZenopLib/Modules/BackendCommunicationModule/ZNLBackendService.h>
#include <ZenopLib/Modules/UserOnFileModule/ZNLUserOnFileErrorCode.h>
#include <ZenopLib/Modules/UserOnFileModule/ZNLUserOnFileRequests.h>

namespace zenop {
namespace {

using enum ZNLUserOnFileErrorCode;

SendOptions moduleErrors(ErrorMapper transportError = nullptr) {
    return {.transportError = std::move(transportError), .decodingError = wrappedIn(unreadableAnswer)};
}

}  // namespace

ZNLUserOnFileWebService::ZNLUserOnFileWebService(std::shared_ptr<ZNLBackendService> backendService)
    : backendService_(std::move(backendService)) {}

void ZNLUserOnFileWebService::registerUsingData(ZNLUofRegistrationRequest data,
                                                OnSuccess<ZNLUofConnectionResponse> onSuccess, OnFailure onFailure) {
    backendService_->send<ZNLUofConnectionResponse>(ZNLCreateUofRegistrationHTTPRequest(std::move(data)),
                                                    std::move(onSuccess), std::move(onFailure),
                                                    moduleErrors(wrappedIn(uploadFailed)));
}

void ZNLUserOnFileWebService::cancelRegistration(Uuid orderUuid,
                                                 OnSuccess<ZNLCancelUofRegistrationStatusResponse> onSuccess,
                                                 OnFailure onFailure) {
    backendService_->send<ZNLCancelUofRegistrationStatusResponse>(ZNLCancelUofRegistrationHTTPRequest(orderUuid),
                                                                  std::move(onSuccess), std::move(onFailure),
                                                                  moduleErrors(wrappedIn(cancellationFailed)));
}

void ZNLUserOnFileWebService::cancelConnection(Uuid connectionUuid, OnSuccess<ZNLUofConnectionStatusResponse> onSuccess,
                                               OnFailure onFailure) {
    backendService_->send<ZNLUofConnectionStatusResponse>(ZNLCancelUofConnectionHTTPRequest(connectionUuid),
                                                          std::move(onSuccess), std::move(onFailure), moduleErrors());
}

void ZNLUserOnFileWebService::connections(OnSuccess<ZNLUofConnectionSearchResponse> onSuccess, OnFailure onFailure) {
    backendService_->send<ZNLUofConnectionSearchResponse>(ZNLFindUofConnectionsHTTPRequest(), std::move(onSuccess),
                                                          std::move(onFailure), moduleErrors());
}

void ZNLUserOnFileWebService::updateConnection(Uuid connectionUuid,
                                               std::optional<std::string> preferredFinancialAccountId,
                                               OnSuccess<> onSuccess, OnFailure onFailure) {
    backendService_->send(ZNLUpdateUofConnectionsHTTPRequest({std::move(preferredFinancialAccountId)}, connectionUuid),
                          std::move(onSuccess), std::move(onFailure));
}

}  // namespace zenop
