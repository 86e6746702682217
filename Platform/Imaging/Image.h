#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include <Platform/Core/Errors/Error.h>
#include <Platform/Core/Values/Bytes.h>

namespace platform {

inline constexpr std::string_view imagingErrorDomain = "ImagingErrorDomain";

/// The codes of `imagingErrorDomain`.
/// `noFrame`: a well-formed file that holds no picture.
enum class ImagingFailure { unknownFormat = 1, corrupt, tooLarge, notEncodable, noFrame };

/// An sRGB colour, not multiplied by its alpha.
struct Pixel {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    std::uint8_t alpha = 255;

    static constexpr Pixel white() { return {255, 255, 255}; }
    static constexpr Pixel transparent() { return {.alpha = 0}; }

    bool operator==(const Pixel&) const = default;
};

/// A picture in memory: immutable and cheap to copy. Any thread.
class Image {
public:
    /// A file that claims more is refused before anything is allocated for it.
    static constexpr std::size_t maximumPixelCount = 64 * 1024 * 1024;

    /// A size in points.
    struct Size {
        double width = 0;
        double height = 0;

        bool operator==(const Size&) const = default;
    };

    /// `pixels` are the rows from the top, and `scale` is pixels per point. Both ways throw for a size without pixels
    /// or with too many, and this one also when `pixels` does not fill it.
    Image(int width, int height, std::vector<Pixel> pixels, double scale = 1);
    static Image filled(int width, int height, Pixel colour, double scale = 1);

    /// Reads a JPEG (turned upright as its camera said), a PNG or the first frame of a GIF, telling them apart by their
    /// first bytes.
    static Result<Image> decode(ByteView file, double scale = 1);

    /// The picture resampled to `width` by `height` pixels at the same scale, mixing colours in linear light so that
    /// edges stay clean. Throws for a size that the constructor refuses.
    Image scaled(int width, int height) const;

    /// `quality` runs from 0 to 1. White shows through what is transparent.
    Result<Bytes> encodeJpeg(double quality) const;

    // In pixels.
    int width() const { return width_; }
    int height() const { return height_; }

    double scale() const { return scale_; }
    Size size() const { return {width_ / scale_, height_ / scale_}; }

    std::span<const Pixel> pixels() const { return *pixels_; }
    Pixel pixel(int x, int y) const;

    bool operator==(const Image& other) const;

private:
    int width_;
    int height_;
    double scale_;
    std::shared_ptr<const std::vector<Pixel>> pixels_;
};

}  // namespace platform
