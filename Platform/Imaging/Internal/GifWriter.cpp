/*
 * Writes animated GIFs through giflib in two stages. `add` flattens each frame onto white, reduces
 * it to palette indices and keeps it in memory. `finish` then writes everything in one go, because
 * the screen size comes first in the file and depends on all frames. The open file handle doubles
 * as the sign that the GIF is still unwritten.
 */
#include <algorithm>
#include <cmath>

#include <gif_lib.h>

#include <Platform/Core/Utilities/Handle.h>
#include <Platform/Imaging/Animation.h>
#include <Platform/Imaging/Internal/Formats.h>

namespace platform {
namespace {

constexpr int paletteSize = 256;

// Serves as the deleter of the handle, where nobody can receive an error; `finish` therefore
// closes the file itself.
void closeGif(GifFileType* gif) {
    EGifCloseFile(gif, nullptr);
}

void freePalette(ColorMapObject* palette) {
    GifFreeMapObject(palette);
}

// Blends with white, where adding 127 rounds to the nearest value. Black at alpha 128 gives 255 -
// 32767 / 255 = 127; alpha 0 gives 255, and alpha 255 leaves the colour as it is.
std::uint8_t overWhite(std::uint8_t colour, std::uint8_t alpha) {
    return static_cast<std::uint8_t>(255 - ((255 - colour) * alpha + 127) / 255);
}

}  // namespace

/// A frame as the file will hold it: indices into a palette of its own.
struct QuantisedFrame {
    int width = 0;
    int height = 0;
    int delayCentiseconds = 0;
    std::vector<GifColorType> palette;
    // One byte per pixel, rows from the top, `width` times `height` in all.
    std::vector<GifByteType> indices;
};

struct GifWriter::State {
    Handle<GifFileType, closeGif> file;
    std::vector<QuantisedFrame> frames;

    // Reads the error from the open file, so it must not be called once `finish` has released the
    // handle.
    Failure failure() const {
        const char* description = GifErrorString(file->Error);
        return imagingFailure(ImagingFailure::notEncodable, description ? description : "The GIF cannot be written.");
    }
};

GifWriter::GifWriter(std::unique_ptr<State> state) : state_(std::move(state)) {}
GifWriter::GifWriter(GifWriter&&) noexcept = default;
GifWriter& GifWriter::operator=(GifWriter&&) noexcept = default;
// Defined here, like the moves, because `std::unique_ptr` needs the complete `State` to destroy
// it. A writer that was moved from has no state and can only be assigned to or destroyed.
GifWriter::~GifWriter() = default;

Result<GifWriter> GifWriter::create(const Path& path) {
    int error = 0;
    // giflib creates the file for its owner alone.
    Handle<GifFileType, closeGif> file(EGifOpenFileName(path.c_str(), false, &error));
    if (!file) {
        const char* description = GifErrorString(error);
        return imagingFailure(ImagingFailure::notEncodable, description ? description : "The file cannot be made.");
    }
    return GifWriter(std::make_unique<State>(State{std::move(file), {}}));
}

// Touches only memory, so trouble with the disk first shows in `finish`. The channels are split
// because giflib's quantiser takes three separate planes.
void GifWriter::add(const Image& frame, Seconds delay) {
    const std::size_t count = frame.pixels().size();
    std::vector<GifByteType> red(count), green(count), blue(count);
    for (std::size_t i = 0; i < count; ++i) {
        const Pixel pixel = frame.pixels()[i];
        red[i] = overWhite(pixel.red, pixel.alpha);
        green[i] = overWhite(pixel.green, pixel.alpha);
        blue[i] = overWhite(pixel.blue, pixel.alpha);
    }

    // The format holds a delay as 16 bits of hundredths of a second: 0.04 s becomes 4, while 700 s
    // is cut from 70000 to 65535.
    QuantisedFrame quantised{
        .width = frame.width(),
        .height = frame.height(),
        .delayCentiseconds = static_cast<int>(std::clamp(std::lround(delay.count() * 100), 0L, 65535L)),
        .palette = std::vector<GifColorType>(paletteSize),
        .indices = std::vector<GifByteType>(count),
    };
    // Median cut over the frame's own colours; it fails only when memory runs out.
    int colours = paletteSize;
    if (GifQuantizeBuffer(frame.width(), frame.height(), &colours, red.data(), green.data(), blue.data(),
                          quantised.indices.data(), quantised.palette.data()) == GIF_ERROR) {
        throw std::bad_alloc();
    }
    state_->frames.push_back(std::move(quantised));
}

std::size_t GifWriter::frameCount() const {
    return state_->frames.size();
}

Result<> GifWriter::finish(int loopCount) {
    if (!state_->file) return imagingFailure(ImagingFailure::notEncodable, "The GIF is already written.");
    GifFileType* gif = state_->file.get();
    // Starting from 1 keeps the screen from being empty when no frame was added.
    int width = 1;
    int height = 1;
    for (const QuantisedFrame& frame : state_->frames) {
        width = std::max(width, frame.width);
        height = std::max(height, frame.height);
    }

    // Must come before the screen descriptor, which writes the header with the version in it.
    EGifSetGifVersion(gif, true);
    if (EGifPutScreenDesc(gif, width, height, 8, 0, nullptr) == GIF_ERROR) return state_->failure();

    const GifByteType application[] = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
    // The identifier 1, then the count with its low byte first: 300 becomes 44, 1. Only 0 to 65535
    // fits.
    const GifByteType loop[] = {1, static_cast<GifByteType>(loopCount & 0xFF),
                                static_cast<GifByteType>(loopCount >> 8 & 0xFF)};
    if (EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_ERROR ||
        EGifPutExtensionBlock(gif, sizeof application, application) == GIF_ERROR ||
        EGifPutExtensionBlock(gif, sizeof loop, loop) == GIF_ERROR || EGifPutExtensionTrailer(gif) == GIF_ERROR) {
        return state_->failure();
    }

    // Frames stay in place after their delay, so a smaller frame leaves the margins of a larger
    // predecessor visible.
    for (QuantisedFrame& frame : state_->frames) {
        const GraphicsControlBlock control{.DisposalMode = DISPOSE_DO_NOT,
                                           .UserInputFlag = false,
                                           .DelayTime = frame.delayCentiseconds,
                                           .TransparentColor = NO_TRANSPARENT_COLOR};
        GifByteType extension[4];
        const std::size_t length = EGifGCBToExtension(&control, extension);
        // giflib accepts only powers of two as a colour count, so the full 256 entries are passed
        // even when the frame uses fewer. It copies the map into the file's state, so this one may
        // go at the end of each round.
        const Handle<ColorMapObject, freePalette> palette(GifMakeMapObject(paletteSize, frame.palette.data()));
        if (!palette) throw std::bad_alloc();
        // The control block applies to the image that follows it, hence this order.
        if (EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length), extension) == GIF_ERROR ||
            EGifPutImageDesc(gif, 0, 0, frame.width, frame.height, false, palette.get()) == GIF_ERROR) {
            return state_->failure();
        }
        for (int row = 0; row < frame.height; ++row) {
            if (EGifPutLine(gif, &frame.indices[static_cast<std::size_t>(row) * frame.width], frame.width) ==
                GIF_ERROR) {
                return state_->failure();
            }
        }
    }

    int error = 0;
    // `release` gives up ownership first, or the handle would close the file a second time. It
    // also leaves the handle empty, which makes a later `finish` fail at its first check.
    const bool closed = EGifCloseFile(state_->file.release(), &error) == GIF_OK;
    if (!closed) {
        const char* description = GifErrorString(error);
        return imagingFailure(ImagingFailure::notEncodable, description ? description : "The GIF cannot be closed.");
    }
    return {};
}

}  // namespace platform
