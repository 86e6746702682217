#include <algorithm>

#include <gif_lib.h>

#include <Platform/Core/Utilities/Handle.h>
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

/// Reads one extension record, of which only the graphics control block matters.
bool readExtension(GifFileType& gif, GraphicsControlBlock& control) {
    int code = 0;
    GifByteType* block = nullptr;
    if (!DGifGetExtension(&gif, &code, &block)) return false;
    if (block && code == GRAPHICS_EXT_FUNC_CODE) DGifExtensionToGCB(block[0], block + 1, &control);
    while (block) {
        if (!DGifGetExtensionNext(&gif, &block)) return false;
    }
    return true;
}

/// Reads up to the next frame's pixels. Its place and palette are then in `gif.Image`.
Result<GraphicsControlBlock> advanceToFrame(GifFileType& gif) {
    GraphicsControlBlock control{.TransparentColor = NO_TRANSPARENT_COLOR};
    for (GifRecordType record{}; DGifGetRecordType(&gif, &record);) {
        if (record == TERMINATE_RECORD_TYPE) return gifFailure(D_GIF_ERR_NO_IMAG_DSCR);
        if (record == IMAGE_DESC_RECORD_TYPE) {
            if (!DGifGetImageHeader(&gif)) break;
            return control;
        }
        if (!readExtension(gif, control)) break;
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

/// Draws the frame that `advanceToFrame` found over `canvas`, which is large enough for it.
Result<> drawFrame(GifFileType& gif, int transparentIndex, std::span<Pixel> canvas, std::size_t canvasWidth) {
    const GifImageDesc& frame = gif.Image;
    const ColorMapObject* palette = frame.ColorMap ? frame.ColorMap : gif.SColorMap;
    if (!palette) return gifFailure(D_GIF_ERR_NO_COLOR_MAP);

    std::vector<GifPixelType> indices(frame.Width);
    for (const int row : rowOrder(frame)) {
        if (!DGifGetLine(&gif, indices.data(), frame.Width)) return gifFailure(gif.Error);
        const auto line = canvas.subspan((frame.Top + row) * canvasWidth + frame.Left, indices.size());
        for (std::size_t x = 0; x < indices.size(); ++x) {
            if (indices[x] == transparentIndex || indices[x] >= palette->ColorCount) continue;
            const GifColorType& colour = palette->Colors[indices[x]];
            line[x] = {colour.Red, colour.Green, colour.Blue};
        }
    }
    return {};
}

}  // namespace

Result<Image> decodeGif(ByteView file, double scale) {
    int error = 0;
    const Handle<GifFileType, closeGif> gif(DGifOpen(&file, readFromMemory, &error));
    if (!gif) return gifFailure(error);

    const auto control = advanceToFrame(*gif);
    if (!control) return Failure(control.error());
    const GifImageDesc& frame = gif->Image;
    if (const auto size = checkImageSize(frame.Width, frame.Height); !size) return Failure(size.error());

    // Some encoders give a screen that is smaller than the first frame.
    const int width = std::max(gif->SWidth, frame.Left + frame.Width);
    const int height = std::max(gif->SHeight, frame.Top + frame.Height);
    if (const auto size = checkImageSize(width, height); !size) return Failure(size.error());

    std::vector<Pixel> canvas(static_cast<std::size_t>(width) * height, Pixel::transparent());
    if (const auto drawn = drawFrame(*gif, control->TransparentColor, canvas, width); !drawn) {
        return Failure(drawn.error());
    }
    return Image(width, height, std::move(canvas), scale);
}

}  // namespace platform
