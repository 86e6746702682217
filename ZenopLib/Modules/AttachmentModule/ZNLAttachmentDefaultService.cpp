/*
 * Fetches GIF pages, GIF bytes and gift content through a shared backend service and hands the
 * outcome to a success or a failure handler. Ids and gift references meant for a path are checked
 * first, and a refused one fails later on the main queue without a request. Typed answers go
 * through `send`, while raw downloads end in `deliver`, which tells error, content and missing
 * body apart. Downloads by media id become operations on a queue of limited width; they share
 * ownership of that queue and of the service, so they can outlive the object that started them.
 */
#include <ZenopLib/Modules/AttachmentModule/ZNLAttachmentDefaultService.h>

#include <mutex>

#include <Platform/Core/Url/Url.h>
#include <ZenopLib/Commons/Operation/ZNLAsyncOperation.h>
#include <ZenopLib/Modules/AttachmentModule/ZNLAttachmentRequests.h>
#include <ZenopLib/Modules/BackendCommunicationModule/ZNLBackendRequestError.h>
#include <ZenopLib/Modules/BackendCommunicationModule/ZNLBackendService.h>

namespace zenop {
namespace {

constexpr std::string_view giftsPath = "/smartphone/camp/messages/gifts/";

/// Ids and references come from other users, and a dot segment would lead the authenticated request elsewhere.
bool isSafeInPath(std::string_view text) {
    return !hasDotSegment(text);
}

// Posts instead of calling, so that a refused call does not run its handler from within itself.
// The closure owns the handler and the error, since the caller's own may be gone by then.
void failLater(OnFailure onFailure, Error error) {
    Queue::main().post([onFailure = std::move(onFailure), error = std::move(error)] {
        if (onFailure) onFailure(error);
    });
}

// There is no parent error to pass on, because the refusal comes before anything is sent.
Error unsafeInPath() {
    return ZNLBackendRequestErrorFactory::technicalErrorWithParentError(std::nullopt);
}

/// A download's own failure, when the transport reported none: the code alone, without user information.
Error downloadError(ZNLBackendErrorCode code) {
    // The enum's number becomes the error's code, so `technical` reaches the caller as 107 and
    // `cancelled` as 108, the numbers named by the service's interface.
    return Error(ZNLBackendRequestError::errorClass, ZNLErrorDomain, static_cast<int>(code));
}

/// What a download delivers: a reported error wins over any body, which is then that of the error.
template <class T>
void deliver(const std::optional<Error>& error, std::optional<T> content, const OnSuccess<T>& onSuccess,
             const OnFailure& onFailure) {
    if (error) {
        if (onFailure) onFailure(*error);
    } else if (content) {
        if (onSuccess) onSuccess(std::move(*content));
    } else if (onFailure) {
        // Neither an error nor content, as when an answer came without raw data: the call must
        // still end, so it becomes a technical failure.
        onFailure(downloadError(ZNLBackendErrorCode::technical));
    }
}

// Copies the body into bytes of its own. A missing response or missing raw data gives nullopt,
// which `deliver` turns into a failure; a body that is present but empty gives empty bytes and
// counts as a success.
std::optional<Bytes> bytesOf(const std::shared_ptr<const ZNLBackendResponse>& response) {
    if (!response) return std::nullopt;
    const auto data = response->getRawData();
    if (!data) return std::nullopt;
    return Bytes(data->begin(), data->end());
}

ZNLBackendService::RequestCompletion deliveringBytes(OnSuccess<Bytes> onSuccess, OnFailure onFailure) {
    return [onSuccess = std::move(onSuccess), onFailure = std::move(onFailure)](
               const auto& response, const auto& error) { deliver(error, bytesOf(response), onSuccess, onFailure); };
}

/// One download of a GIF's bytes by its media id, by which it can also be cancelled from any thread.
class GifContentDownloadOperation final : public ZNLAsyncOperation {
public:
    /// Holds `queue` until it has ended, so that a download still waiting when the service goes away runs too.
    GifContentDownloadOperation(std::string gifMediaId, std::shared_ptr<ZNLBackendService> service,
                                OnSuccess<Bytes> successBlock, OnFailure failureBlock,
                                std::shared_ptr<OperationQueue> queue)
        : gifMediaId(std::move(gifMediaId)),
          service_(std::move(service)),
          successBlock_(std::move(successBlock)),
          failureBlock_(std::move(failureBlock)),
          queue_(std::move(queue)) {}

    // Constant, so `cancelGifContentDownload` can compare it from another thread without taking
    // the lock.
    const std::string gifMediaId;

    void start() override {
        ZNLAsyncOperation::start();
        std::unique_lock lock(mutex_);
        // The flag is read under the lock, whereas `cancel` sets it before locking: either this
        // check sees the cancel, or the cancel finds the stored request. With the check ahead of
        // the lock, a cancel falling in between would be lost.
        if (isCancelled()) {
            lock.unlock();
            end(downloadError(ZNLBackendErrorCode::cancelled), std::nullopt);
            return;
        }
        // Stored before it is sent, because an answer that comes inside `executeRequest` already
        // clears this field.
        backendRequest_ =
            HTTPRequestTransformer::znlRawBackendRequest(ZNLGetGifContentByMediaIdHTTPRequest(gifMediaId));
        // Sent under the lock, so that a cancel finds the request in flight. The answer comes later, on the main queue.
        service_->executeRequest(backendRequest_, [self = std::static_pointer_cast<GifContentDownloadOperation>(
                                                       shared_from_this())](const auto& response, const auto& error) {
            // Forgetting the request leaves a later `cancel` nothing to stop. The lock is given
            // back before `end`, so the handlers run without it, unless the answer came inside
            // `executeRequest`, where `start` still holds it.
            self->mutex_.lock();
            self->backendRequest_.reset();
            self->mutex_.unlock();
            self->end(error, bytesOf(response));
        });
    }

    void cancel() override {
        ZNLAsyncOperation::cancel();
        std::unique_lock lock(mutex_);
        // Taking the request out under the lock means that of two cancels only one passes it on.
        // No handler is called from here directly: a waiting download ends when `start` sees the
        // flag, a running one through the completion of its request.
        const auto request = std::exchange(backendRequest_, nullptr);
        lock.unlock();
        if (request) service_->cancelRequest(request, false);
    }

private:
    /// Exactly once: the closure, and after it the end of the operation.
    void end(const std::optional<Error>& error, std::optional<Bytes> data) {
        // Both the early exit in `start` and the request's completion lead here. The exchange lets
        // the first through, so a second neither calls a handler nor finishes the operation again.
        if (ended_.exchange(true)) return;
        deliver(error, std::move(data), successBlock_, failureBlock_);
        // Frees what the handlers captured, even if someone still holds the ended operation.
        successBlock_ = nullptr;
        failureBlock_ = nullptr;
        // The queue holds this operation and the operation holds the queue; emptying the member
        // breaks that circle. The local keeps the queue alive until `finish` has returned, as this
        // may be its last owner.
        const auto queue = std::move(queue_);
        finish();
    }

    const std::shared_ptr<ZNLBackendService> service_;
    OnSuccess<Bytes> successBlock_;
    OnFailure failureBlock_;
    std::atomic<bool> ended_ = false;
    std::shared_ptr<OperationQueue> queue_;

    /// Re-entrant: a transport may answer inside `executeRequest`, and the answer's closures may cancel.
    std::recursive_mutex mutex_;
    // Null before the start and again after the answer or a cancel; read and written under
    // `mutex_`.
    std::shared_ptr<ZNLBackendRequest> backendRequest_;
};

}  // namespace

ZNLAttachmentDefaultService::ZNLAttachmentDefaultService(std::shared_ptr<ZNLBackendService> service)
    : ZNLAttachmentDefaultService(std::move(service), Queue::global()) {}

ZNLAttachmentDefaultService::ZNLAttachmentDefaultService(std::shared_ptr<ZNLBackendService> service, Queue queue)
    : service_(std::move(service)),
      gifDownloadQueue_(std::make_shared<OperationQueue>("ZNLAttachmentDefaultService.gifDownloadQueue",
                                                         maximumConcurrentDownloads, std::move(queue))) {}

void ZNLAttachmentDefaultService::trendingGifs(std::optional<std::string> startingFrom, int limit,
                                               OnSuccess<ZNLGifSearchResultsResponse> onSuccess, OnFailure onFailure) {
    // The request takes the limit first and the position second, the reverse of this method.
    // Without a position that parameter is left out of the query.
    service_->send<ZNLGifSearchResultsResponse>(ZNLGetTrendingGifsHTTPRequest(limit, std::move(startingFrom)),
                                                std::move(onSuccess), std::move(onFailure));
}

void ZNLAttachmentDefaultService::searchGifs(std::string query, std::optional<std::string> startingFrom, int limit,
                                             OnSuccess<ZNLGifSearchResultsResponse> onSuccess, OnFailure onFailure) {
    service_->send<ZNLGifSearchResultsResponse>(ZNLGetGifsHTTPRequest(limit, std::move(query), std::move(startingFrom)),
                                                std::move(onSuccess), std::move(onFailure));
}

void ZNLAttachmentDefaultService::gifContentWithGifId(std::string gifId, OnSuccess<Bytes> onSuccess,
                                                      OnFailure onFailure) {
    if (!isSafeInPath(gifId)) return failLater(std::move(onFailure), unsafeInPath());
    // Goes straight to the service and not through the download queue, so neither the limit of 4
    // nor `cancelGifContentDownload` applies to it.
    service_->executeRequest(
        HTTPRequestTransformer::znlRawBackendRequest(ZNLGetGifContentHTTPRequest(std::move(gifId))),
        deliveringBytes(std::move(onSuccess), std::move(onFailure)));
}

void ZNLAttachmentDefaultService::gifContentWithGifMediaId(std::string gifMediaId, OnSuccess<Bytes> onSuccess,
                                                           OnFailure onFailure) {
    if (!isSafeInPath(gifMediaId)) return failLater(std::move(onFailure), unsafeInPath());
    // Calls for the same id are not merged: two calls make two operations, each with its own
    // request and handlers. While 4 are running, a fifth waits.
    gifDownloadQueue_->addOperation(std::make_shared<GifContentDownloadOperation>(
        std::move(gifMediaId), service_, std::move(onSuccess), std::move(onFailure), gifDownloadQueue_));
}

void ZNLAttachmentDefaultService::cancelGifContentDownload(const std::string& gifMediaId) {
    for (const auto& operation : gifDownloadQueue_->operations()) {
        const auto download = std::dynamic_pointer_cast<GifContentDownloadOperation>(operation);
        // The loop goes on after a match, because the same media id may be queued more than once.
        // An id without a download changes nothing.
        if (download && download->gifMediaId == gifMediaId) download->cancel();
    }
}

void ZNLAttachmentDefaultService::giftUnboxingAnimation(const std::string& contentReference, OnSuccess<Bytes> onSuccess,
                                                        OnFailure onFailure) {
    downloadGift(contentReference, "unboxinganimation.json", std::move(onSuccess), std::move(onFailure));
}

void ZNLAttachmentDefaultService::giftCardAnimation(const std::string& contentReference, OnSuccess<Bytes> onSuccess,
                                                    OnFailure onFailure) {
    downloadGift(contentReference, "cardanimation.json", std::move(onSuccess), std::move(onFailure));
}

void ZNLAttachmentDefaultService::downloadGift(const std::string& contentReference, std::string_view file,
                                               OnSuccess<Bytes> onSuccess, OnFailure onFailure) {
    // The raw reference is checked, since percent-encoding leaves dots as they are and ".." would
    // come through it unchanged.
    if (!isSafeInPath(contentReference)) return failLater(std::move(onFailure), unsafeInPath());
    // The reference "a b" with "cardanimation.json" gives
    // "/smartphone/camp/messages/gifts/a%20b/cardanimation.json".
    const std::string path =
        std::string(giftsPath) + percentEncode(contentReference, UrlPart::path) + "/" + std::string(file);
    service_->executeRequest(ZNLBackendRequest::downloadDataRequestWithRestMethod(RestMethodGet, path, Dictionary()),
                             deliveringBytes(std::move(onSuccess), std::move(onFailure)));
}

void ZNLAttachmentDefaultService::giftWrappingPlaceholder(const std::string& contentReference,
                                                          OnSuccess<Image> onSuccess, OnFailure onFailure) {
    if (!isSafeInPath(contentReference)) return failLater(std::move(onFailure), unsafeInPath());
    const std::string path =
        std::string(giftsPath) + percentEncode(contentReference, UrlPart::path) + "/placeholder.jpeg";
    service_->executeRequest(
        ZNLBackendRequest::assetDownloadRequestFromPath(path),
        [onSuccess = std::move(onSuccess), onFailure = std::move(onFailure)](const auto& response, const auto& error) {
            // A response that yields no image counts as missing content and so ends as the
            // technical failure, even when no error was reported.
            deliver(error, response ? response->getImage() : std::nullopt, onSuccess, onFailure);
        });
}

void ZNLAttachmentDefaultService::giftWrappings(OnSuccess<ZNLListGiftWrappingItem> onSuccess, OnFailure onFailure) {
    service_->send<ZNLListGiftWrappingItem>(ZNLFindGiftWrappingsHTTPRequest(), std::move(onSuccess),
                                            std::move(onFailure));
}

}  // namespace zenop
