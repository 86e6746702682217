#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include <Platform/Http/UrlSession.h>
#include <Platform/Imaging/Image.h>

namespace platform {

template <class T>
class LruCache;

/// Fetches pictures, decodes them in the background at the screen's scale, and remembers the latest. Any thread.
class ImageDownloader final : public std::enable_shared_from_this<ImageDownloader> {
public:
    static constexpr std::array<std::string_view, 3> mediaTypes{"image/jpeg", "image/png", "image/gif"};

    /// A picture that was remembered comes without a response, and so does a failure that had no answer.
    using Completion = std::function<void(const std::optional<HttpResponse>&, Result<Image>)>;

    static std::shared_ptr<ImageDownloader> create(std::shared_ptr<UrlSession> session);
    ~ImageDownloader();

    /// The picture in an answer. Fails for a status other than 2xx; for bytes that are no picture it fails with
    /// `cannotDecodeRawData`, or with `cannotDecodeContentData` when they do not even claim to be one.
    static Result<Image> imageIn(const HttpResponse& response, ByteView data);

    const std::shared_ptr<UrlSession>& session() const { return session_; }

    /// Completes once, later, on the main queue.
    void downloadImage(std::shared_ptr<const UrlRequest> request, Completion completion);

private:
    explicit ImageDownloader(std::shared_ptr<UrlSession> session);

    std::optional<Image> rememberedImage(const UrlRequest& request) const;
    Result<Image> decodeAndRemember(const UrlRequest& request, const TaskOutcome& outcome) const;

    const std::shared_ptr<UrlSession> session_;
    const std::unique_ptr<LruCache<Image>> images_;
};

}  // namespace platform
