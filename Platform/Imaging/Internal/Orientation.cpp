/*
 * Finds the EXIF orientation in an APP1 segment and rearranges an image's pixels to suit it.
 * `exifOrientation` reads through `TiffReader`, which gives nothing for a range outside the block,
 * so a cut or malformed segment ends as `up`. `turnUpright` returns the image as it is for `up`;
 * otherwise it walks the upright picture row by row and fetches the stored pixel for each place.
 */
#include <Platform/Imaging/Internal/Orientation.h>

#include <array>

namespace platform {
namespace {

constexpr std::uint16_t orientationTag = 0x0112;
constexpr std::uint16_t shortType = 3;

/// Reads the numbers of a TIFF block in its own byte order, and nothing past its end.
class TiffReader {
public:
    explicit TiffReader(ByteView block) : block_(block) {}

    bool isLittleEndian() const { return block_.size() >= 2 && block_[0] == 'I' && block_[1] == 'I'; }
    bool isBigEndian() const { return block_.size() >= 2 && block_[0] == 'M' && block_[1] == 'M'; }

    std::optional<std::uint32_t> read(std::size_t offset, std::size_t size) const {
        // Compared in two steps because `offset + size` could overflow.
        if (offset > block_.size() || size > block_.size() - offset) return std::nullopt;
        std::uint32_t value = 0;
        for (std::size_t i = 0; i < size; ++i) {
            const std::uint32_t byte = block_[offset + i];
            // The bytes 12 01 in little-endian order and 01 12 in big-endian order both give
            // 0x0112.
            value |= isLittleEndian() ? byte << (8 * i) : byte << (8 * (size - 1 - i));
        }
        return value;
    }

private:
    ByteView block_;
};

}  // namespace

Orientation exifOrientation(ByteView segment) {
    static constexpr std::string_view exifHeader{"Exif\0\0", 6};
    if (!asText(segment).starts_with(exifHeader)) return Orientation::up;
    const TiffReader tiff(segment.subspan(exifHeader.size()));
    // From here on, a block that is not little-endian is big-endian, as `read` assumes.
    if (!tiff.isLittleEndian() && !tiff.isBigEndian()) return Orientation::up;

    // Bytes 4 to 7 say where the directory starts, counted from the byte order mark; it opens with
    // a two-byte count.
    const auto directory = tiff.read(4, 4);
    const auto count = directory ? tiff.read(*directory, 2) : std::nullopt;
    if (!count) return Orientation::up;
    for (std::uint32_t entry = 0; entry < *count; ++entry) {
        // Entries take 12 bytes each: with the directory at 8, entry 1 starts at 8 + 2 + 12 = 22.
        const std::size_t offset = *directory + 2 + 12 * static_cast<std::size_t>(entry);
        const auto tag = tiff.read(offset, 2);
        if (!tag) break;
        if (*tag != orientationTag) continue;
        const auto type = tiff.read(offset + 2, 2);
        // A short lies in the first two bytes of the four-byte value field in either byte order.
        const auto value = tiff.read(offset + 8, 2);
        if (type != shortType || !value || *value < 1 || *value > 8) return Orientation::up;
        return static_cast<Orientation>(*value);
    }
    return Orientation::up;
}

Image turnUpright(const Image& image, Orientation orientation) {
    if (orientation == Orientation::up) return image;
    const int width = image.width();
    const int height = image.height();
    // Relies on the order of the enumerators: values 5 to 8 are the ones that exchange rows and
    // columns.
    const bool swapsSides = orientation >= Orientation::leftMirrored;
    const int uprightWidth = swapsSides ? height : width;
    const int uprightHeight = swapsSides ? width : height;

    std::vector<Pixel> pixels;
    pixels.reserve(image.pixels().size());
    for (int y = 0; y < uprightHeight; ++y) {
        for (int x = 0; x < uprightWidth; ++x) {
            // The stored pixel that shows at (x, y).
            const auto [sourceX, sourceY] = [&]() -> std::array<int, 2> {
                switch (orientation) {
                    case Orientation::up: return {x, y};
                    case Orientation::upMirrored: return {width - 1 - x, y};
                    case Orientation::down: return {width - 1 - x, height - 1 - y};
                    case Orientation::downMirrored: return {x, height - 1 - y};
                    case Orientation::leftMirrored: return {y, x};
                    // For a stored 4 by 3 picture the upright one is 3 by 4, and its (0, 0) comes
                    // from (0, 2), the stored bottom left corner.
                    case Orientation::right: return {y, height - 1 - x};
                    case Orientation::rightMirrored: return {width - 1 - y, height - 1 - x};
                    case Orientation::left: return {width - 1 - y, x};
                }
                return {x, y};
            }();
            pixels.push_back(image.pixels()[static_cast<std::size_t>(sourceY) * width + sourceX]);
        }
    }
    return {uprightWidth, uprightHeight, std::move(pixels), image.scale()};
}

}  // namespace platform
