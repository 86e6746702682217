#pragma once

// One reader per file format. Pictures come from other people: whatever the bytes are, a reader returns.

#include <cstdint>
#include <string_view>

#include <Platform/Imaging/Image.h>

namespace platform {

static_assert(sizeof(Pixel) == 4, "The codecs read and write rows of pixels as RGBA bytes.");

Result<Image> decodeJpeg(ByteView file, double scale);
Result<Image> decodePng(ByteView file, double scale);
Result<Image> decodeGif(ByteView file, double scale);

Failure imagingFailure(ImagingFailure failure, std::string_view description);

/// Whether a picture of that size can exist. A reader asks before it allocates.
Result<> checkImageSize(std::int64_t width, std::int64_t height);

}  // namespace platform
