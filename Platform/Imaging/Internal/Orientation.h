#pragma once

// A camera stores a picture as its sensor saw it and says in the file how to turn it upright.

#include <cstdint>

#include <Platform/Imaging/Image.h>

namespace platform {

/// The values of the EXIF orientation tag: how the stored rows must be turned to stand upright.
enum class Orientation : std::uint8_t {
    up = 1,
    upMirrored,
    down,
    downMirrored,
    leftMirrored,
    right,
    rightMirrored,
    left,
};

/// The orientation that an APP1 segment gives, or `up` when it gives none that can be read.
Orientation exifOrientation(ByteView segment);

Image turnUpright(const Image& image, Orientation orientation);

}  // namespace platform
