#include <ZenopLib/Modules/UserOnFileModule/ZNLUserOnFileDefaultService.h>

#include <mutex>

#include <ZenopLib/Commons/Errors/ZNLException.h>

namespace zenop {

ZNLUserOnFileDefaultService::ZNLUserOnFileDefaultService(
    std::shared_ptr<ZNLUserOnFileRemoteService> service, std::shared_ptr<BlockingOperationQueue> blockingOperationQueue,
    std::shared_ptr<ZNLUserOnFileConnectionFunction> connectionFunction,
    std::shared_ptr<ZNLUserOnFileRegistrationFunction> registrationFunction)
    : service_(std::move(service)),
      blockingOperationQueue_(std::move(blockingOperationQueue)),
      connectionFunction_(std::move(connectionFunction)),
      registrationFunction_(std::move(registrationFunction)) {}

Result<> ZNLUserOnFileDefaultService::initiateRegistration(ZNLUofRegistrationResponse offer) {
    const auto operation = std::make_shared<ZNLUserOnFileRegistrationOperation>(std::move(offer));
    const std::lock_guard lock(*blockingOperationQueue_);
    auto added = blockingOperationQueue_->addIfIdle(operation);
    if (added) setRegistrationOperation(operation);
    return added;
}

void ZNLUserOnFileDefaultService::confirmRegistration(
    const ZNLSigner& signer, const std::optional<ZNLSecurityCoreCSRConfiguration>& overloadedCSRConfiguration,
    ZNLCertificateUploadedHandler certificateUploadedHandler, Completion<ZNLUofConnectionResponse> completion) {
    // The completion ends this very operation: by then the service's may be a newer one.
    const auto operation = ongoingRegistration("There is no ongoing registration to confirm.");
    if (!operation->beginConfirmation()) {
        // A second one would take the first one's observation over; the first would then time out and cancel the
        // registration that the second had reported as made.
        Queue::main().post(
            [completion = std::move(completion), error = blockingOperationQueue_->blockingOperationInProgressError()] {
                if (completion) completion(Failure(error));
            });
        return;
    }
    auto completed = [operation, completion = std::move(completion)](Result<ZNLUofConnectionResponse> connection) {
        operation->confirmRegistration();
        if (completion) completion(std::move(connection));
    };
    registrationFunction_->confirmRegistration(operation->registration(), signer, overloadedCSRConfiguration,
                                               std::move(certificateUploadedHandler), std::move(completed));
}

void ZNLUserOnFileDefaultService::cancelRegistration(Completion<ZNLUofRegistrationResponse> completion) {
    const auto operation = ongoingRegistration("There is no ongoing registration to cancel.");
    auto completed = [operation, completion = std::move(completion)](Result<ZNLUofRegistrationResponse> offer) {
        operation->cancel();
        if (completion) completion(std::move(offer));
    };
    registrationFunction_->cancelRegistration(operation->registration(), std::move(completed));
}

std::shared_ptr<ZNLUserOnFileRegistrationOperation> ZNLUserOnFileDefaultService::ongoingRegistration(
    std::string_view reasonIfNone) const {
    auto operation = registrationOperation();
    if (!operation || operation->isFinished()) raiseInternalInconsistency(reasonIfNone);
    return operation;
}

void ZNLUserOnFileDefaultService::prepare(ZNLUofRegistrationResponse combineRegistration) {
    setCurrentCombineRegistration(std::move(combineRegistration));
}

Result<ZNLUofRegistrationRequest> ZNLUserOnFileDefaultService::createRegistrationRequest(
    const ZNLSigner& signer, const std::optional<ZNLSecurityCoreCSRConfiguration>& overloadedCSRConfiguration) {
    const auto offer = currentCombineRegistration();
    if (!offer) raiseInternalInconsistency("There is no ongoing registration.");
    return ZNLUserOnFileRegistrationFunction::createRegistrationRequestWithUofRegistration(*offer, signer,
                                                                                           overloadedCSRConfiguration);
}

void ZNLUserOnFileDefaultService::observeRegistration(Uuid uofConnectionUuid, Queue queue, Completion<> completion) {
    registrationFunction_->observeRegistrationWithUofConnectionUuid(uofConnectionUuid, std::move(queue),
                                                                    std::move(completion));
}

void ZNLUserOnFileDefaultService::cancelPendingRegistration() {
    setCurrentCombineRegistration(std::nullopt);
}

void ZNLUserOnFileDefaultService::connections(OnSuccess<std::vector<ZNLUofConnectionResponse>> onSuccess,
                                              OnFailure onFailure) {
    auto found = [onSuccess = std::move(onSuccess)](ZNLUofConnectionResponse::Connections connections) {
        if (onSuccess) onSuccess(std::move(connections).value_or(std::vector<ZNLUofConnectionResponse>()));
    };
    connectionFunction_->connectionsOnSuccess(std::move(found), std::move(onFailure));
}

void ZNLUserOnFileDefaultService::updateConnection(Uuid connectionUuid,
                                                   std::optional<std::string> preferredFinancialAccountId,
                                                   OnSuccess<> onSuccess, OnFailure onFailure) {
    service_->updateConnection(connectionUuid, std::move(preferredFinancialAccountId), std::move(onSuccess),
                               std::move(onFailure));
}

void ZNLUserOnFileDefaultService::revokeConnection(std::optional<ZNLUofConnectionResponse> connection,
                                                   OnSuccess<std::optional<ZNLUofConnectionResponse>> onSuccess,
                                                   OnFailure onFailure) {
    connectionFunction_->revokeConnection(std::move(connection), std::move(onSuccess), std::move(onFailure));
}

}  // namespace zenop
