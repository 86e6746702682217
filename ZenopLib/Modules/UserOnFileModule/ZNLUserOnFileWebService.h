#pragma once

#include <memory>

#include <ZenopLib/Models/UserOnFile/ZNLUofRegistration.h>
#include <ZenopLib/Wallet/Networking/Callbacks.h>

namespace zenop {

class ZNLBackendService;

/// The module's backend calls, one operation each. Any thread; it answers on the main queue.
///
/// An answer that cannot be decoded is `unreadableAnswer`. The transport's errors come as they are, except where an
/// operation names the code that wraps them.
class ZNLUserOnFileRemoteService {
public:
    virtual ~ZNLUserOnFileRemoteService() = default;

    /// Fails with `uploadFailed`.
    virtual void registerUsingData(ZNLUofRegistrationRequest data, OnSuccess<ZNLUofConnectionResponse> onSuccess,
                                   OnFailure onFailure) = 0;

    /// Fails with `cancellationFailed`.
    virtual void cancelRegistration(Uuid orderUuid, OnSuccess<ZNLCancelUofRegistrationStatusResponse> onSuccess,
                                    OnFailure onFailure) = 0;

    virtual void cancelConnection(Uuid connectionUuid, OnSuccess<ZNLUofConnectionStatusResponse> onSuccess,
                                  OnFailure onFailure) = 0;
    virtual void connections(OnSuccess<ZNLUofConnectionSearchResponse> onSuccess, OnFailure onFailure) = 0;

    /// The answer's body is not read.
    virtual void updateConnection(Uuid connectionUuid, std::optional<std::string> preferredFinancialAccountId,
                                  OnSuccess<> onSuccess, OnFailure onFailure) = 0;
};

class ZNLUserOnFileWebService : public ZNLUserOnFileRemoteService {
public:
    explicit ZNLUserOnFileWebService(std::shared_ptr<ZNLBackendService> backendService);

    void registerUsingData(ZNLUofRegistrationRequest data, OnSuccess<ZNLUofConnectionResponse> onSuccess,
                           OnFailure onFailure) override;
    void cancelRegistration(Uuid orderUuid, OnSuccess<ZNLCancelUofRegistrationStatusResponse> onSuccess,
                            OnFailure onFailure) override;
    void cancelConnection(Uuid connectionUuid, OnSuccess<ZNLUofConnectionStatusResponse> onSuccess,
                          OnFailure onFailure) override;
    void connections(OnSuccess<ZNLUofConnectionSearchResponse> onSuccess, OnFailure onFailure) override;
    void updateConnection(Uuid connectionUuid, std::optional<std::string> preferredFinancialAccountId,
                          OnSuccess<> onSuccess, OnFailure onFailure) override;

    std::shared_ptr<ZNLBackendService> backendService() const { return backendService_; }

private:
    const std::shared_ptr<ZNLBackendService> backendService_;
};

}  // namespace zenop
