#pragma once

// Pictures and GIFs that a user attaches to a transfer are made small before they travel.

#include <cstddef>
#include <cstdint>
#include <expected>
#include <functional>
#include <optional>
#include <string>

#include <Platform/Core/Time/Date.h>
#include <Platform/Core/Values/Bytes.h>
#include <Platform/Imaging/Image.h>

namespace zenop {

/// The box that a processed picture must fit into, and the JPEG quality. Immutable.
class ImageProcessingConfiguration {
public:
    /// `compressionLevel` runs from 0 to 1.
    ImageProcessingConfiguration(platform::Image::Size maximumImageSize, double compressionLevel)
        : maximumImageSize_(maximumImageSize), compressionLevel_(compressionLevel) {}

    platform::Image::Size maximumImageSize() const { return maximumImageSize_; }
    double compressionLevel() const { return compressionLevel_; }

    /// 1920 by 1920 at 0.6: an attached picture.
    static const ImageProcessingConfiguration& image();
    /// 220 by 220 at 0.6: each frame of an attached GIF.
    static const ImageProcessingConfiguration& gif();

private:
    platform::Image::Size maximumImageSize_;
    double compressionLevel_;
};

enum class ProcessedImageType { jpeg = 0, gif = 1 };

std::optional<ProcessedImageType> processedImageTypeFromRawValue(std::int64_t rawValue);

/// The encoded picture and its encoding. Immutable.
class ProcessedImage {
public:
    ProcessedImage(platform::Bytes data, ProcessedImageType type) : data_(std::move(data)), type_(type) {}

    const platform::Bytes& data() const { return data_; }
    ProcessedImageType type() const { return type_; }

private:
    platform::Bytes data_;
    ProcessedImageType type_;
};

enum class ImageProcessingErrorType { processingFailed = 0, timeout = 1, tooLarge = 2 };

std::optional<ImageProcessingErrorType> imageProcessingErrorTypeFromRawValue(std::int64_t rawValue);

/// Why a GIF could not be processed. An error of its own, outside the library's error domain. Immutable.
class ImageProcessingError {
public:
    ImageProcessingError(ImageProcessingErrorType type, std::optional<std::string> description)
        : type_(type), description_(std::move(description)) {}

    ImageProcessingErrorType type() const { return type_; }
    const std::optional<std::string>& _description() const { return description_; }

    bool operator==(const ImageProcessingError&) const = default;

private:
    ImageProcessingErrorType type_;
    std::optional<std::string> description_;
};

using ImageProcessingResult = std::expected<ProcessedImage, ImageProcessingError>;

/// How a GIF is re-encoded: each frame fits `configuration`, the whole stays within `maximumSize` bytes and `timeout`.
struct GifProcessing {
    std::size_t maximumSize = 1'048'576;
    ImageProcessingConfiguration configuration = ImageProcessingConfiguration::gif();
    platform::Seconds timeout{10.0};
    platform::Seconds frameDelay{0.1};
    /// 0 plays the GIF for ever.
    int loopCount = 0;
};

/// Scales pictures and re-encodes GIFs. Stateless: any thread.
class ImageProcessingUtility {
public:
    /// Scales the picture down (never up) to fit the configuration's box and encodes it as a JPEG. Never fails.
    ProcessedImage process(const platform::Image& image, const ImageProcessingConfiguration& configuration) const;

    /// Re-encodes a GIF frame by frame with the standard `GifProcessing`; frames that cannot be read are left out. The
    /// completion comes once: on the main queue, except for bytes that are no GIF or hold no frame (at once, on this
    /// thread) and a result file that cannot be read back (on a background thread).
    void processGif(platform::Bytes data, std::function<void(ImageProcessingResult)> completion) const;
    void processGif(platform::Bytes data, const GifProcessing& processing,
                    std::function<void(ImageProcessingResult)> completion) const;
};

}  // namespace zenop
