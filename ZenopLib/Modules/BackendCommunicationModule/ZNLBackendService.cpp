#include <ZenopLib/Modules/BackendCommunicationModule/ZNLBackendService.h>

namespace zenop {

void ZNLBackendService::executeIgnoringResponse(BackendCall call, ErrorMapper errorMapper, Completion<> completion) {
    execute<void>(std::move(call), std::move(errorMapper), std::move(completion));
}

void ZNLBackendService::sendForAnswer(const BackendCall& call, Seconds timeout, std::function<void(Answer)> handle) {
    if (timeout > Seconds()) call.request->setOptionalTimeout(timeout);
    executeRequest(call.request, [handle = std::move(handle)](const auto& response, const auto& error) {
        if (error) return handle(Failure(*error));
        handle(response ? response : std::make_shared<const ZNLBackendResponse>());
    });
}

void ZNLBackendService::executeForAnswer(const BackendCall& call, std::function<void(Answer)> handle) {
    executeRequest(call.request, [handle = std::move(handle)](const auto& response, const auto& error) {
        if (error) return handle(Failure(*error));
        if (response) return handle(response);
        handle(Failure(znlErrorWithCode<PlainError>(
            ZNLErrorCode::technical, {{std::string(Error::localizedDescriptionKey),
                                       "Invalid network response received (no data or error were returned)."}})));
    });
}

}  // namespace zenop
