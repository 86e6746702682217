#pragma once

#include <memory>

#include <Platform/Core/Operations/Operation.h>
#include <Platform/Core/Queues/Queue.h>
#include <ZenopLib/Modules/AttachmentModule/ZNLAttachmentService.h>

namespace zenop {

class ZNLBackendService;

/// Keeps nothing but the queue of GIF downloads, of which at most 4 run at a time.
///
/// A reported error always fails the call, even when the answer had a body: that of a 404 is no GIF. A host may derive
/// from it and override any of its operations, which the library reaches through the service's interface.
class ZNLAttachmentDefaultService : public ZNLAttachmentService {
public:
    static constexpr std::size_t maximumConcurrentDownloads = 4;

    /// Downloads start on a thread of the shared pool, as on a queue of their own.
    explicit ZNLAttachmentDefaultService(std::shared_ptr<ZNLBackendService> service);

    /// Downloads start on `queue`, where one that was cancelled before its start also reports that.
    ZNLAttachmentDefaultService(std::shared_ptr<ZNLBackendService> service, Queue queue);

    void trendingGifs(std::optional<std::string> startingFrom, int limit,
                      OnSuccess<ZNLGifSearchResultsResponse> onSuccess, OnFailure onFailure) override;
    void searchGifs(std::string query, std::optional<std::string> startingFrom, int limit,
                    OnSuccess<ZNLGifSearchResultsResponse> onSuccess, OnFailure onFailure) override;
    void gifContentWithGifId(std::string gifId, OnSuccess<Bytes> onSuccess, OnFailure onFailure) override;
    void gifContentWithGifMediaId(std::string gifMediaId, OnSuccess<Bytes> onSuccess, OnFailure onFailure) override;
    void cancelGifContentDownload(const std::string& gifMediaId) override;
    void giftUnboxingAnimation(const std::string& contentReference, OnSuccess<Bytes> onSuccess,
                               OnFailure onFailure) override;
    void giftCardAnimation(const std::string& contentReference, OnSuccess<Bytes> onSuccess,
                           OnFailure onFailure) override;
    void giftWrappingPlaceholder(const std::string& contentReference, OnSuccess<Image> onSuccess,
                                 OnFailure onFailure) override;
    void giftWrappings(OnSuccess<ZNLListGiftWrappingItem> onSuccess, OnFailure onFailure) override;

    const std::shared_ptr<ZNLBackendService>& service() const { return service_; }

private:
    void downloadGift(const std::string& contentReference, std::string_view file, OnSuccess<Bytes> onSuccess,
                      OnFailure onFailure);

    const std::shared_ptr<ZNLBackendService> service_;
    const std::shared_ptr<OperationQueue> gifDownloadQueue_;
};

}  // namespace zenop
