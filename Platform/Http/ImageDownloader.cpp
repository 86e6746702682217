#include <Platform/Http/ImageDownloader.h>

#include <fmt/core.h>

#include <Platform/Core/Environment/Application.h>
#include <Platform/Http/Internal/LruCache.h>
#include <Platform/Http/UrlCache.h>
#include <Platform/Http/UrlError.h>

namespace platform {
namespace {

constexpr std::size_t rememberedBytes = 64 * 1024 * 1024;

void complete(ImageDownloader::Completion completion, std::optional<HttpResponse> response, Result<Image> image) {
    Queue::main().post([completion = std::move(completion), response = std::move(response), image = std::move(image)] {
        completion(response, image);
    });
}

}  // namespace

std::shared_ptr<ImageDownloader> ImageDownloader::create(std::shared_ptr<UrlSession> session) {
    return std::shared_ptr<ImageDownloader>(new ImageDownloader(std::move(session)));
}

ImageDownloader::ImageDownloader(std::shared_ptr<UrlSession> session)
    : session_(std::move(session)), images_(std::make_unique<LruCache<Image>>(rememberedBytes)) {}

ImageDownloader::~ImageDownloader() = default;

Result<Image> ImageDownloader::imageIn(const HttpResponse& response, ByteView data) {
    if (response.statusCode / 100 != 2) {
        return Failure(urlError(UrlErrorCode::badServerResponse, response.url,
                                fmt::format("The server answered with status {}.", response.statusCode)));
    }
    Result<Image> image = Image::decode(data, Application::screenScale());
    if (image) return image;

    const bool claimsToBeImage = data.empty() || response.mediaType().value_or("").starts_with("image/");
    return Failure(urlError(claimsToBeImage ? UrlErrorCode::cannotDecodeRawData : UrlErrorCode::cannotDecodeContentData,
                            response.url, image.error().localizedDescription()));
}

void ImageDownloader::downloadImage(std::shared_ptr<const UrlRequest> request, Completion completion) {
    if (auto image = rememberedImage(*request)) return complete(std::move(completion), std::nullopt, std::move(*image));

    // Each step hands the completion on, so that what it captured is released on the main queue.
    auto didLoad = [self = shared_from_this(), request,
                    completion = std::move(completion)](TaskOutcome outcome) mutable {
        if (outcome.error) return completion(std::nullopt, Failure(*outcome.error));
        Queue::global().post(
            [self, request, outcome = std::move(outcome), completion = std::move(completion)]() mutable {
                complete(std::move(completion), outcome.response, self->decodeAndRemember(*request, outcome));
            });
    };
    session_->dataTask(request, std::move(didLoad))->resume();
}

std::optional<Image> ImageDownloader::rememberedImage(const UrlRequest& request) const {
    if (!request.url || request.cachePolicy == CachePolicy::reloadIgnoringLocalCacheData) return std::nullopt;
    return images_->find(request.url->toString());
}

Result<Image> ImageDownloader::decodeAndRemember(const UrlRequest& request, const TaskOutcome& outcome) const {
    Result<Image> image = imageIn(*outcome.response, *outcome.data);
    if (image && UrlCache::isCacheable(request, *outcome.response)) {
        images_->set(request.url->toString(), *image, image->pixels().size_bytes());
    }
    return image;
}

}  // namespace platform
