#include <ZenopLib/Modules/UserOnFileModule/ZNLUserOnFileRegistrationFunction.h>

#include <Platform/Core/Utilities/Weak.h>
#include <ZenopLib/Modules/UserOnFileModule/ZNLUserOnFileRegistrationObserver.h>
#include <ZenopLib/Modules/UserOnFileModule/ZNLUserOnFileWebService.h>

namespace zenop {
namespace {

using enum ZNLUserOnFileErrorCode;

Result<ZNLSignedCertificate> sign(const ZNLUofRegistrationResponse& offer, const ZNLSigner& signer,
                                  const std::optional<ZNLSecurityCoreCSRConfiguration>& overloadedValidity) {
    const ZNLSecurityCoreCSRConfiguration offeredValidity{offer.creationDate, offer.expirationDate};
    auto certificate = signer.signCSR(offer.certificateSigningRequest, overloadedValidity.value_or(offeredValidity));
    if (!certificate) return Failure(znlErrorWithCode(signingFailed));
    return std::move(*certificate);
}

ZNLUofRegistrationRequest requestFor(const ZNLUofRegistrationResponse& offer, const ZNLSignedCertificate& certificate) {
    return {
        .creationDate = certificate.creationDate,
        .expirationDate = certificate.expirationDate,
        .orderUuid = offer.orderUuid,
        .signatureCertificate = certificate.pemCertificate,
        .signatureCertificateFingerprint = certificate.certificateFingerprint,
    };
}

template <class T>
OnFailure failing(Completion<T> completion) {
    return [completion = std::move(completion)](const Error& error) { completion(Failure(error)); };
}

}  // namespace

std::shared_ptr<ZNLUserOnFileRegistrationFunction> ZNLUserOnFileRegistrationFunction::create(
    std::shared_ptr<ZNLUserOnFileRemoteService> webService, std::shared_ptr<ZNLUrlObserverProtocol> urlObserver) {
    return std::shared_ptr<ZNLUserOnFileRegistrationFunction>(
        new ZNLUserOnFileRegistrationFunction(std::move(webService), std::move(urlObserver)));
}

ZNLUserOnFileRegistrationFunction::ZNLUserOnFileRegistrationFunction(
    std::shared_ptr<ZNLUserOnFileRemoteService> webService, std::shared_ptr<ZNLUrlObserverProtocol> urlObserver)
    : webService_(std::move(webService)), urlObserver_(std::move(urlObserver)) {}

Result<ZNLUofRegistrationRequest> ZNLUserOnFileRegistrationFunction::createRegistrationRequestWithUofRegistration(
    const ZNLUofRegistrationResponse& offer, const ZNLSigner& signer,
    const std::optional<ZNLSecurityCoreCSRConfiguration>& overloadedCSRConfiguration) {
    const auto certificate = sign(offer, signer, overloadedCSRConfiguration);
    if (!certificate) return Failure(certificate.error());
    return requestFor(offer, *certificate);
}

void ZNLUserOnFileRegistrationFunction::confirmRegistration(
    const ZNLUofRegistrationResponse& offer, const ZNLSigner& signer,
    const std::optional<ZNLSecurityCoreCSRConfiguration>& overloadedCSRConfiguration,
    ZNLCertificateUploadedHandler certificateUploadedHandler, Completion<ZNLUofConnectionResponse> completion) {
    const auto certificate = sign(offer, signer, overloadedCSRConfiguration);
    if (!certificate) return completion(Failure(certificate.error()));

    auto uploaded = [=, self = shared_from_this()](const ZNLUofConnectionResponse& connection) {
        if (certificateUploadedHandler) certificateUploadedHandler(connection, *certificate);
        self->awaitMerchant(offer, connection, completion);
    };
    webService()->registerUsingData(requestFor(offer, *certificate), std::move(uploaded), failing(completion));
}

void ZNLUserOnFileRegistrationFunction::awaitMerchant(const ZNLUofRegistrationResponse& offer,
                                                      const ZNLUofConnectionResponse& connection,
                                                      Completion<ZNLUofConnectionResponse> completion) {
    auto observed = [=, self = shared_from_this()](const Result<>& outcome) {
        if (outcome) return completion(connection);
        self->cancelFailedRegistration(offer, outcome.error(), failing(completion));
    };
    observeRegistrationWithUofConnectionUuid(connection.uofConnectionUuid, Queue::main(), std::move(observed));
}

void ZNLUserOnFileRegistrationFunction::observeRegistrationWithUofConnectionUuid(Uuid uofConnectionUuid, Queue queue,
                                                                                 Completion<> completion) {
    // Posted even to the main queue: the URL observer has to be done with this poll before another one may start.
    const auto deliver = [queue, completion](const Result<>& outcome) {
        if (completion) queue.post([=] { completion(outcome); });
    };

    if (Queue::main().isCurrent()) return startObservation(uofConnectionUuid, deliver);
    Queue::main().post([=, self = shared_from_this()] { self->startObservation(uofConnectionUuid, deliver); });
}

void ZNLUserOnFileRegistrationFunction::startObservation(Uuid uofConnectionUuid, Completion<> completion) {
    const auto observer = ZNLUserOnFileRegistrationObserver::create(urlObserver());

    // The report and the time-out both come on the main queue, so whichever is first silences the other.
    const Completion<> end = whileAlive(*this, [this, weak = std::weak_ptr(observer), completion](Result<> outcome) {
        const auto ended = observations_.extract(weak.lock());
        if (!ended) return;
        notificationObservers_.erase(ended.key());
        ended.key()->stopObserving();
        completion(std::move(outcome));
    });

    const auto timeOut = [end] { end(Failure(znlErrorWithCode(registrationTimedOut))); };
    notificationObservers_.insert(observer);
    observations_.emplace(observer, Timer::once(Queue::main(), timeoutAfter(), timeOut));
    observer->observeUofConnection(uofConnectionUuid, [end](bool success, const std::optional<Error>& error) {
        end(success ? Result<>() : Failure(error.value_or(znlErrorWithCode(registrationCanceled))));
    });
}

void ZNLUserOnFileRegistrationFunction::cancelFailedRegistration(const ZNLUofRegistrationResponse& offer,
                                                                 const Error& registrationError, OnFailure completion) {
    if (isZNLErrorWithCode(registrationError, registrationCanceled)) return completion(registrationError);

    auto answered = [completion = std::move(completion)](const Result<ZNLUofRegistrationResponse>& cancelled) {
        if (cancelled) return completion(znlErrorWithCode(registrationTimedOut));
        completion(znlErrorWithCode(failedRegistrationNotCanceled, {}, cancelled.error()));
    };
    cancelRegistration(offer, std::move(answered));
}

void ZNLUserOnFileRegistrationFunction::cancelRegistration(const ZNLUofRegistrationResponse& offer,
                                                           Completion<ZNLUofRegistrationResponse> completion) {
    auto cancelled = [offer, completion](const ZNLCancelUofRegistrationStatusResponse&) { completion(offer); };
    webService()->cancelRegistration(offer.orderUuid, std::move(cancelled), failing(completion));
}

}  // namespace zenop
