#include <algorithm>
#include <limits>
#include <optional>

#include <gif_lib.h>

#include <Platform/Core/Utilities/Handle.h>
#include <Platform/Imaging/Animation.h>
#include <Platform/Imaging/Internal/Formats.h>

namespace platform {
namespace {

void closeGif(GifFileType* gif) {
    DGifCloseFile(gif, nullptr);
}

int readFromMemory(GifFileType* gif, GifByteType* buffer, int wanted) {
    auto& rest = *static_cast<ByteView*>(gif->UserData);
    const std::size_t count = std::min<std::size_t>(wanted, rest.size());
    std::copy_n(rest.begin(), count, buffer);
    rest = rest.subspan(count);
    return static_cast<int>(count);
}

Failure gifFailure(int code) {
    const char* description = GifErrorString(code);
    return imagingFailure(ImagingFailure::corrupt, description ? description : "The GIF cannot be read.");
}

/// What the extensions before a frame say, and what the file says once for all frames.
struct Extensions {
    GraphicsControlBlock control{.TransparentColor = NO_TRANSPARENT_COLOR};
    std::optional<int> loopCount;
};

/// Reads the loop count from the sub-block of an application extension that names a looping browser.
void readLoopCount(GifFileType& gif, GifByteType*& block, Extensions& extensions) {
    static constexpr std::string_view loopingApplications[] = {"NETSCAPE2.0", "ANIMEXTS1.0"};
    const std::string_view name(reinterpret_cast<const char*>(block + 1), block[0]);
    if (std::ranges::find(loopingApplications, name) == std::end(loopingApplications)) return;
    if (!DGifGetExtensionNext(&gif, &block) || !block) return;
    if (block[0] >= 3 && block[1] == 1) extensions.loopCount = block[2] | block[3] << 8;
}

/// Reads one extension record, of which the graphics control block and the loop count matter.
bool readExtension(GifFileType& gif, Extensions& extensions) {
    int code = 0;
    GifByteType* block = nullptr;
    if (!DGifGetExtension(&gif, &code, &block)) return false;
    if (block && code == GRAPHICS_EXT_FUNC_CODE) DGifExtensionToGCB(block[0], block + 1, &extensions.control);
    if (block && code == APPLICATION_EXT_FUNC_CODE) readLoopCount(gif, block, extensions);
    while (block) {
        if (!DGifGetExtensionNext(&gif, &block)) return false;
    }
    return true;
}

/// Reads up to the next frame's pixels, whose place and palette are then in `gif.Image`. False at the end of the file.
Result<bool> advanceToFrame(GifFileType& gif, Extensions& extensions) {
    extensions.control = {.TransparentColor = NO_TRANSPARENT_COLOR};
    for (GifRecordType record{}; DGifGetRecordType(&gif, &record);) {
        if (record == TERMINATE_RECORD_TYPE) return false;
        if (record == IMAGE_DESC_RECORD_TYPE) {
            if (!DGifGetImageHeader(&gif)) break;
            return true;
        }
        if (!readExtension(gif, extensions)) break;
    }
    return gifFailure(gif.Error);
}

/// The frame's rows in the order in which the file holds them.
std::vector<int> rowOrder(const GifImageDesc& frame) {
    struct Pass {
        int first;
        int step;
    };
    static constexpr Pass interlaced[] = {{0, 8}, {4, 8}, {2, 4}, {1, 2}};
    static constexpr Pass sequential[] = {{0, 1}};

    std::vector<int> rows;
    for (const Pass& pass : frame.Interlace ? std::span<const Pass>(interlaced) : sequential) {
        for (int row = pass.first; row < frame.Height; row += pass.step) {
            rows.push_back(row);
        }
    }
    return rows;
}

/// The screen on which frames are drawn, with the part of it that a frame covers.
class Canvas {
public:
    Canvas(int width, int height) : width_(width), height_(height), pixels_(pixelCount(), Pixel::transparent()) {}

    std::size_t pixelCount() const { return static_cast<std::size_t>(width_) * height_; }
    Image snapshot(double scale) const { return {width_, height_, pixels_, scale}; }

    /// Draws the frame that `advanceToFrame` found. What lies outside the screen is read and dropped.
    Result<> draw(GifFileType& gif, int transparentIndex) {
        const GifImageDesc& frame = gif.Image;
        const ColorMapObject* palette = frame.ColorMap ? frame.ColorMap : gif.SColorMap;
        if (!palette) return gifFailure(D_GIF_ERR_NO_COLOR_MAP);

        std::vector<GifPixelType> indices(frame.Width);
        for (const int row : rowOrder(frame)) {
            if (!DGifGetLine(&gif, indices.data(), frame.Width)) return gifFailure(gif.Error);
            const int y = frame.Top + row;
            if (y >= height_) continue;
            for (int x = frame.Left; x < std::min(width_, frame.Left + frame.Width); ++x) {
                const GifPixelType index = indices[x - frame.Left];
                if (index == transparentIndex || index >= palette->ColorCount) continue;
                const GifColorType& colour = palette->Colors[index];
                at(x, y) = {colour.Red, colour.Green, colour.Blue};
            }
        }
        return {};
    }

    void clear(const GifImageDesc& frame) {
        for (int y = frame.Top; y < std::min(height_, frame.Top + frame.Height); ++y) {
            for (int x = frame.Left; x < std::min(width_, frame.Left + frame.Width); ++x) {
                at(x, y) = Pixel::transparent();
            }
        }
    }

    std::vector<Pixel> save() const { return pixels_; }
    void restore(std::vector<Pixel> pixels) { pixels_ = std::move(pixels); }

private:
    Pixel& at(int x, int y) { return pixels_[static_cast<std::size_t>(y) * width_ + x]; }

    int width_;
    int height_;
    std::vector<Pixel> pixels_;
};

Result<Animation> decodeFrames(ByteView file, double scale, std::size_t frameLimit) {
    int error = 0;
    const Handle<GifFileType, closeGif> gif(DGifOpen(&file, readFromMemory, &error));
    if (!gif) {
        const char* description = GifErrorString(error);
        return imagingFailure(ImagingFailure::unknownFormat, description ? description : "The GIF cannot be opened.");
    }

    Extensions extensions;
    const auto first = advanceToFrame(*gif, extensions);
    if (!first) return Failure(first.error());
    if (!*first) return imagingFailure(ImagingFailure::noFrame, "The GIF holds no frame.");
    if (const auto size = checkImageSize(gif->Image.Width, gif->Image.Height); !size) return Failure(size.error());

    // Some encoders give a screen that is smaller than the first frame.
    const int width = std::max(gif->SWidth, gif->Image.Left + gif->Image.Width);
    const int height = std::max(gif->SHeight, gif->Image.Top + gif->Image.Height);
    if (const auto size = checkImageSize(width, height); !size) return Failure(size.error());

    Canvas canvas(width, height);
    const std::size_t affordable = std::max<std::size_t>(1, Image::maximumPixelCount / canvas.pixelCount());
    Animation animation;
    std::optional<Error> unreadable;
    for (bool found = true; found && animation.frames.size() < std::min(frameLimit, affordable);) {
        const GraphicsControlBlock control = extensions.control;
        const GifImageDesc frame = gif->Image;
        std::optional<std::vector<Pixel>> previous;
        if (control.DisposalMode == DISPOSE_PREVIOUS) previous = canvas.save();

        if (const auto drawn = canvas.draw(*gif, control.TransparentColor); !drawn) {
            unreadable = drawn.error();
            break;
        }
        animation.frames.push_back({canvas.snapshot(scale), Seconds(control.DelayTime / 100.0)});
        if (control.DisposalMode == DISPOSE_BACKGROUND) canvas.clear(frame);
        if (previous) canvas.restore(std::move(*previous));

        const auto next = advanceToFrame(*gif, extensions);
        found = next && *next;
    }
    if (animation.frames.empty()) return Failure(unreadable.value_or(gifFailure(D_GIF_ERR_NO_IMAG_DSCR).error()));
    animation.loopCount = extensions.loopCount;
    return animation;
}

}  // namespace

Result<Image> decodeGif(ByteView file, double scale) {
    auto animation = decodeFrames(file, scale, 1);
    if (!animation) return Failure(animation.error());
    return std::move(animation->frames.front().image);
}

Result<Animation> decodeAnimation(ByteView gif, double scale) {
    if (!asText(gif).starts_with("GIF8")) return imagingFailure(ImagingFailure::unknownFormat, "The bytes are no GIF.");
    return decodeFrames(gif, scale, std::numeric_limits<std::size_t>::max());
}

}  // namespace platform
