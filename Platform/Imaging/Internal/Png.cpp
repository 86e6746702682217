/*
 * Decodes a PNG in memory to 8-bit RGBA with libpng's simplified interface, in two steps: the
 * header gives the size, which is checked before the pixels are allocated and read.
 */
#include <png.h>

#include <Platform/Core/Utilities/Handle.h>
#include <Platform/Imaging/Internal/Formats.h>

namespace platform {

Result<Image> decodePng(ByteView file, double scale) {
    png_image png{.version = PNG_IMAGE_VERSION};
    // Frees what libpng holds on every way out, including the early return for a refused size.
    const Handle<png_image, png_image_free> reading(&png);

    if (!png_image_begin_read_from_memory(&png, file.data(), file.size())) {
        return imagingFailure(ImagingFailure::corrupt, png.message);
    }
    if (const auto size = checkImageSize(png.width, png.height); !size) return Failure(size.error());

    png.format = PNG_FORMAT_RGBA;
    // libpng would otherwise take 16-bit samples for linear light and brighten them.
    png.flags |= PNG_IMAGE_FLAG_16BIT_sRGB;
    std::vector<Pixel> pixels(static_cast<std::size_t>(png.width) * png.height);
    // A row stride of 0 means rows without gaps, as `pixels` has them.
    if (!png_image_finish_read(&png, nullptr, pixels.data(), 0, nullptr)) {
        return imagingFailure(ImagingFailure::corrupt, png.message);
    }
    return Image(static_cast<int>(png.width), static_cast<int>(png.height), std::move(pixels), scale);
}

}  // namespace platform
