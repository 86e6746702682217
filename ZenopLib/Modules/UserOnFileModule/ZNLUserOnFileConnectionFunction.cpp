/*
 * Forwards listing and revoking of connections to the web service and reshapes its answers for the
 * caller. Success callbacks are wrapped to convert the answer and may be empty; failure callbacks
 * are passed on as they are.
 */
#include <ZenopLib/Modules/UserOnFileModule/ZNLUserOnFileConnectionFunction.h>

#include <ZenopLib/Modules/UserOnFileModule/ZNLUserOnFileWebService.h>

namespace zenop {

ZNLUserOnFileConnectionFunction::ZNLUserOnFileConnectionFunction(std::shared_ptr<ZNLUserOnFileRemoteService> webService)
    : webService_(std::move(webService)) {}

void ZNLUserOnFileConnectionFunction::connectionsOnSuccess(OnSuccess<ZNLUofConnectionResponse::Connections> onSuccess,
                                                           OnFailure onFailure) {
    auto found = [onSuccess = std::move(onSuccess)](ZNLUofConnectionSearchResponse answer) {
        if (onSuccess) onSuccess(std::move(answer.connections));
    };
    webService()->connections(std::move(found), std::move(onFailure));
}

void ZNLUserOnFileConnectionFunction::revokeConnection(std::optional<ZNLUofConnectionResponse> connection,
                                                       OnSuccess<std::optional<ZNLUofConnectionResponse>> onSuccess,
                                                       OnFailure onFailure) {
    // With nothing to revoke, the web service is not called and `onFailure` is never used.
    if (!connection) {
        if (onSuccess) onSuccess(std::nullopt);
        return;
    }
    // The answer supplies the new state, so the handler keeps its own copy of the connection to
    // combine with it. `connection` itself stays intact for the UUID read below.
    auto revoked = [original = *connection, onSuccess = std::move(onSuccess)](ZNLUofConnectionStatusResponse answer) {
        if (onSuccess) onSuccess(ZNLUofConnectionResponse::connection(original, answer.state));
    };
    webService()->cancelConnection(connection->uofConnectionUuid, std::move(revoked), std::move(onFailure));
}

}  // namespace zenop
