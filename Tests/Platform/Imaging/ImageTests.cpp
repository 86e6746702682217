// The files come from other encoders than the ones under test, and what we write is read by another decoder.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>

#include <fmt/format.h>
#include <jpeglib.h>
#include <stb_image.h>
#include <stb_image_write.h>

#include <Platform/Core/Utilities/Handle.h>
#include <Platform/Imaging/Animation.h>
#include <Platform/Imaging/Image.h>
#include <Tests/Support/TestSupport.h>

namespace platform {

// GoogleTest finds this printer by argument-dependent lookup, which searches the namespace of
// Pixel but not an unnamed namespace within it, so it must stay outside the one below. The unary
// plus turns each channel into an int; without it the stream would write a byte as a character.
void PrintTo(const Pixel& pixel, std::ostream* out) {
    *out << +pixel.red << "/" << +pixel.green << "/" << +pixel.blue << "/" << +pixel.alpha;
}

namespace {

using namespace tests;

constexpr Pixel red{255, 0, 0};
constexpr Pixel green{0, 255, 0};
constexpr Pixel blue{0, 0, 255};

/// 48 by 32: red and green above, blue and `last` below.
Image quarters(Pixel last) {
    // Each row gets two runs of 24 pixels, so 32 rows give the 1536 pixels that a picture of 48 by
    // 32 needs. The colours change at x = 24 and y = 16.
    std::vector<Pixel> pixels;
    for (int y = 0; y < 32; ++y) {
        pixels.insert(pixels.end(), 24, y < 16 ? red : blue);
        pixels.insert(pixels.end(), 24, y < 16 ? green : last);
    }
    return {48, 32, pixels};
}

// Adds up the differences of the four channels and allows 12 in total, not 12 for each, which
// leaves room for JPEG rounding. The subtraction is done in int, so a darker actual value gives a
// negative number and not a wrapped byte.
void expectNear(Pixel actual, Pixel expected) {
    const int distance = std::abs(actual.red - expected.red) + std::abs(actual.green - expected.green) +
                         std::abs(actual.blue - expected.blue) + std::abs(actual.alpha - expected.alpha);
    EXPECT_LE(distance, 12) << testing::PrintToString(actual) << " is not " << testing::PrintToString(expected);
}

void expectQuarters(const Image& image, Pixel last) {
    // A wrong size returns from this helper at once, so the pixels below are not read outside the
    // picture. The four places lie 4 or fewer pixels from the corners, far from the seams where a
    // lossy encoder mixes neighbouring colours.
    ASSERT_EQ(std::pair(image.width(), image.height()), std::pair(48, 32));
    expectNear(image.pixel(4, 4), red);
    expectNear(image.pixel(44, 4), green);
    expectNear(image.pixel(4, 28), blue);
    expectNear(image.pixel(44, 28), last);
}

// The writer callback of stb: `file` is the context pointer given to the stbi_write call, here a
// Bytes. The encoder may deliver its output in several pieces, so each one is added at the end.
void append(void* file, void* data, int size) {
    std::copy_n(static_cast<std::uint8_t*>(data), size, std::back_inserter(*static_cast<Bytes*>(file)));
}

Bytes pngOf(const Image& image) {
    Bytes file;
    // The 4 says that a pixel is four bytes in the order red, green, blue, alpha, so Pixel must
    // have just that layout. A stride of 0 stands for tightly packed rows.
    stbi_write_png_to_func(append, &file, image.width(), image.height(), 4, image.pixels().data(), 0);
    return file;
}

Bytes jpegOf(const Image& image) {
    Bytes file;
    // The encoder skips the fourth byte of each pixel, so alpha does not reach the file. Pictures
    // meant for this function should be opaque if they are to come back alike.
    stbi_write_jpg_to_func(append, &file, image.width(), image.height(), 4, image.pixels().data(), 95);
    return file;
}

/// A progressive JPEG of one pixel with those samples.
Bytes jpegOf(J_COLOR_SPACE space, Bytes samples) {
    jpeg_error_mgr errors;
    // The error handler has to be in place before jpeg_create_compress, which already reports
    // through it. The standard handler ends the process on a fatal error, so no call below needs a
    // check.
    jpeg_compress_struct codec{.err = jpeg_std_error(&errors)};
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_create_compress(&codec);
    // Since the buffer is null and the size 0, libjpeg allocates the memory itself and leaves it
    // to the caller to free.
    jpeg_mem_dest(&codec, &buffer, &size);
    codec.image_width = codec.image_height = 1;
    codec.input_components = static_cast<int>(samples.size());
    codec.in_color_space = space;
    // The defaults depend on in_color_space, which must be set by now. The progressive script
    // comes after them, because it is built from the components they choose and they would reset
    // it.
    jpeg_set_defaults(&codec);
    jpeg_simple_progression(&codec);
    jpeg_start_compress(&codec, TRUE);
    JSAMPROW row = samples.data();
    jpeg_write_scanlines(&codec, &row, 1);
    jpeg_finish_compress(&codec);
    jpeg_destroy_compress(&codec);
    // The final address and length are known only after jpeg_finish_compress, so the buffer gets
    // its owner here. The returned Bytes are copied out before the owner goes out of scope and
    // frees it.
    const Handle<unsigned char, free> owner(buffer);
    return {buffer, buffer + size};
}

/// A screen of 3 by 6. Its frame is one column from (1, 1) down, interlaced, whose own palette replaces a black one:
/// red, green, transparent, blue and red.
Bytes gif() {
    return *decodeHex(
        "47494638396103000600800000000000000000"  // header, screen, global palette
        "21fe02686900"                            // comment
        "21f9040100000300"                        // index 3 is transparent
        "2c0100010001000500c1"                    // frame
        "ff000000ff000000ff808080"                // its palette
        "07078000000301028100"                    // rows 0, 4, 2, 1 and 3 as plain 8-bit codes
        "3b");
}

/// Ends a GIF whose last image's header `file` holds: the compressed pixels in sub-blocks, their terminator, the
/// trailer.
void appendPixelsAndTrailer(Bytes& file, const Bytes& data) {
    // Each sub-block starts with its length in one byte, hence the limit of 255: 600 bytes become
    // blocks of 255, 255 and 90. Empty data gives no block, just the terminator.
    for (std::size_t start = 0; start < data.size(); start += 255) {
        const std::size_t length = std::min<std::size_t>(255, data.size() - start);
        file.push_back(static_cast<std::uint8_t>(length));
        file.insert(file.end(), data.begin() + start, data.begin() + start + length);
    }
    file.push_back(0x00);
    file.push_back(0x3b);
}

/// A screen 200 pixels wide of four colours in a pattern that LZW barely shortens, compressed, as the standard allows,
/// with no clear code once the code table is full: its last thousand or more codes are read with the full table. It
/// ends with the last code of the table twice in a row and once more after a one-pixel code, then one-pixel codes up
/// to the end of its last row.
struct TableFillingGif {
    // Below 256, so that two hex digits hold the low byte and the constructor can write the high
    // byte as a fixed 00.
    static constexpr int width = 200;
    static constexpr Pixel palette[] = {red, green, blue, {255, 255, 255}};

    std::vector<std::uint8_t> indices;
    Bytes file;
    int height = 0;
    int codes = 0;
    int codesWithFullTable = 0;

    TableFillingGif() {
        // The seed is fixed and the standard defines this engine exactly, so the picture and its
        // codes are the same on each run and platform.
        std::minstd_rand random(7);
        for (int pixel = 0; pixel < width * 190; ++pixel) {
            indices.push_back(static_cast<std::uint8_t>(random() % 4));
        }
        const Bytes data = compress();
        // Must follow compress(), which adds pixels to `indices` after the 190 random rows. It
        // pads the last row, so the division leaves no remainder.
        height = static_cast<int>(indices.size()) / width;
        const auto size = fmt::format("{:02x}00{:02x}{:02x}", width, height & 0xff, height >> 8);
        // The same size is written for the screen and for the frame, so the frame covers the
        // screen and pixels() can be compared with the whole picture.
        file = *decodeHex("474946383961" + size + "f10000ff000000ff000000ffffffff2c00000000" + size + "0002");
        appendPixelsAndTrailer(file, data);
    }

    std::vector<Pixel> pixels() const {
        std::vector<Pixel> pixels;
        for (const std::uint8_t index : indices) {
            pixels.push_back(palette[index]);
        }
        return pixels;
    }

private:
    // Compresses `indices` with LZW and also lengthens them: the codes added at the end stand for
    // pixels that are appended as they are written. `table` finds the code of a known string plus
    // one index, and `entries` is the way back, from a code to its string.
    Bytes compress() {
        constexpr int clearCode = 4, endCode = 5, tableSize = 4096, lastCode = tableSize - 1;
        std::map<std::pair<int, int>, int> table;
        // Each code's string is the string of its prefix code and one more index.
        std::vector<std::pair<int, std::uint8_t>> entries(tableSize);
        // Codes 0 to 3 are the colours, 4 clears and 5 ends, so the first string gets code 6 and 3
        // bits are enough at the start.
        int nextCode = clearCode + 2;
        int codeSize = 3;
        Bytes data;
        std::uint32_t bits = 0;
        int bitCount = 0;
        const auto put = [&](int code) {
            // The decoder learns of each entry one code later, so the width follows the entry before the last.
            while (nextCode > 1 << codeSize && codeSize < 12) {
                // With nextCode at 8 a code still takes 3 bits; with 9, when entry 8 exists, it
                // takes 4. The loop stops at 12 bits, the widest code of a GIF, however long the
                // table stays full.
                ++codeSize;
            }
            // Codes are packed from the lowest bit up. At most 7 bits wait from the code before,
            // so with 12 new ones 19 are in use and 32 are plenty.
            bits |= static_cast<std::uint32_t>(code) << bitCount;
            for (bitCount += codeSize; bitCount >= 8; bitCount -= 8, bits >>= 8) {
                data.push_back(static_cast<std::uint8_t>(bits));
            }
            ++codes;
            if (nextCode == tableSize) ++codesWithFullTable;
        };
        // Writes a code and adds the pixels it stands for to the picture. The string is collected
        // from its end, by following prefixes down to a plain colour, so it is appended in
        // reverse. It may be used only after the main loop, which would otherwise compress the
        // appended pixels a second time.
        const auto putWithItsPixels = [&](int code) {
            put(code);
            std::vector<std::uint8_t> string;
            for (; code >= clearCode; code = entries[code].first) {
                string.push_back(entries[code].second);
            }
            string.push_back(static_cast<std::uint8_t>(code));
            indices.insert(indices.end(), string.rbegin(), string.rend());
        };
        put(clearCode);
        // `prefix` is the code of the longest known string that ends at the current pixel. For
        // indices 1, 1, 1 the second pixel is new: code 1 is written and (1, 1) becomes entry 6.
        // The third pixel then finds that pair, and prefix becomes 6 without a write.
        int prefix = indices[0];
        for (std::size_t place = 1; place < indices.size(); ++place) {
            const std::pair key(prefix, int(indices[place]));
            if (const auto found = table.find(key); found != table.end()) {
                prefix = found->second;
                continue;
            }
            put(prefix);
            // At 4096 entries the table stays as it is and no clear code is written, so the
            // remaining pixels are coded with the strings known by then.
            if (nextCode < tableSize) {
                entries[nextCode] = {prefix, indices[place]};
                table[key] = nextCode++;
            }
            prefix = indices[place];
        }
        // The loop writes a string only when the next pixel breaks it, so the last one is still
        // waiting.
        put(prefix);
        // Code 4095 exists only if the table is full. Its repetition is the pattern in which a
        // decoder could expect an entry it is just making, but here there is none left to make.
        if (nextCode == tableSize) {
            for (const int code : {lastCode, lastCode, 1, lastCode}) {
                putWithItsPixels(code);
            }
        }
        while (indices.size() % width != 0) {
            // Code 2 stands for a single pixel, so the row is filled exactly and cannot be
            // overshot.
            putWithItsPixels(2);
        }
        put(endCode);
        // The last bits do not fill a byte; the unused upper ones are zero.
        if (bitCount > 0) data.push_back(static_cast<std::uint8_t>(bits));
        return data;
    }
};

ImagingFailure failureOf(ByteView file) {
    // For files that must be refused. The domain is checked first, because a code means an
    // ImagingFailure only within the imaging domain.
    const Error error = errorOf(Image::decode(file));
    EXPECT_EQ(error.domain(), imagingErrorDomain);
    return ImagingFailure{error.code()};
}

TEST(Image, ReadsAPngExactly) {
    const Image original = quarters({10, 20, 30, 40});
    // PNG is lossless, so equality is exact, even for a translucent pixel. Multiplying by alpha on
    // the way would show: 10 * 40 / 255 rounds to 2, which comes back as 13.
    EXPECT_EQ(valueOf(Image::decode(pngOf(original))), original);
    // The second argument is the scale: 48 by 32 pixels at 2 pixels per unit have a size of 24 by
    // 16.
    EXPECT_EQ(valueOf(Image::decode(pngOf(original), 2)).size(), (Image::Size{24, 16}));
}

TEST(Image, ReadsJpegsInColourGreyAndInks) {
    expectQuarters(valueOf(Image::decode(jpegOf(quarters(Pixel::white())))), Pixel::white());
    expectNear(valueOf(Image::decode(jpegOf(JCS_GRAYSCALE, {90}))).pixel(0, 0), {90, 90, 90});
    // The ink samples are stored inverted, so 255 is no ink. Each colour is its sample times the
    // black one: 255 * 128 / 255 = 128, 128 * 128 / 255 = 64, and 0.
    expectNear(valueOf(Image::decode(jpegOf(JCS_CMYK, {255, 128, 0, 128}))).pixel(0, 0), {128, 64, 0});
}

TEST(Image, ReadsTheFirstFrameOfAGifOntoItsScreen) {
    // A pixel's place is y * 3 + x. The frame fills rows 1 to 5 of column 1; its transparent row 3
    // and the screen around the frame stay transparent.
    std::vector<Pixel> expected(3 * 6, Pixel::transparent());
    expected[1 * 3 + 1] = expected[5 * 3 + 1] = red;
    expected[2 * 3 + 1] = green;
    expected[4 * 3 + 1] = blue;
    EXPECT_EQ(valueOf(Image::decode(gif())), Image(3, 6, expected));
}

TEST(Image, ReadsAGifWhoseCodeTableFillsWithoutAClearCode) {
    const TableFillingGif gif;
    // Makes sure the fixture still does what the test is about: with too few codes after the table
    // is full, the checks below would pass without reaching that case.
    ASSERT_GT(gif.codesWithFullTable, 1000);

    // Another decoder reads the fixture as it was made.
    int width = 0, height = 0, channels = 0;
    const Handle<stbi_uc, stbi_image_free> other(
        stbi_load_from_memory(gif.file.data(), static_cast<int>(gif.file.size()), &width, &height, &channels, 4));
    ASSERT_TRUE(other);
    const auto* bytes = reinterpret_cast<const Pixel*>(other.get());
    const std::vector<Pixel> pixels = gif.pixels();
    ASSERT_TRUE(std::equal(pixels.begin(), pixels.end(), bytes));

    ASSERT_EQ(width * height, static_cast<int>(pixels.size()));
    const Image expected(gif.width, gif.height, pixels);
    // The still picture and the animation are read by separate calls, so both must cope with the
    // full table.
    EXPECT_EQ(valueOf(Image::decode(gif.file)), expected);
    const Animation animation = valueOf(decodeAnimation(gif.file));
    ASSERT_EQ(animation.frames.size(), 1u);
    EXPECT_EQ(animation.frames[0].image, expected);
}

/// A GIF of four colours whose pixels are stored as literal codes after a minimum code size of `codeSize`: the table
/// fills as the codes come and is not cleared again.
Bytes gifWithCodeSize(int codeSize, int width, int height, const std::vector<std::uint8_t>& indices) {
    // The clear code follows the 2^codeSize possible colours, the end code comes next, and the
    // first string gets the one after that. The literal codes used here are all below 4, whatever
    // the code size.
    const int clearCode = 1 << codeSize;
    int nextCode = clearCode + 2;
    int codeWidth = codeSize + 1;
    Bytes data;
    std::uint32_t bits = 0;
    int bitCount = 0;
    const auto put = [&](int code) {
        bits |= static_cast<std::uint32_t>(code) << bitCount;
        for (bitCount += codeWidth; bitCount >= 8; bitCount -= 8, bits >>= 8) {
            data.push_back(static_cast<std::uint8_t>(bits));
        }
    };
    put(clearCode);
    for (std::size_t place = 0; place < indices.size(); ++place) {
        put(indices[place]);
        // The decoder makes an entry of each code after the first.
        if (place > 0 && nextCode < 4096 && ++nextCode == 1 << codeWidth && codeWidth < 12) ++codeWidth;
    }
    put(clearCode + 1);
    if (bitCount > 0) data.push_back(static_cast<std::uint8_t>(bits));

    // The high bytes are fixed at 00, so width and height must both be below 256.
    const auto size = fmt::format("{:02x}00{:02x}00", width, height);
    Bytes file = *decodeHex("474946383961" + size + "810000ff000000ff000000ffffffff2c00000000" + size +
                            fmt::format("00{:02x}", codeSize));
    appendPixelsAndTrailer(file, data);
    return file;
}

TEST(Image, ReadsGifsOfEveryCodeSize) {
    constexpr Pixel palette[] = {red, green, blue, {255, 255, 255}};
    constexpr int width = 40, height = 60;
    std::vector<std::uint8_t> indices;
    std::vector<Pixel> pixels;
    for (int place = 0; place < width * height; ++place) {
        // Gives 0, 2, 0, 3, 1 and so on, so a code read at the wrong width or place shows up as a
        // wrong colour.
        indices.push_back(static_cast<std::uint8_t>(place * 7 / 3 % 4));
        pixels.push_back(palette[indices.back()]);
    }
    const Image expected(width, height, pixels);
    // Two bits are the least for four colours; 11 gives codes of 12 bits from the start. Only
    // there does the table fill: 2050 + 2399 entries pass 4096, while size 10 ends at 1026 + 2399
    // = 3425.
    for (int codeSize = 2; codeSize <= 11; ++codeSize) {
        const Bytes file = gifWithCodeSize(codeSize, width, height, indices);
        int otherWidth = 0, otherHeight = 0;
        const Handle<stbi_uc, stbi_image_free> other(
            stbi_load_from_memory(file.data(), static_cast<int>(file.size()), &otherWidth, &otherHeight, nullptr, 4));
        ASSERT_TRUE(other) << codeSize;
        const auto* read = reinterpret_cast<const Pixel*>(other.get());
        ASSERT_TRUE(std::equal(pixels.begin(), pixels.end(), read)) << codeSize;

        EXPECT_EQ(valueOf(Image::decode(file)), expected) << codeSize;
        const Animation animation = valueOf(decodeAnimation(file));
        ASSERT_EQ(animation.frames.size(), 1u) << codeSize;
        EXPECT_EQ(animation.frames[0].image, expected) << codeSize;
    }

    // One white pixel of codes 10 bits wide: clear, white, end.
    const auto smallest = decodeHex("47494638396101000100800000000000ffffff2c000000000100010000090400061020003b");
    EXPECT_EQ(valueOf(Image::decode(*smallest)), Image::filled(1, 1, Pixel::white()));
}

TEST(Image, WritesAJpegOverWhite) {
    // JPEG has no alpha, so the encoder must blend. Black at alpha 51 covers 51 / 255 = 0.2 of the
    // white below it, which leaves 255 * 0.8 = 204 in each channel.
    const Bytes file = valueOf(quarters({0, 0, 0, 51}).encodeJpeg(0.9));

    int width = 0;
    int height = 0;
    const Handle<stbi_uc, stbi_image_free> samples(
        stbi_load_from_memory(file.data(), static_cast<int>(file.size()), &width, &height, nullptr, 4));
    ASSERT_TRUE(samples);
    const auto* pixels = reinterpret_cast<const Pixel*>(samples.get());
    expectQuarters({width, height, {pixels, pixels + width * height}}, {204, 204, 204});
}

TEST(Image, QualityCostsBytes) {
    // Noise has no smooth areas to save on, so the size of the file depends strongly on the
    // quality.
    std::vector<Pixel> noise(256 * 256);
    std::ranges::generate(noise, [random = std::minstd_rand()]() mutable {
        return Pixel{static_cast<std::uint8_t>(random()), static_cast<std::uint8_t>(random())};
    });
    const Image image(256, 256, noise);

    const Bytes best = valueOf(image.encodeJpeg(1));
    EXPECT_GT(best.size(), 2 * valueOf(image.encodeJpeg(0.6)).size());
    EXPECT_EQ(valueOf(Image::decode(best)).size(), image.size());
    // A quality above 1 counts as 1, down to the same bytes.
    EXPECT_EQ(valueOf(image.encodeJpeg(1e99)), best);
}

TEST(Image, RefusesWhatCannotBeAPicture) {
    EXPECT_EQ(failureOf({}), ImagingFailure::unknownFormat);
    EXPECT_EQ(failureOf(asBytes("<html>")), ImagingFailure::unknownFormat);

    Bytes hugeGif = gif();
    // Bytes 6 to 9 of a GIF hold the width and height of its screen, which become 65535 each.
    std::fill_n(hugeGif.begin() + 6, 4, 0xFF);
    EXPECT_EQ(failureOf(hugeGif), ImagingFailure::tooLarge);

    Bytes hugeJpeg = jpegOf(quarters(red));
    // FF C0 starts the frame header. Five bytes on, past the marker, the length and the precision,
    // come two bytes each of height and width; they become 61680.
    std::fill_n(hugeJpeg.begin() + asText(hugeJpeg).find("\xFF\xC0") + 5, 4, 0xF0);
    EXPECT_EQ(failureOf(hugeJpeg), ImagingFailure::tooLarge);

    // The header of 100,000 by 100,000 pixels, and the start of their data.
    const auto hugePng =
        decodeHex("89504e470d0a1a0a0000000d49484452000186a0000186a00806000000a8520bc80000000149444154");
    // The file ends right after the header, so tooLarge shows that the size is judged before the
    // data. At four bytes a pixel the picture would take 40 GB.
    EXPECT_EQ(failureOf(*hugePng), ImagingFailure::tooLarge);

    // JPEG stores each side in 16 bits, so 70,000 cannot be written, even for a single row.
    EXPECT_EQ(errorOf(Image::filled(70'000, 1, red).encodeJpeg(1)).code(),
              static_cast<int>(ImagingFailure::notEncodable));
    // Files that cannot be read give an error as a result, while impossible arguments throw: one
    // pixel for four places, or a side of zero.
    EXPECT_THROW(Image(2, 2, {red}), Exception);
    EXPECT_THROW(Image::filled(0, 1, red), Exception);
}

TEST(Image, ScalesInLinearLight) {
    const Image scaled = quarters(Pixel::white()).scaled(24, 16);
    ASSERT_EQ(std::pair(scaled.width(), scaled.height()), std::pair(24, 16));
    expectNear(scaled.pixel(1, 1), red);
    expectNear(scaled.pixel(22, 1), green);
    expectNear(scaled.pixel(1, 14), blue);
    expectNear(scaled.pixel(22, 14), Pixel::white());

    // Half black and half white is half the light: 188 in sRGB, where averaging the codes would give 128.
    std::vector<Pixel> stripes;
    for (int x = 0; x < 64; ++x)
        stripes.push_back(x % 2 ? Pixel::white() : Pixel{0, 0, 0});
    expectNear(Image(64, 1, stripes).scaled(1, 1).pixel(0, 0), Pixel{188, 188, 188});

    // Shrinks by 10,000 in one direction and by nothing in the other. The scale of the picture
    // must survive.
    const Image thin = Image::filled(10'000, 1, blue, 2).scaled(1, 1);
    EXPECT_EQ(thin.scale(), 2);
    expectNear(thin.pixel(0, 0), blue);
    EXPECT_THROW(quarters(red).scaled(0, 1), Exception);
}

/// The JPEG of `quarters(white)` with an APP1 segment that gives the orientation, in either byte order.
Bytes jpegWithOrientation(int orientation, bool littleEndian) {
    const Bytes plain = jpegOf(quarters(Pixel::white()));
    // The lengths are given because the strings contain zero bytes, at the first of which they
    // would otherwise end. Both orders give 26 bytes: a header of 8, a count of 2, one entry of 12
    // and an end mark of 4. The value has 16 bits, so big-endian needs a zero before it and
    // little-endian one after.
    const std::string tiff = littleEndian ? std::string("II\x2A\0\x08\0\0\0\x01\0\x12\x01\x03\0\x01\0\0\0", 18) +
                                                char(orientation) + std::string("\0\0\0\0\0\0\0", 7)
                                          : std::string("MM\0\x2A\0\0\0\x08\0\x01\x01\x12\0\x03\0\0\0\x01\0", 19) +
                                                char(orientation) + std::string("\0\0\0\0\0\0", 6);
    const std::string exif = std::string("Exif\0\0", 6) + tiff;
    // The length counts its own two bytes but not the marker: 6 + 26 + 2 = 34.
    const std::size_t length = exif.size() + 2;
    // The first two bytes mark the start of the JPEG and must stay first; the new segment goes
    // right behind them.
    Bytes file(plain.begin(), plain.begin() + 2);
    file.insert(file.end(), {0xFF, 0xE1, static_cast<std::uint8_t>(length >> 8), static_cast<std::uint8_t>(length)});
    file.insert(file.end(), exif.begin(), exif.end());
    file.insert(file.end(), plain.begin() + 2, plain.end());
    return file;
}

TEST(Image, TurnsAJpegUprightAsItsCameraSaid) {
    constexpr Pixel white = Pixel::white();
    struct Case {
        int orientation;
        Pixel topLeft, topRight, bottomLeft, bottomRight;
    };
    // What shows in each corner once the stored picture (red, green above; blue, white below) is turned.
    const Case cases[] = {
        {1, red, green, blue, white}, {2, green, red, white, blue}, {3, white, blue, green, red},
        {4, blue, white, red, green}, {5, red, blue, green, white}, {6, blue, red, white, green},
        {7, white, green, blue, red}, {8, green, white, red, blue}, {9, red, green, blue, white},
    };
    for (const Case& expected : cases) {
        for (const bool littleEndian : {true, false}) {
            SCOPED_TRACE(testing::Message()
                         << "orientation " << expected.orientation << (littleEndian ? " II" : " MM"));
            const Image image = valueOf(Image::decode(jpegWithOrientation(expected.orientation, littleEndian)));
            // Orientations 5 to 8 swap the sides. For 6 the stored picture turns a quarter
            // clockwise, which brings the lower left blue to the upper left. The 9 is outside the
            // defined range and leaves the picture as stored.
            const bool turned = expected.orientation >= 5 && expected.orientation <= 8;
            ASSERT_EQ(std::pair(image.width(), image.height()), turned ? std::pair(32, 48) : std::pair(48, 32));
            const int right = image.width() - 4;
            const int bottom = image.height() - 4;
            expectNear(image.pixel(3, 3), expected.topLeft);
            expectNear(image.pixel(right, 3), expected.topRight);
            expectNear(image.pixel(3, bottom), expected.bottomLeft);
            expectNear(image.pixel(right, bottom), expected.bottomRight);
        }
    }

    // A segment cut before the value leaves the picture as it is stored.
    const Bytes whole = jpegWithOrientation(6, true);
    // The value ends 6 + 20 = 26 bytes into the segment's content, so each length below 26 loses
    // at least part of it.
    for (std::size_t length = 0; length < 26; ++length) {
        Bytes cut = whole;
        // The segment's own length is made to match, so the rest of the file remains well formed.
        // Its high byte at 4 is already zero. The content starts at 6 and had 32 bytes, of which
        // the first `length` stay.
        cut[5] = static_cast<std::uint8_t>(length + 2);
        cut.erase(cut.begin() + 6 + length, cut.begin() + 6 + 32);
        const auto image = Image::decode(cut);
        if (image) {
            // Orientation 6 would have made the picture 32 wide, so 48 shows that it was not
            // applied. Refusing the file is accepted too.
            EXPECT_EQ(image->width(), 48) << "cut to " << length;
        }
    }
}

TEST(Image, ACutFileIsNeverHalfAPictureAndADamagedOneNeverCrashes) {
    for (const Bytes& file : {pngOf(quarters(red)), jpegOf(quarters(red)), jpegOf(JCS_GRAYSCALE, {90}), gif()}) {
        const Image whole = valueOf(Image::decode(file));
        for (std::size_t place = 0; place < file.size(); ++place) {
            const auto cut = Image::decode(Bytes(file.begin(), file.begin() + place));
            // A cut may still decode if it took nothing that the picture needs, but then the
            // result must equal the whole one.
            EXPECT_TRUE(!cut || *cut == whole) << "cut at " << place;

            Bytes damaged = file;
            // The mask is not zero, so the byte really changes. A damaged file may decode to other
            // pixels; what counts is that decoding returns and that a failure comes from the
            // imaging domain.
            damaged[place] ^= 0x15;
            if (const auto error = Image::decode(damaged).failure()) {
                EXPECT_EQ(error->domain(), imagingErrorDomain);
            }
        }
    }
}

}  // namespace
}  // namespace platform
