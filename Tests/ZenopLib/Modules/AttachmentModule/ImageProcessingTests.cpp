// What comes out is measured by another decoder.

#include <cstdlib>
#include <filesystem>
#include <tuple>

#include <fmt/format.h>
#include <stb_image.h>

#include <Platform/Core/Environment/Directories.h>
#include <Platform/Core/Queues/Clock.h>
#include <Platform/Core/Utilities/Handle.h>
#include <Platform/Imaging/Animation.h>
#include <Tests/Support/TestSupport.h>
#include <ZenopLib/Modules/AttachmentModule/ImageProcessingUtility.h>

namespace zenop {
namespace {

using namespace platform;
using namespace tests;

// `delays` has one entry for each frame of a GIF, in milliseconds, and stays empty for a JPEG.
struct Decoded {
    int width = 0;
    int height = 0;
    std::vector<int> delays;
};

struct StbFree {
    void operator()(stbi_uc* pixels) const { stbi_image_free(pixels); }
};

// Reads the size from the file's header without decoding the pixels.
Decoded jpegSize(const Bytes& file) {
    Decoded decoded;
    int channels = 0;
    EXPECT_TRUE(
        stbi_info_from_memory(file.data(), static_cast<int>(file.size()), &decoded.width, &decoded.height, &channels));
    return decoded;
}

Decoded gifFrames(const Bytes& file) {
    int* delays = nullptr;
    int frames = 0, channels = 0;
    Decoded decoded;
    // stb hands over two allocations, the pixels of all frames in one block and the delays, and
    // each needs an owner. The 4 asks for four bytes per pixel, whatever the file holds.
    const std::unique_ptr<stbi_uc, StbFree> pixels(stbi_load_gif_from_memory(
        file.data(), static_cast<int>(file.size()), &delays, &decoded.width, &decoded.height, &frames, &channels, 4));
    const Handle<int, std::free> owner(delays);
    EXPECT_TRUE(pixels) << stbi_failure_reason();
    // Without pixels the delays may be null, so they are copied only after a success.
    if (pixels) decoded.delays.assign(delays, delays + frames);
    return decoded;
}

/// A GIF of frames of that size in changing colours, written with the platform's own writer.
Bytes gifOf(int width, int height, int frames) {
    const Path path = testDirectory() + "/source.gif";
    GifWriter writer = valueOf(GifWriter::create(path));
    for (int frame = 0; frame < frames; ++frame) {
        // The cast wraps around: frame 7 gives 280, which becomes 24. Neighbouring frames still
        // differ, also in the GIF of 40 frames.
        const auto shade = static_cast<std::uint8_t>(frame * 40);
        writer.add(Image::filled(width, height, Pixel{shade, 90, static_cast<std::uint8_t>(255 - shade)}),
                   Seconds(0.5));
    }
    // A loop count of 2 and the half second per frame differ from what the utility writes, so a
    // test can tell that neither is taken over from the source.
    valueOf(writer.finish(2));
    return valueOf(readFile(path));
}

/// A GIF of a 1 by 1 screen whose frames are `side` by `side` pixels of one colour: a small file of many pixels.
Bytes largeFramesGif(int side, int frames) {
    Bytes file = *decodeHex(
        "474946383961"
        "01000100810000"
        "000000ff000000ff000000ff");
    const std::size_t pixels = static_cast<std::size_t>(side) * side;
    for (int frame = 0; frame < frames; ++frame) {
        // The side is written as two bytes, low one first: 1024 becomes 0 and 4. It has to stay
        // below 65,536.
        const auto low = static_cast<std::uint8_t>(side & 0xff);
        const auto high = static_cast<std::uint8_t>(side >> 8);
        file.insert(file.end(), {0x2c, 0, 0, 0, 0, low, high, low, high, 0, 2});
        // After the code of one pixel, each code is the next one of the table: one pixel longer than the last.
        Bytes codes;
        std::uint32_t bits = 0;
        int bitCount = 0;
        // Appends a code above the bits already collected and passes on each full byte, lowest
        // bits first. The codes 0, 6 and 7 of three bits each make 496 in nine bits: the byte 240
        // goes out and one bit stays. At most 7 bits wait when a code of up to 12 is added, so 32
        // bits are enough.
        const auto put = [&](int code, int width) {
            bits |= static_cast<std::uint32_t>(code) << bitCount;
            for (bitCount += width; bitCount >= 8; bitCount -= 8, bits >>= 8) {
                codes.push_back(static_cast<std::uint8_t>(bits));
            }
        };
        int width = 3;
        int nextCode = 6;
        put(0, width);
        // A code stands for `code - 4` pixels: 6 for two, 7 for three and so on. The total after
        // each step is thus 1, 3, 6, 10, and a frame of 1024 by 1024 takes just 1,448 codes. The
        // last run may go past the end of the frame, in that case by 500 pixels.
        for (std::size_t written = 1; written < pixels;) {
            const int code = std::min(nextCode, 4095);
            put(code, width);
            written += static_cast<std::size_t>(code - 4);
            // A code gets one bit more as soon as the next one no longer fits: when `nextCode`
            // reaches 8, `width` goes from 3 to 4. It stops at 12 bits, and once the table is full
            // code 4095 is repeated.
            if (nextCode < 4096 && ++nextCode == 1 << width && width < 12) ++width;
        }
        if (bitCount > 0) codes.push_back(static_cast<std::uint8_t>(bits));
        // Image data is stored in blocks of at most 255 bytes, each behind its length: 600 bytes
        // become 255, 255 and 90.
        for (std::size_t place = 0; place < codes.size(); place += 255) {
            const std::size_t length = std::min<std::size_t>(255, codes.size() - place);
            file.push_back(static_cast<std::uint8_t>(length));
            file.insert(file.end(), codes.begin() + static_cast<std::ptrdiff_t>(place),
                        codes.begin() + static_cast<std::ptrdiff_t>(place + length));
        }
        // A block of length zero ends the data of the frame.
        file.push_back(0);
    }
    file.push_back(0x3b);
    return file;
}

// Looks at the temporary directory itself and not below it. A count of 0 after a conversion means
// that the working file has been removed.
std::size_t gifsLeftBehind() {
    std::size_t count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(Directories::path(Directory::temporary))) {
        count += entry.path().extension() == ".gif";
    }
    return count;
}

class ImageProcessingTest : public testing::Test {
protected:
    // Time moves only when a test advances it, so a slow machine cannot run into the timeout by
    // accident.
    ManualClock clock;
    const ImageProcessingUtility utility{};
};

TEST_F(ImageProcessingTest, APictureShrinksIntoItsBoxAndNeverGrows) {
    struct Case {
        int width, height, expectedWidth, expectedHeight;
    };
    // The longer side is brought to 1920 and the other follows: 1000 by 3000 is scaled by 0.64 to
    // 640 by 1920. In 1920 by 1921 a single pixel too many already shrinks the width to 1919. The
    // height of 10,000 by 1 would come to 0.192 and is kept at 1.
    const Case cases[] = {
        {4000, 3000, 1920, 1440}, {1000, 3000, 640, 1920},  {3000, 3000, 1920, 1920}, {800, 600, 800, 600},
        {1920, 1921, 1919, 1920}, {1920, 1920, 1920, 1920}, {10'000, 1, 1920, 1},
    };
    for (const Case& size : cases) {
        SCOPED_TRACE(testing::Message() << size.width << " by " << size.height);
        const ProcessedImage processed = utility.process(Image::filled(size.width, size.height, Pixel{10, 120, 200}),
                                                         ImageProcessingConfiguration::image());
        EXPECT_EQ(processed.type(), ProcessedImageType::jpeg);
        const Decoded decoded = jpegSize(processed.data());
        EXPECT_EQ(std::pair(decoded.width, decoded.height), std::pair(size.expectedWidth, size.expectedHeight));
    }

    // Points, not pixels, are measured: a picture of scale 2 is half as large.
    const ProcessedImage retina =
        utility.process(Image::filled(4000, 3000, Pixel::white(), 2), ImageProcessingConfiguration::image());
    // 4000 pixels at scale 2 are 2000 points, which is still more than 1920.
    EXPECT_EQ(jpegSize(retina.data()).width, 1920);
    // 3000 pixels at scale 2 are 1500 points. That fits the box, and the file gets one pixel for
    // each point.
    const ProcessedImage small =
        utility.process(Image::filled(3000, 2000, Pixel::white(), 2), ImageProcessingConfiguration::image());
    EXPECT_EQ(jpegSize(small.data()).width, 1500);

    // Picture and box are the same in both calls, so only the quality can make the sizes differ.
    const ProcessedImage worse =
        utility.process(Image::filled(600, 400, Pixel{10, 120, 200}), ImageProcessingConfiguration({600, 600}, 0.1));
    const ProcessedImage better =
        utility.process(Image::filled(600, 400, Pixel{10, 120, 200}), ImageProcessingConfiguration({600, 600}, 1));
    EXPECT_LT(worse.data().size(), better.data().size());
}

TEST_F(ImageProcessingTest, AGifIsReencodedFrameByFrame) {
    const Awaited<ImageProcessingResult> small;
    // A single small frame is enough for a GIF, and it is not enlarged to the width of 220 that
    // larger ones are reduced to.
    utility.processGif(gifOf(100, 100, 1), small);
    const Decoded one = gifFrames(small.get().value().data());
    EXPECT_EQ(std::pair(one.width, one.height), std::pair(100, 100));
    // The source shows its frame for 500 milliseconds; the utility writes 100 for each frame.
    EXPECT_EQ(one.delays, std::vector<int>{100});
    const std::string_view bytes = asText(small.get()->data());
    // A loop count of 0 means repeating without end, in place of the source's 2. The length is
    // given because the text contains zero bytes; the 16th byte is the literal's own final zero,
    // which here stands for the end of the block.
    EXPECT_NE(bytes.find(std::string_view("NETSCAPE2.0\x03\x01\x00\x00", 16)), std::string_view::npos);

    const Awaited<ImageProcessingResult> large;
    utility.processGif(gifOf(300, 200, 5), large);
    EXPECT_EQ(large.get()->type(), ProcessedImageType::gif);
    const Decoded five = gifFrames(large.get()->data());
    // 220 / 300 * 200 is 146.67, rounded to 147.
    EXPECT_EQ(std::pair(five.width, five.height), std::pair(220, 147));
    EXPECT_EQ(five.delays, std::vector<int>(5, 100));

    // The working file is removed after the result has been delivered, so the test waits for that
    // before it looks.
    clock.settle();
    EXPECT_EQ(gifsLeftBehind(), 0U);
    EXPECT_EQ(clock.pendingTimers(), 0U);
}

TEST_F(ImageProcessingTest, PartialFramesComeBackWholeAndScaled) {
    // A red screen of 300 by 200, then a blue corner of 100 by 100 that leaves the rest as it was.
    const Path path = testDirectory() + "/partial.gif";
    GifWriter writer = valueOf(GifWriter::create(path));
    writer.add(Image::filled(300, 200, Pixel{255, 0, 0}), Seconds(0.5));
    writer.add(Image::filled(100, 100, Pixel{0, 0, 255}), Seconds(0.5));
    valueOf(writer.finish(0));

    const Awaited<ImageProcessingResult> outcome;
    utility.processGif(valueOf(readFile(path)), outcome);
    const Bytes& file = outcome.get().value().data();
    int* delays = nullptr;
    int width = 0, height = 0, frames = 0, channels = 0;
    const std::unique_ptr<stbi_uc, StbFree> pixels(stbi_load_gif_from_memory(
        file.data(), static_cast<int>(file.size()), &delays, &width, &height, &frames, &channels, 4));
    const Handle<int, std::free> owner(delays);
    // Stops the test here, as `at` would otherwise read through a null pointer.
    ASSERT_TRUE(pixels) << stbi_failure_reason();
    ASSERT_EQ(std::tuple(width, height, frames), std::tuple(220, 147, 2));
    const auto at = [&](int frame, int x, int y) {
        // The frames lie one after another in one block, row by row. The pixel (200, 130) of frame
        // 1 is number (147 + 130) * 220 + 200 = 61,140, at byte 244,560.
        const stbi_uc* pixel = pixels.get() + ((static_cast<std::size_t>(frame) * height + y) * width + x) * 4;
        // Compares each channel with the middle, so small shifts of colour from scaling and the
        // palette do not matter.
        return std::tuple(pixel[0] > 128, pixel[1] > 128, pixel[2] > 128);
    };
    const auto red = std::tuple(true, false, false);
    const auto blue = std::tuple(false, false, true);
    // The blue corner of 100 pixels shrinks to about 73. The point (20, 20) lies inside it, while
    // the other three lie to its right, below it or both, and must keep the red of the first
    // frame.
    EXPECT_EQ(at(0, 20, 20), red);
    EXPECT_EQ(at(1, 20, 20), blue);
    EXPECT_EQ(at(1, 200, 130), red);
    EXPECT_EQ(at(1, 200, 20), red);
    EXPECT_EQ(at(1, 20, 130), red);
}

TEST_F(ImageProcessingTest, BytesWithoutAFrameFailAtOnceAndUnreadableFramesAreLeftOut) {
    const std::string_view header =
        "474946383961"
        "04000200910000"
        "000000ff000000ff000000ff";
    const std::pair<std::string, std::string> cases[] = {
        {"6e6f207069637475726521", "Failed to convert gif data to image sequence"},
        {std::string(header) + "3b", "Empty image sequence"},
    };
    for (const auto& [hex, message] : cases) {
        const Awaited<ImageProcessingResult> outcome;
        utility.processGif(*decodeHex(hex), outcome);
        // `hasArrived()` does not wait, so the failure must have been reported during the call
        // itself.
        ASSERT_TRUE(outcome.hasArrived()) << message;
        const ImageProcessingError error = outcome.get().error();
        EXPECT_EQ(error.type(), ImageProcessingErrorType::processingFailed);
        EXPECT_EQ(error._description(), message);
    }
    // A call that fails at once must not leave a timeout behind.
    EXPECT_EQ(clock.pendingTimers(), 0U);

    // A frame whose pixels never come, and one that claims more pixels than memory holds: frames that cannot be read
    // are left out, so nothing is left to make the GIF of.
    for (const std::string& hex :
         {std::string(header) + "2c00000000040002000007",
          std::string("474946383961ffffffff910000000000ff000000ff000000ff2c00000000ffffffff000703800381003b")}) {
        const Awaited<ImageProcessingResult> outcome;
        utility.processGif(*decodeHex(hex), outcome);
        // Here the frames are listed but not yet read when the call returns, so this failure can
        // only come later.
        EXPECT_FALSE(outcome.hasArrived()) << hex;
        EXPECT_EQ(outcome.get().error(),
                  ImageProcessingError(ImageProcessingErrorType::processingFailed, "Couldn't create the final gif"))
            << hex;
    }
    clock.settle();
    EXPECT_EQ(gifsLeftBehind(), 0U);
    EXPECT_EQ(clock.pendingTimers(), 0U);
}

TEST_F(ImageProcessingTest, TheSizeLimitIsInclusive) {
    const Bytes source = gifOf(240, 240, 3);
    const Awaited<ImageProcessingResult> unlimited;
    // With a limit of 1 GiB the size of the result can be measured first. The next two calls rely
    // on the same source giving the same number of bytes each time.
    utility.processGif(source, GifProcessing{.maximumSize = 1 << 30}, unlimited);
    const std::size_t size = unlimited.get()->data().size();

    const Awaited<ImageProcessingResult> exact;
    utility.processGif(source, GifProcessing{.maximumSize = size}, exact);
    EXPECT_EQ(exact.get()->data().size(), size);

    const Awaited<ImageProcessingResult> tooLarge;
    // One byte less than the result needs: the limit applies to the finished file, and the message
    // names both numbers.
    utility.processGif(source, GifProcessing{.maximumSize = size - 1}, tooLarge);
    EXPECT_EQ(tooLarge.get().error(),
              ImageProcessingError(
                  ImageProcessingErrorType::tooLarge,
                  fmt::format("Gif max size after conversion exited maxSize: {}, Gif size: {}", size - 1, size)));
}

TEST_F(ImageProcessingTest, ATimeOutEndsTheCallOnce) {
    const Awaited<ImageProcessingResult> outcome;
    // 40 frames of 360,000 pixels are meant to keep the encoder busy until the clock is moved.
    // With a small GIF the result could come before the timeout.
    utility.processGif(gifOf(600, 600, 40), outcome);
    // The frames are still being encoded on their own threads when the time is up.
    clock.advance(Seconds(10), [] {});
    EXPECT_EQ(outcome.get().error(),
              ImageProcessingError(ImageProcessingErrorType::timeout, std::string("Image encoding timeout")));

    // The frames' late result is dropped, and their file goes.
    clock.settle();
    // Even a result that nobody receives any more has to clear its file away.
    EXPECT_EQ(gifsLeftBehind(), 0U);
}

TEST_F(ImageProcessingTest, TheCallReturnsBeforeAnyFrameIsRead) {
    using std::chrono::steady_clock;
    // Few bytes to copy but two million pixels to decode, so decoding during the call would
    // clearly show in its duration.
    const Bytes source = largeFramesGif(1024, 2);
    // Times a full decoding on the same machine as a yardstick, which avoids a fixed limit in
    // milliseconds.
    const auto decodingStart = steady_clock::now();
    const Animation animation = valueOf(decodeAnimation(source));
    const auto decoding = steady_clock::now() - decodingStart;
    // The next check reads the second frame, so there must be two.
    ASSERT_EQ(animation.frames.size(), 2U);
    EXPECT_EQ(animation.frames[1].image.width(), 1024);

    const Awaited<ImageProcessingResult> outcome;
    const auto callStart = steady_clock::now();
    utility.processGif(source, outcome);
    const auto call = steady_clock::now() - callStart;
    // The call may take less than a tenth of the time that decoding takes.
    EXPECT_LT(call * 10, decoding);
    EXPECT_FALSE(outcome.hasArrived());
    const Decoded result = gifFrames(outcome.get()->data());
    EXPECT_EQ(result.width, 220);
    EXPECT_EQ(result.delays.size(), 2U);
    clock.settle();
    EXPECT_EQ(gifsLeftBehind(), 0U);
}

// Values just past the last known one, and a negative one, give no type instead of an invalid enum
// value.
TEST(ImageProcessingTypes, AreMadeFromKnownRawValuesOnly) {
    EXPECT_EQ(processedImageTypeFromRawValue(1), ProcessedImageType::gif);
    EXPECT_EQ(processedImageTypeFromRawValue(2), std::nullopt);
    EXPECT_EQ(imageProcessingErrorTypeFromRawValue(2), ImageProcessingErrorType::tooLarge);
    EXPECT_EQ(imageProcessingErrorTypeFromRawValue(3), std::nullopt);
    EXPECT_EQ(imageProcessingErrorTypeFromRawValue(-1), std::nullopt);
}

}  // namespace
}  // namespace zenop
