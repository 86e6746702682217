/*
 * Builds, reads, resamples and compares pictures. A new `Image`, given or computed, has its size
 * checked by `pixelCount`, which throws what `checkImageSize` returns as a failure. `decode` picks
 * a reader by the first bytes and leaves the rest of the checking to it.
 */
#include <Platform/Imaging/Image.h>

#include <algorithm>
#include <new>
#include <utility>

#include <stb_image_resize.h>

#include <Platform/Core/Errors/Exception.h>
#include <Platform/Imaging/Internal/Formats.h>

namespace platform {
namespace {

constexpr std::string_view invalidImageException = "InvalidImage";

std::size_t pixelCount(int width, int height) {
    if (const auto error = checkImageSize(width, height).failure()) {
        throw Exception(invalidImageException, error->localizedDescription());
    }
    return static_cast<std::size_t>(width) * height;
}

}  // namespace

Failure imagingFailure(ImagingFailure failure, std::string_view description) {
    return Failure(Error::described(imagingErrorDomain, std::to_underlying(failure), std::string(description)));
}

Result<> checkImageSize(std::int64_t width, std::int64_t height) {
    if (width <= 0 || height <= 0) return imagingFailure(ImagingFailure::corrupt, "The picture has no pixels.");
    // Dividing avoids a product that could overflow, and the check above keeps `height` from being
    // zero or negative here. With a height of 3 the quotient is 22369621: that width passes with
    // 67108863 pixels, one more is refused.
    if (std::cmp_greater(width, Image::maximumPixelCount / height)) {
        return imagingFailure(ImagingFailure::tooLarge, "The picture has too many pixels.");
    }
    return {};
}

Image::Image(int width, int height, std::vector<Pixel> pixels, double scale)
    : width_(width), height_(height), scale_(scale), pixels_(std::make_shared<std::vector<Pixel>>(std::move(pixels))) {
    // Asks `pixels_`, as the parameter has been moved from.
    if (pixels_->size() != pixelCount(width, height)) {
        throw Exception(invalidImageException, "The pixels do not fit the size.");
    }
}

Image Image::filled(int width, int height, Pixel colour, double scale) {
    // The size is checked before the vector is allocated.
    return {width, height, std::vector<Pixel>(pixelCount(width, height), colour), scale};
}

Result<Image> Image::decode(ByteView file, double scale) {
    const std::string_view start = asText(file);
    if (start.starts_with("\xFF\xD8\xFF")) return decodeJpeg(file, scale);
    if (start.starts_with("\x89PNG")) return decodePng(file, scale);
    if (start.starts_with("GIF8")) return decodeGif(file, scale);
    return imagingFailure(ImagingFailure::unknownFormat, "The bytes are no JPEG, PNG or GIF.");
}

Image Image::scaled(int width, int height) const {
    std::vector<Pixel> result(pixelCount(width, height));
    const auto* source = reinterpret_cast<const unsigned char*>(pixels().data());
    auto* target = reinterpret_cast<unsigned char*>(result.data());
    constexpr int channels = sizeof(Pixel);
    constexpr int alphaChannel = 3;
    // Strides of 0 mean rows without gaps. With no flags set, colours are weighted by alpha, so
    // transparent pixels do not bleed into edges.
    if (!stbir_resize_uint8_srgb(source, width_, height_, 0, target, width, height, 0, channels, alphaChannel, 0)) {
        throw std::bad_alloc();
    }
    return {width, height, std::move(result), scale_};
}

Pixel Image::pixel(int x, int y) const {
    if (x < 0 || x >= width_ || y < 0 || y >= height_) {
        throw Exception(invalidImageException, "The point lies outside the picture.");
    }
    return pixels()[static_cast<std::size_t>(y) * width_ + x];
}

bool Image::operator==(const Image& other) const {
    // Heights need no comparison: the constructor ensures width times height pixels, so equal
    // widths and equally many pixels mean equal heights.
    return width_ == other.width_ && scale_ == other.scale_ && std::ranges::equal(pixels(), other.pixels());
}

}  // namespace platform
