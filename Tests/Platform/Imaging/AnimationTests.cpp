// Animations are written by hand here, and what we write is read back by another decoder.

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include <stb_image.h>

#include <Platform/Core/Utilities/Handle.h>
#include <Platform/Imaging/Animation.h>
#include <Tests/Support/TestSupport.h>

namespace platform {
namespace {

using namespace tests;

constexpr Pixel red{255, 0, 0};
constexpr Pixel green{0, 255, 0};
constexpr Pixel blue{0, 0, 255};
constexpr Pixel none = Pixel::transparent();

/// A screen of 4 by 2 with a palette of black, red, green and blue, playing three times more. Each frame is stored as
/// plain 8-bit codes:
/// 1. all red, kept, for 0.1 s;
/// 2. at (1, 0), 2 by 2: green, transparent, blue, blue; for 0.2 s, then cleared;
/// 3. at (0, 0), one blue pixel, then taken back;
/// 4. at (3, 1), one green pixel.
Bytes animation() {
    return *decodeHex(
        "474946383961"
        "04000200910000"
        "000000ff000000ff000000ff"                // header, screen, palette
        "21ff0b4e45545343415045322e300301030000"  // loop three times
        "21f90404"
        "0a00"
        "0000"  // keep, 0.1 s
        "2c00000000040002000007"
        "0a80010101010101010181"
        "00"
        "21f90409"
        "1400"
        "0000"  // clear, 0.2 s, index 0 transparent
        "2c01000000020002000007"
        "06800200030381"
        "00"
        "21f9040c"
        "0000"
        "0000"  // take back
        "2c00000000010001000007"
        "03800381"
        "00"
        "2c03000100010001000007"
        "03800281"
        "00"
        "3b");
}

// Pixels run row by row: the first four are the upper row, the last four the lower one.
Image picture(std::vector<Pixel> pixels) {
    return {4, 2, std::move(pixels)};
}

TEST(Animation, ComposesEveryFrameAsItsDisposalSays) {
    const Animation decoded = valueOf(decodeAnimation(animation()));
    EXPECT_EQ(decoded.loopCount, 3);
    ASSERT_EQ(decoded.frames.size(), 4u);

    // Frame 2 leaves (2, 0) red because its pixel there is transparent. Its 2 by 2 area is then
    // cleared, so frame 3 shows a hole beside its blue pixel. That pixel is taken back before
    // frame 4, and (0, 0) is red again, while the hole remains.
    const std::vector<Image> expected = {
        picture({red, red, red, red, red, red, red, red}),
        picture({red, green, red, red, red, blue, blue, red}),
        picture({blue, none, none, red, red, none, none, red}),
        picture({red, none, none, red, red, none, none, green}),
    };
    // The last frame has no control block of its own, so its delay is 0.
    const double delays[] = {0.1, 0.2, 0, 0};
    for (std::size_t index = 0; index < expected.size(); ++index) {
        EXPECT_EQ(decoded.frames[index].image, expected[index]) << "frame " << index;
        EXPECT_DOUBLE_EQ(decoded.frames[index].delay.count(), delays[index]) << "frame " << index;
    }
    // Decoding the file as a still image gives the first frame.
    EXPECT_EQ(valueOf(Image::decode(animation())), expected[0]);
}

TEST(Animation, LeavesOutWhatCannotBeReadAndNeverCrashes) {
    const Bytes file = animation();
    const Animation whole = valueOf(decodeAnimation(file));
    // Cuts the file at every length short of the whole. A cut may fail or give fewer frames, but
    // each frame that is returned must equal the one from the whole file, never a half-drawn
    // picture.
    for (std::size_t place = 0; place < file.size(); ++place) {
        const auto cut = decodeAnimation(Bytes(file.begin(), file.begin() + place));
        if (cut) {
            ASSERT_LE(cut->frames.size(), whole.frames.size());
            for (std::size_t index = 0; index < cut->frames.size(); ++index) {
                EXPECT_EQ(cut->frames[index].image, whole.frames[index].image) << "cut at " << place;
            }
        }
        Bytes damaged = file;
        // Flips bits in one byte at a time. The damage may still decode to something, so only the
        // domain of an error is checked, along with the decoder surviving.
        damaged[place] ^= 0x15;
        if (const auto error = decodeAnimation(damaged).failure()) {
            EXPECT_EQ(error->domain(), imagingErrorDomain);
        }
    }
    EXPECT_EQ(errorOf(decodeAnimation(asBytes("<html>"))).code(), static_cast<int>(ImagingFailure::unknownFormat));
    EXPECT_EQ(errorOf(decodeAnimation(asBytes("GIF89a"))).code(), static_cast<int>(ImagingFailure::unknownFormat));

    // Without the frames' data nothing can be read.
    const Bytes headerOnly(file.begin(), file.begin() + 0x31);
    EXPECT_EQ(errorOf(decodeAnimation(headerOnly)).code(), static_cast<int>(ImagingFailure::corrupt));
}

TEST(Animation, LeavesOutABrokenFrameAndReadsOn) {
    // A code beyond the table in the first or the second frame; what follows is drawn over what came before it.
    const struct {
        std::string_view intact;
        std::string_view broken;
        // Without frame 1 the canvas starts transparent, so frame 2 shows only its own green and
        // blue. Without frame 2 its clearing is skipped as well, and the red of frame 1 stays
        // whole under the later frames. Delays go with the frames that survive.
        std::vector<Image> frames;
        std::vector<double> delays;
    } cases[] = {
        {"0a80010101010101010181",
         "0a8001ff01010101010181",
         {picture({none, green, none, none, none, blue, blue, none}),
          picture({blue, none, none, none, none, none, none, none}),
          picture({none, none, none, none, none, none, none, green})},
         {0.2, 0, 0}},
        {"06800200030381",
         "068002ff030381",
         {picture({red, red, red, red, red, red, red, red}), picture({blue, red, red, red, red, red, red, red}),
          picture({red, red, red, red, red, red, red, green})},
         {0.1, 0, 0}},
    };
    const std::string file = encodeHex(animation());
    for (const auto& [intact, broken, frames, delays] : cases) {
        std::string damaged = file;
        // Both strings have the same length, so the block sizes around them still hold and the
        // reader finds the next frame. If the intact text were not in the file, replace would
        // throw.
        damaged.replace(damaged.find(intact), intact.size(), broken);
        const Animation decoded = valueOf(decodeAnimation(*decodeHex(damaged)));
        EXPECT_EQ(decoded.loopCount, 3);
        ASSERT_EQ(decoded.frames.size(), frames.size()) << broken;
        for (std::size_t index = 0; index < frames.size(); ++index) {
            EXPECT_EQ(decoded.frames[index].image, frames[index]) << broken << ", frame " << index;
            EXPECT_DOUBLE_EQ(decoded.frames[index].delay.count(), delays[index]) << broken << ", frame " << index;
        }
    }
}

TEST(Animation, ManyLargeFramesStopAtTheMemoryLimit) {
    // A screen of 4096 by 4096 and frames of one pixel each: every frame is a whole screen of 16 Mi pixels.
    Bytes file = *decodeHex(
        "474946383961"
        "00100010800000"
        "000000ffffff");
    // Ten frames ask for 167,772,160 pixels in a file of a few hundred bytes. Decoding still
    // succeeds and keeps as many whole screens as fit the limit, so the count below is rounded
    // down.
    for (int frame = 0; frame < 10; ++frame) {
        const auto more = decodeHex(
            "2c00000000010001000007038001810"
            "0");
        file.insert(file.end(), more->begin(), more->end());
    }
    file.push_back(0x3b);
    const Animation decoded = valueOf(decodeAnimation(file));
    EXPECT_EQ(decoded.frames.size(), Image::maximumPixelCount / (4096 * 4096));
}

// Memory from stb_image has to go back through its own function, so unique_ptr needs this deleter.
struct StbFree {
    void operator()(stbi_uc* pixels) const { stbi_image_free(pixels); }
};

TEST(Animation, WritesAGifThatAnotherDecoderReads) {
    std::vector<Pixel> gradient;
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 60; ++x) {
            // The largest values are 59 * 4 = 236 and 39 * 6 = 234, so nothing wraps. The 2400
            // pixels all differ, far more than the 256 colours a GIF palette can hold, which
            // forces the writer to approximate.
            gradient.push_back({static_cast<std::uint8_t>(x * 4), static_cast<std::uint8_t>(y * 6), 128});
        }
    }
    // The last frame is fully transparent but carries a red colour, which must not show in the
    // result.
    const std::vector<Image> frames = {Image(60, 40, gradient), Image::filled(60, 40, blue),
                                       Image::filled(60, 40, Pixel{200, 10, 10, 0})};

    const Path path = testDirectory() + "/written.gif";
    GifWriter writer = valueOf(GifWriter::create(path));
    // Checked right after creation, before any frame is written, so the file is at no point
    // readable by the group.
    EXPECT_EQ(std::filesystem::status(path).permissions() & std::filesystem::perms::group_read,
              std::filesystem::perms::none);
    for (const Image& frame : frames)
        writer.add(frame, Seconds(0.1));
    // A count of 0 means to loop forever. Finishing a second time must give an error.
    valueOf(writer.finish(0));
    EXPECT_EQ(errorOf(writer.finish(0)).domain(), imagingErrorDomain);

    const Bytes file = valueOf(readFile(path));
    // The length is explicit because the text contains zero bytes. It is 11 for the name, 4 for
    // the escapes and 1 for the literal's own terminator, which stands for the zero that closes
    // the block.
    EXPECT_NE(asText(file).find(std::string_view("NETSCAPE2.0\x03\x01\x00\x00", 16)), std::string_view::npos);

    int* delays = nullptr;
    int width = 0, height = 0, count = 0, channels = 0;
    // The final 4 asks for four channels whatever the file has, so that the result can be read as
    // Pixel values.
    const std::unique_ptr<stbi_uc, StbFree> pixels(stbi_load_gif_from_memory(
        file.data(), static_cast<int>(file.size()), &delays, &width, &height, &count, &channels, 4));
    // The delays are a separate allocation from the pixels and need their own owner.
    const Handle<int, std::free> delayOwner(delays);
    ASSERT_TRUE(pixels) << stbi_failure_reason();
    ASSERT_EQ(count, 3);
    ASSERT_EQ(std::pair(width, height), std::pair(60, 40));

    const Pixel white = Pixel::white();
    for (int frame = 0; frame < count; ++frame) {
        // The decoder reports milliseconds: 0.1 s is 100.
        EXPECT_EQ(delays[frame], 100);
        // Frames lie one after another without gaps, so frame 2 starts at pixel 2 * 60 * 40 =
        // 4800.
        const Pixel* read = reinterpret_cast<const Pixel*>(pixels.get()) + frame * width * height;
        // The first pixel, the end of the first row, column 34 of row 20, and the last pixel.
        for (const int place : {0, 59, 1234, 60 * 40 - 1}) {
            // Transparent pixels are expected to come out white. Only colours are compared, with
            // 32 in total allowed over the three channels for the reduced palette.
            const Pixel expected = frame == 2 ? white : frames[frame].pixels()[place];
            const Pixel actual = read[place];
            const int distance = std::abs(actual.red - expected.red) + std::abs(actual.green - expected.green) +
                                 std::abs(actual.blue - expected.blue);
            EXPECT_LE(distance, 32) << "frame " << frame << " at " << place;
        }
    }
}

TEST(Animation, AWriterThatCannotMakeItsFileSaysSo) {
    // The directory does not exist, so the failure has to appear at creation and not at the first
    // frame.
    EXPECT_EQ(errorOf(GifWriter::create(testDirectory() + "/missing/written.gif")).domain(), imagingErrorDomain);
}

}  // namespace
}  // namespace platform
