#pragma once

#include <optional>
#include <string>

#include <Platform/Core/Values/Bytes.h>
#include <Platform/Imaging/Image.h>
#include <ZenopLib/Modules/AttachmentModule/ZNLAttachmentModels.h>
#include <ZenopLib/Wallet/Networking/Callbacks.h>

namespace zenop {

/// What a transfer can carry besides text and money, as far as the backend has it: GIFs through its gateway, and the
/// gift wrappings with their pictures and animations. Any thread; it answers on the main queue, and exactly one of
/// the two handlers runs, once.
///
/// An id or a gift reference goes into the path of its request; one with a "." or ".." segment fails with the
/// technical error 107, and nothing is sent.
class ZNLAttachmentService {
public:
    virtual ~ZNLAttachmentService() = default;

    /// `startingFrom` is the `next` of the previous page.
    virtual void trendingGifs(std::optional<std::string> startingFrom, int limit,
                              OnSuccess<ZNLGifSearchResultsResponse> onSuccess, OnFailure onFailure) = 0;
    virtual void searchGifs(std::string query, std::optional<std::string> startingFrom, int limit,
                            OnSuccess<ZNLGifSearchResultsResponse> onSuccess, OnFailure onFailure) = 0;

    /// Sent at once.
    virtual void gifContentWithGifId(std::string gifId, OnSuccess<Bytes> onSuccess, OnFailure onFailure) = 0;

    /// Waits its turn among the downloads, of which a few run at a time.
    virtual void gifContentWithGifMediaId(std::string gifMediaId, OnSuccess<Bytes> onSuccess, OnFailure onFailure) = 0;

    /// Cancels every download of that media id that is waiting or running: each ends with the cancelled error 108,
    /// which one that had not started yet reports on the thread that starts it.
    virtual void cancelGifContentDownload(const std::string& gifMediaId) = 0;

    // The gift's content reference is the `contentId` of its wrapping. The animations are vector-animation JSON,
    // handed on unread.
    virtual void giftUnboxingAnimation(const std::string& contentReference, OnSuccess<Bytes> onSuccess,
                                       OnFailure onFailure) = 0;
    virtual void giftCardAnimation(const std::string& contentReference, OnSuccess<Bytes> onSuccess,
                                   OnFailure onFailure) = 0;
    virtual void giftWrappingPlaceholder(const std::string& contentReference, OnSuccess<Image> onSuccess,
                                         OnFailure onFailure) = 0;

    virtual void giftWrappings(OnSuccess<ZNLListGiftWrappingItem> onSuccess, OnFailure onFailure) = 0;
};

}  // namespace zenop
