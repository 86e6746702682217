#include <algorithm>
#include <array>
#include <limits>
#include <optional>

#include <Platform/Imaging/Animation.h>
#include <Platform/Imaging/Internal/Formats.h>

namespace platform {
namespace {

Failure corrupt(std::string_view description) {
    return imagingFailure(ImagingFailure::corrupt, description);
}

Failure endsTooEarly() {
    return corrupt("The GIF ends before its last record does.");
}

/// The bytes of the file in their order. Reading past the end gives nothing and leaves the rest as it was.
class Reader {
public:
    explicit Reader(ByteView bytes) : rest_(bytes) {}

    std::optional<ByteView> take(std::size_t count) {
        if (count > rest_.size()) return std::nullopt;
        const ByteView taken = rest_.first(count);
        rest_ = rest_.subspan(count);
        return taken;
    }

    std::optional<std::uint8_t> byte() {
        const auto taken = take(1);
        return taken ? std::optional((*taken)[0]) : std::nullopt;
    }

private:
    ByteView rest_;
};

int little16(ByteView bytes, std::size_t place) {
    return bytes[place] | bytes[place + 1] << 8;
}

using Palette = std::vector<Pixel>;

/// A palette of 2 to 256 colours, whose size the low three bits of `flags` give.
std::optional<Palette> readPalette(Reader& reader, std::uint8_t flags) {
    const std::size_t count = std::size_t{2} << (flags & 0x07);
    const auto bytes = reader.take(3 * count);
    if (!bytes) return std::nullopt;
    Palette palette;
    for (std::size_t colour = 0; colour < count; ++colour) {
        palette.push_back({(*bytes)[3 * colour], (*bytes)[3 * colour + 1], (*bytes)[3 * colour + 2]});
    }
    return palette;
}

/// Reads data sub-blocks up to their terminator, handing each to `block`.
template <class Block>
Result<> readSubBlocks(Reader& reader, Block&& block) {
    for (;;) {
        const auto length = reader.byte();
        if (!length) return endsTooEarly();
        if (*length == 0) return {};
        const auto data = reader.take(*length);
        if (!data) return endsTooEarly();
        block(*data);
    }
}

/// What the file says once for all frames.
struct Screen {
    int width = 0;
    int height = 0;
    std::optional<Palette> palette;
};

Result<Screen> readScreen(Reader& reader) {
    const auto header = reader.take(13);
    if (!header || !asText(*header).starts_with("GIF")) {
        return imagingFailure(ImagingFailure::unknownFormat, "The GIF's header cannot be read.");
    }
    Screen screen{.width = little16(*header, 6), .height = little16(*header, 8)};
    if (const std::uint8_t flags = (*header)[10]; flags & 0x80) {
        screen.palette = readPalette(reader, flags);
        if (!screen.palette) return imagingFailure(ImagingFailure::unknownFormat, "The GIF's palette cannot be read.");
    }
    return screen;
}

enum class Disposal { keep, clear, restore };

/// What the extensions before a frame say about it, and what the file says once for all frames.
struct Extensions {
    Seconds delay{};
    Disposal disposal = Disposal::keep;
    std::optional<int> transparentIndex;
    std::optional<int> loopCount;

    void forgetFrame() {
        delay = {};
        disposal = Disposal::keep;
        transparentIndex.reset();
    }
};

constexpr std::uint8_t graphicsControlLabel = 0xF9;
constexpr std::uint8_t applicationLabel = 0xFF;

/// Reads one extension record, of which the graphics control block and the loop count matter.
Result<> readExtension(Reader& reader, Extensions& extensions) {
    const auto label = reader.byte();
    if (!label) return endsTooEarly();
    static constexpr std::string_view loopingApplications[] = {"NETSCAPE2.0", "ANIMEXTS1.0"};
    int index = 0;
    bool looping = false;
    return readSubBlocks(reader, [&](ByteView block) {
        if (*label == graphicsControlLabel && index == 0 && block.size() == 4) {
            const int disposal = block[0] >> 2 & 0x07;
            extensions.disposal = disposal == 2 ? Disposal::clear : disposal == 3 ? Disposal::restore : Disposal::keep;
            extensions.delay = Seconds(little16(block, 1) / 100.0);
            if (block[0] & 0x01) extensions.transparentIndex = block[3];
        }
        if (*label == applicationLabel && index == 0) {
            looping = std::ranges::find(loopingApplications, asText(block)) != std::end(loopingApplications);
        }
        if (looping && index == 1 && block.size() >= 3 && block[0] == 1) extensions.loopCount = little16(block, 1);
        ++index;
    });
}

/// A frame as the file holds it: its place on the screen, its palette and its compressed pixels.
struct Frame {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool interlaced = false;
    std::optional<Palette> palette;
    int minimumCodeSize = 0;
    Bytes data;
};

/// Reads up to and including the next frame. Nothing at the end of the file; an error where its records break off.
Result<std::optional<Frame>> readFrame(Reader& reader, Extensions& extensions) {
    constexpr std::uint8_t imageSeparator = 0x2C, extensionIntroducer = 0x21, trailer = 0x3B;
    extensions.forgetFrame();
    for (;;) {
        const auto record = reader.byte();
        if (!record) return endsTooEarly();
        if (*record == trailer) return std::nullopt;
        if (*record == extensionIntroducer) {
            if (const auto read = readExtension(reader, extensions); !read) return Failure(read.error());
            continue;
        }
        if (*record != imageSeparator) return corrupt("The GIF holds a record of an unknown kind.");

        const auto descriptor = reader.take(9);
        if (!descriptor) return endsTooEarly();
        Frame frame{.left = little16(*descriptor, 0),
                    .top = little16(*descriptor, 2),
                    .width = little16(*descriptor, 4),
                    .height = little16(*descriptor, 6),
                    .interlaced = ((*descriptor)[8] & 0x40) != 0};
        if (const std::uint8_t flags = (*descriptor)[8]; flags & 0x80) {
            frame.palette = readPalette(reader, flags);
            if (!frame.palette) return endsTooEarly();
        }
        const auto codeSize = reader.byte();
        if (!codeSize) return endsTooEarly();
        frame.minimumCodeSize = *codeSize;
        const auto read = readSubBlocks(
            reader, [&](ByteView block) { frame.data.insert(frame.data.end(), block.begin(), block.end()); });
        if (!read) return Failure(read.error());
        return frame;
    }
}

/// The palette indices of a frame's pixels, in the order in which the file holds them, from its LZW codes: of
/// variable width up to 12 bits, least significant bit first. Codes after the last pixel are not read. A full code
/// table stays as it is until the next clear code.
Result<std::vector<std::uint16_t>> decompress(ByteView data, int minimumCodeSize, std::size_t pixelCount) {
    constexpr int widest = 12;
    constexpr int tableSize = 1 << widest;
    // The clear and end codes must fit beside a table of at least one entry.
    if (minimumCodeSize < 1 || minimumCodeSize >= widest) return corrupt("The frame's code size is out of range.");
    const int clearCode = 1 << minimumCodeSize;
    const int endCode = clearCode + 1;

    // Each code above the end code stands for the string of its prefix code followed by one index.
    std::array<std::uint16_t, tableSize> prefix{};
    std::array<std::uint16_t, tableSize> suffix{};
    std::array<std::uint16_t, tableSize> firstIndex{};
    for (int code = 0; code < clearCode; ++code) {
        suffix[code] = firstIndex[code] = static_cast<std::uint16_t>(code);
    }

    std::vector<std::uint16_t> indices;
    std::vector<std::uint16_t> string;
    string.reserve(tableSize);
    const auto put = [&](int code) {
        string.clear();
        for (; code >= clearCode; code = prefix[code]) {
            string.push_back(suffix[code]);
        }
        string.push_back(static_cast<std::uint16_t>(code));
        const std::size_t room = pixelCount - indices.size();
        indices.insert(indices.end(), string.rbegin(), string.rbegin() + std::min(room, string.size()));
    };

    int width = minimumCodeSize + 1;
    int nextCode = clearCode + 2;
    int previous = -1;
    std::uint32_t bits = 0;
    int bitCount = 0;
    std::size_t place = 0;
    while (indices.size() < pixelCount) {
        for (; bitCount < width; bitCount += 8) {
            if (place == data.size()) return corrupt("The frame's pixels end before the frame does.");
            bits |= static_cast<std::uint32_t>(data[place++]) << bitCount;
        }
        const int code = static_cast<int>(bits & ((1u << width) - 1));
        bits >>= width;
        bitCount -= width;

        if (code == clearCode) {
            width = minimumCodeSize + 1;
            nextCode = clearCode + 2;
            previous = -1;
            continue;
        }
        if (code == endCode) return corrupt("The frame's pixels end before the frame does.");
        if (previous < 0) {
            if (code > endCode) return corrupt("The frame's pixels are damaged.");
        } else {
            if (code > nextCode) return corrupt("The frame's pixels are damaged.");
            if (nextCode < tableSize) {
                prefix[nextCode] = static_cast<std::uint16_t>(previous);
                firstIndex[nextCode] = firstIndex[previous];
                suffix[nextCode] = code == nextCode ? firstIndex[previous] : firstIndex[code];
                if (++nextCode == 1 << width && width < widest) ++width;
            }
        }
        put(code);
        previous = code;
    }
    return indices;
}

/// The frame's rows in the order in which the file holds them.
std::vector<int> rowOrder(const Frame& frame) {
    struct Pass {
        int first;
        int step;
    };
    static constexpr Pass interlaced[] = {{0, 8}, {4, 8}, {2, 4}, {1, 2}};
    static constexpr Pass sequential[] = {{0, 1}};

    std::vector<int> rows;
    for (const Pass& pass : frame.interlaced ? std::span<const Pass>(interlaced) : sequential) {
        for (int row = pass.first; row < frame.height; row += pass.step) {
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

    /// Draws a frame's decoded indices. What lies outside the screen is dropped.
    void draw(const Frame& frame, const Palette& palette, std::span<const std::uint16_t> indices,
              std::optional<int> transparentIndex) {
        const std::vector<int> rows = rowOrder(frame);
        for (std::size_t stored = 0; stored < rows.size(); ++stored) {
            const int y = frame.top + rows[stored];
            if (y >= height_) continue;
            const auto row = indices.subspan(stored * frame.width, frame.width);
            for (int x = frame.left; x < std::min(width_, frame.left + frame.width); ++x) {
                const std::uint16_t index = row[x - frame.left];
                if (index == transparentIndex || index >= palette.size()) continue;
                at(x, y) = palette[index];
            }
        }
    }

    void clear(const Frame& frame) {
        for (int y = frame.top; y < std::min(height_, frame.top + frame.height); ++y) {
            for (int x = frame.left; x < std::min(width_, frame.left + frame.width); ++x) {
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

/// The frame's indices, or why it cannot be drawn.
Result<std::vector<std::uint16_t>> indicesOf(const Frame& frame, const Screen& screen) {
    if (const auto size = checkImageSize(frame.width, frame.height); !size) return Failure(size.error());
    if (!frame.palette && !screen.palette) return corrupt("The frame has no palette.");
    return decompress(frame.data, frame.minimumCodeSize,
                      static_cast<std::size_t>(frame.width) * static_cast<std::size_t>(frame.height));
}

Result<Animation> decodeFrames(ByteView file, double scale, std::size_t frameLimit) {
    Reader reader(file);
    const auto screen = readScreen(reader);
    if (!screen) return Failure(screen.error());

    std::optional<Canvas> canvas;
    std::size_t affordable = frameLimit;
    Animation animation;
    Extensions extensions;
    // The first reason why a frame was left out, or why the records broke off.
    std::optional<Error> unreadable;
    while (animation.frames.size() < std::min(frameLimit, affordable)) {
        auto frame = readFrame(reader, extensions);
        if (!frame) {
            unreadable = unreadable.value_or(frame.error());
            break;
        }
        if (!*frame) break;

        // A frame that cannot be read is left out, and those after it are drawn over what came before it.
        const auto indices = indicesOf(**frame, *screen);
        if (!indices) {
            unreadable = unreadable.value_or(indices.error());
            continue;
        }
        if (!canvas) {
            // Some encoders give a screen that is smaller than the first frame.
            const int width = std::max(screen->width, (*frame)->left + (*frame)->width);
            const int height = std::max(screen->height, (*frame)->top + (*frame)->height);
            if (const auto size = checkImageSize(width, height); !size) return Failure(size.error());
            canvas.emplace(width, height);
            affordable = std::max<std::size_t>(1, Image::maximumPixelCount / canvas->pixelCount());
        }

        std::optional<std::vector<Pixel>> previous;
        if (extensions.disposal == Disposal::restore) previous = canvas->save();
        canvas->draw(**frame, (*frame)->palette ? *(*frame)->palette : *screen->palette, *indices,
                     extensions.transparentIndex);
        animation.frames.push_back({canvas->snapshot(scale), extensions.delay});
        if (extensions.disposal == Disposal::clear) canvas->clear(**frame);
        if (previous) canvas->restore(std::move(*previous));
    }
    if (animation.frames.empty()) {
        return Failure(unreadable.value_or(imagingFailure(ImagingFailure::noFrame, "The GIF holds no frame.").error()));
    }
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
    if (const auto checked = checkAnimation(gif); !checked) return Failure(checked.error());
    return decodeFrames(gif, scale, std::numeric_limits<std::size_t>::max());
}

Result<> checkAnimation(ByteView gif) {
    if (!asText(gif).starts_with("GIF8")) return imagingFailure(ImagingFailure::unknownFormat, "The bytes are no GIF.");
    Reader reader(gif);
    const auto screen = readScreen(reader);
    if (!screen) return Failure(screen.error());
    Extensions extensions;
    // Records that break off before a frame fail the decoding in their own way.
    const auto first = readFrame(reader, extensions);
    if (first && !*first) return imagingFailure(ImagingFailure::noFrame, "The GIF holds no frame.");
    return {};
}

}  // namespace platform
