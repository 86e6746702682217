/*
 * Sends a beacon's data to the backend to create a pairing and passes the outcome to a weakly held
 * delegate. Each request is listed before it is sent and taken off the list when its answer
 * arrives, which is what lets `cancelPairingRequests` reach those still in flight. The caller's
 * token travels with the completion handler and returns unchanged, so the delegate can match an
 * answer to its request.
 */
#include <ZenopLib/Modules/SmartBeaconModule/ZNLSmartBeaconPairingDataSource.h>

#include <algorithm>

#include <Platform/Core/Text/Unicode.h>
#include <ZenopLib/Commons/Errors/ZNLBackendError.h>
#include <ZenopLib/Commons/Logging/Log.h>
#include <ZenopLib/Modules/BackendCommunicationModule/ZNLBackendService.h>

namespace zenop {
namespace {

/// The library's code of an answer that cannot be read as a pairing.
constexpr int pairingDecodingErrorCode = 1;

// Missing bytes and bytes that are not valid UTF-8 both give nothing, so the request cannot tell
// the two apart.
std::optional<std::string> utf8Text(const std::optional<Bytes>& bytes) {
    if (!bytes) return std::nullopt;
    std::string text(bytes->begin(), bytes->end());
    if (!isValidUtf8(text)) return std::nullopt;
    return text;
}

}  // namespace

ZNLSmartBeaconPairingDefaultDataSource::ZNLSmartBeaconPairingDefaultDataSource(
    std::shared_ptr<ZNLBackendService> backendService)
    : backendService_(std::move(backendService)) {}

void ZNLSmartBeaconPairingDefaultDataSource::setDataSourceDelegate(
    std::weak_ptr<ZNLSmartBeaconPairingDataSourceDelegate> delegate) {
    // A delegate that has gone counts as none.
    if (delegate_.lock()) return;
    delegate_ = std::move(delegate);
}

ZNLCreatePairingRequest ZNLSmartBeaconPairingDefaultDataSource::pairingRequestBody(
    const ZNLBeaconEntry& beacon, const std::optional<ZNLPaymentConfirmation>& paymentConfirmation) {
    // The UUID is not optional here: a beacon without one is sent with a default-constructed
    // `Uuid` rather than held back.
    return ZNLCreatePairingRequest{.beaconUuid = beacon.beaconUUID().value_or(Uuid()),
                                   .lastBeaconSignal = 0,
                                   .major = beacon.major(),
                                   .minor = beacon.minor(),
                                   .beaconSignalTimestamps = std::nullopt,
                                   .beaconSignalValues = std::nullopt,
                                   .challenge = utf8Text(beacon.challenge()),
                                   .preConfirmation = paymentConfirmation,
                                   .response = utf8Text(beacon.response()),
                                   .trigger = std::nullopt};
}

void ZNLSmartBeaconPairingDefaultDataSource::createPairingUuidWithBeaconEntry(
    const ZNLBeaconEntry& beacon, const std::optional<ZNLPaymentConfirmation>& paymentConfirmation,
    std::uint64_t token) {
    ZNLCreatePairingRequest body = pairingRequestBody(beacon, paymentConfirmation);
    // Encoded before `body` is moved into the call below; the error callbacks hand this value to
    // the delegate.
    Value requestData = encodeValue(body);
    BackendCall call(ZNLCreatePairingHTTPRequest(std::move(body)));
    // Kept apart from `call`, which is moved into `send`. The handler needs this same pointer to
    // find its list entry and to read the cancelled state.
    const std::shared_ptr<ZNLBackendRequest> request = call.request;
    // Must come before `send`: an answer that arrived before the entry was added would find
    // nothing to erase, and the finished request would stay listed.
    pairingRequests_.with([&](auto& requests) { requests.push_back(request); });
    backendService_->send<ZNLCreatePairingResponse>(
        std::move(call),
        [weak = weak_from_this(), request, token,
         requestData = std::move(requestData)](Result<ZNLCreatePairingResponse> result) {
            // The handler does not keep the data source alive. Once it is gone, the answer is
            // dropped and the delegate hears nothing.
            const auto self = weak.lock();
            if (!self) return;
            // Erased by pointer identity and before the delegate is called, so a delegate that
            // cancels from its callback no longer meets this request.
            self->pairingRequests_.with([&](auto& requests) { std::erase(requests, request); });
            // The cancelled state is read when the answer arrives, not when the request was sent.
            // A success that was cancelled meanwhile is still delivered, with the flag set; errors
            // carry no such flag.
            if (result) return self->didRequestSuccessWithData(*result, requestData, request->isCanceled(), token);
            // An authentication failure takes its own path but reaches the delegate through the
            // same `didReceivePairingError`, so the delegate tells it apart by the error itself.
            if (isZNLErrorWithCode(result.error(), ZNLBackendErrorCode::authentication)) {
                return self->didAuthorizationRequiredWithError(result.error(), requestData, token);
            }
            self->didRequestFailedWithError(result.error(), requestData, token);
        },
        {.decodingError = [](const Error& error) { return znlErrorWithCode(pairingDecodingErrorCode, {}, error); }});
}

void ZNLSmartBeaconPairingDefaultDataSource::didRequestSuccessWithData(const ZNLCreatePairingResponse& response,
                                                                       const Value& /*requestData*/, bool isCancelled,
                                                                       std::uint64_t token) {
    ZNL_LOG(info, smartBeacon, "sending back pairing response to delegate");
    if (const auto delegate = this->delegate()) delegate->didReceivePairingResponse(response, isCancelled, token);
}

void ZNLSmartBeaconPairingDefaultDataSource::didRequestFailedWithError(const Error& error, const Value& requestData,
                                                                       std::uint64_t token) {
    if (const auto delegate = this->delegate()) delegate->didReceivePairingError(error, requestData, token);
}

void ZNLSmartBeaconPairingDefaultDataSource::didAuthorizationRequiredWithError(const Error& error,
                                                                               const Value& requestData,
                                                                               std::uint64_t token) {
    if (const auto delegate = this->delegate()) delegate->didReceivePairingError(error, requestData, token);
}

void ZNLSmartBeaconPairingDefaultDataSource::cancelPairingRequests() {
    // Walks a copy, so handlers that erase entries meanwhile cannot invalidate the loop. Nothing
    // is removed here; an entry leaves the list when its answer comes.
    for (const auto requests = pairingRequests_.get(); const auto& request : requests) {
        backendService_->cancelRequest(request, true);
    }
}

}  // namespace zenop
