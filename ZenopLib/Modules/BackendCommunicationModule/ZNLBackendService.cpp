#include <ZenopLib/Modules/BackendCommunicationModule/ZNLBackendService.h>

namespace zenop {
namespace {

/// One queue for every transport, so that the calls that one thread makes are sent in the order it made them.
const Queue& callbackExecutionQueue() {
    static const auto& queue = *new Queue(Queue::serial("ch.zenop.library.callbackExecution"));
    return queue;
}

}  // namespace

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

void ZNLBackendService::runInBackground(std::move_only_function<void(ZNLBackendService&)> work) {
    callbackExecutionQueue().post([self = shared_from_this(), work = std::move(work)]() mutable {
        work(*self);
        // The outcome may have come already, and with it the last other owner; let the transport go where the services
        // live.
        Queue::main().post([self = std::move(self)] {});
    });
}

}  // namespace zenop
