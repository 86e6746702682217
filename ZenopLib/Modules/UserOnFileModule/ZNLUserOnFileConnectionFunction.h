#pragma once

#include <memory>

#include <Platform/Core/Utilities/Locked.h>
#include <ZenopLib/Models/UserOnFile/ZNLUofConnection.h>
#include <ZenopLib/Wallet/Networking/Callbacks.h>

namespace zenop {

class ZNLUserOnFileRemoteService;

/// Lists and revokes the customer's connections, of which it keeps no copy. Any thread; it answers on the main queue,
/// with the web service's errors.
class ZNLUserOnFileConnectionFunction {
public:
    explicit ZNLUserOnFileConnectionFunction(std::shared_ptr<ZNLUserOnFileRemoteService> webService);

    /// Gives nothing for an answer without a list.
    void connectionsOnSuccess(OnSuccess<ZNLUofConnectionResponse::Connections> onSuccess, OnFailure onFailure);

    /// Gives the connection in the state that the backend answers. Without one, it succeeds at once with none.
    void revokeConnection(std::optional<ZNLUofConnectionResponse> connection,
                          OnSuccess<std::optional<ZNLUofConnectionResponse>> onSuccess, OnFailure onFailure);

    std::shared_ptr<ZNLUserOnFileRemoteService> webService() const { return webService_.get(); }
    void setWebService(std::shared_ptr<ZNLUserOnFileRemoteService> service) { webService_.set(std::move(service)); }

private:
    Locked<std::shared_ptr<ZNLUserOnFileRemoteService>> webService_;
};

}  // namespace zenop
