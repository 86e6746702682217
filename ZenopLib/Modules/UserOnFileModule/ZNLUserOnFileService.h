#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <Platform/Core/Queues/Queue.h>
#include <ZenopLib/Models/Security/ZNLSigner.h>
#include <ZenopLib/Models/UserOnFile/ZNLUofRegistration.h>
#include <ZenopLib/Modules/UserOnFileModule/ZNLUserOnFileErrorCode.h>
#include <ZenopLib/Wallet/Networking/Callbacks.h>

namespace zenop {

/// Told that the backend has the certificate, while the merchant's decision is still to come. May be null.
using ZNLCertificateUploadedHandler = std::function<void(const ZNLUofConnectionResponse&, const ZNLSignedCertificate&)>;
/// Told, once the backend has taken a combined confirmation, of the connection that it made and of the certificate
/// uploaded with it. The connection is none when the backend made none, the certificate when the offer was declined.
using ZNLCombinedCertificateUploadedHandler =
    std::function<void(const std::optional<ZNLUofConnectionResponse>&, const std::optional<ZNLSignedCertificate>&)>;

/// Turns merchants' offers into connections, under which they may charge later, and manages those. Any thread; it
/// answers on the main queue unless an operation says otherwise.
///
/// A standalone registration holds the blocking queue until the host confirms or cancels it. The offer of a combined
/// one, which came with a payment, is only kept until that payment asks for it to be signed.
class ZNLUserOnFileService {
public:
    virtual ~ZNLUserOnFileService() = default;

    /// Begins a standalone registration, which never times out. Fails while the blocking queue is busy.
    virtual Result<> initiateRegistration(ZNLUofRegistrationResponse offer) = 0;

    /// Keeps the offer of a combined registration, in place of an earlier one.
    virtual void prepare(ZNLUofRegistrationResponse combineRegistration) = 0;

    /// Signs the standalone offer with the device CA's `signer`, uploads the certificate and waits for the merchant.
    /// The certificate is valid for `overloadedCSRConfiguration`, or else for the offer's dates. Whatever the outcome,
    /// the registration is over when `completion` runs, which for a failure to sign is inside this call.
    ///
    /// Throws "ZNLInternalInconsistencyException" without a standalone registration.
    virtual void confirmRegistration(const ZNLSigner& signer,
                                     const std::optional<ZNLSecurityCoreCSRConfiguration>& overloadedCSRConfiguration,
                                     ZNLCertificateUploadedHandler certificateUploadedHandler,
                                     Completion<ZNLUofConnectionResponse> completion) = 0;

    /// Waits for the merchant's decision on an uploaded registration, for a limited time, and answers on `queue`.
    virtual void observeRegistration(Uuid uofConnectionUuid, Queue queue, Completion<> completion) = 0;

    /// Declines the standalone offer and hands it back. The registration is over even if the backend cannot be told.
    ///
    /// Throws "ZNLInternalInconsistencyException" without a standalone registration.
    virtual void cancelRegistration(Completion<ZNLUofRegistrationResponse> completion) = 0;

    /// Forgets the combined offer.
    virtual void cancelPendingRegistration() = 0;

    /// Signs the combined offer, which stays pending. Throws "ZNLInternalInconsistencyException" without one.
    virtual Result<ZNLUofRegistrationRequest> createRegistrationRequest(
        const ZNLSigner& signer, const std::optional<ZNLSecurityCoreCSRConfiguration>& overloadedCSRConfiguration) = 0;

    /// In the backend's order.
    virtual void connections(OnSuccess<std::vector<ZNLUofConnectionResponse>> onSuccess, OnFailure onFailure) = 0;

    virtual void updateConnection(Uuid connectionUuid, std::optional<std::string> preferredFinancialAccountId,
                                  OnSuccess<> onSuccess, OnFailure onFailure) = 0;

    /// Gives the connection in the state that the backend answers. Without one, it succeeds at once with none.
    virtual void revokeConnection(std::optional<ZNLUofConnectionResponse> connection,
                                  OnSuccess<std::optional<ZNLUofConnectionResponse>> onSuccess,
                                  OnFailure onFailure) = 0;
};

}  // namespace zenop
