#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include <Platform/Core/Utilities/Locked.h>
#include <ZenopLib/Modules/UserOnFileModule/ZNLUserOnFileConnectionFunction.h>
#include <ZenopLib/Modules/UserOnFileModule/ZNLUserOnFileRegistrationFunction.h>
#include <ZenopLib/Modules/UserOnFileModule/ZNLUserOnFileRegistrationOperation.h>
#include <ZenopLib/Modules/UserOnFileModule/ZNLUserOnFileService.h>
#include <ZenopLib/Modules/UserOnFileModule/ZNLUserOnFileWebService.h>

namespace zenop {

/// Knows which registrations are under way, and leaves the work to the two functions. Any thread.
class ZNLUserOnFileDefaultService : public ZNLUserOnFileService {
public:
    /// Both functions work on `service`.
    ZNLUserOnFileDefaultService(std::shared_ptr<ZNLUserOnFileRemoteService> service,
                                std::shared_ptr<BlockingOperationQueue> blockingOperationQueue,
                                std::shared_ptr<ZNLUserOnFileConnectionFunction> connectionFunction,
                                std::shared_ptr<ZNLUserOnFileRegistrationFunction> registrationFunction);

    Result<> initiateRegistration(ZNLUofRegistrationResponse offer) override;
    void confirmRegistration(const ZNLSigner& signer,
                             const std::optional<ZNLSecurityCoreCSRConfiguration>& overloadedCSRConfiguration,
                             ZNLCertificateUploadedHandler certificateUploadedHandler,
                             Completion<ZNLUofConnectionResponse> completion) override;
    void cancelRegistration(Completion<ZNLUofRegistrationResponse> completion) override;

    void prepare(ZNLUofRegistrationResponse combineRegistration) override;
    Result<ZNLUofRegistrationRequest> createRegistrationRequest(
        const ZNLSigner& signer,
        const std::optional<ZNLSecurityCoreCSRConfiguration>& overloadedCSRConfiguration) override;
    void observeRegistration(Uuid uofConnectionUuid, Queue queue, Completion<> completion) override;
    void cancelPendingRegistration() override;

    void connections(OnSuccess<std::vector<ZNLUofConnectionResponse>> onSuccess, OnFailure onFailure) override;
    void updateConnection(Uuid connectionUuid, std::optional<std::string> preferredFinancialAccountId,
                          OnSuccess<> onSuccess, OnFailure onFailure) override;
    void revokeConnection(std::optional<ZNLUofConnectionResponse> connection,
                          OnSuccess<std::optional<ZNLUofConnectionResponse>> onSuccess, OnFailure onFailure) override;

    std::shared_ptr<ZNLUserOnFileRemoteService> service() const { return service_; }
    std::shared_ptr<BlockingOperationQueue> blockingOperationQueue() const { return blockingOperationQueue_; }
    std::shared_ptr<ZNLUserOnFileConnectionFunction> connectionFunction() const { return connectionFunction_; }
    std::shared_ptr<ZNLUserOnFileRegistrationFunction> registrationFunction() const { return registrationFunction_; }

    /// The last standalone registration, which may be over; null before the first.
    std::shared_ptr<ZNLUserOnFileRegistrationOperation> registrationOperation() const {
        return registrationOperation_.get();
    }
    /// Only records the operation: it neither adds it to the blocking queue nor ends the one it replaces.
    void setRegistrationOperation(std::shared_ptr<ZNLUserOnFileRegistrationOperation> operation) {
        registrationOperation_.set(std::move(operation));
    }

    virtual std::optional<ZNLUofRegistrationResponse> currentCombineRegistration() const {
        return currentCombineRegistration_.get();
    }
    virtual void setCurrentCombineRegistration(std::optional<ZNLUofRegistrationResponse> combineRegistration) {
        currentCombineRegistration_.set(std::move(combineRegistration));
    }

private:
    /// Throws with `reasonIfNone` unless a standalone registration is under way.
    std::shared_ptr<ZNLUserOnFileRegistrationOperation> ongoingRegistration(std::string_view reasonIfNone) const;

    const std::shared_ptr<ZNLUserOnFileRemoteService> service_;
    const std::shared_ptr<BlockingOperationQueue> blockingOperationQueue_;
    const std::shared_ptr<ZNLUserOnFileConnectionFunction> connectionFunction_;
    const std::shared_ptr<ZNLUserOnFileRegistrationFunction> registrationFunction_;
    Locked<std::shared_ptr<ZNLUserOnFileRegistrationOperation>> registrationOperation_;
    Locked<std::optional<ZNLUofRegistrationResponse>> currentCombineRegistration_;
};

}  // namespace zenop
