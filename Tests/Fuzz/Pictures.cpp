// A picture from the backend or the user's library: a JPEG, a PNG or a GIF, as a still picture and as an animation.

#include <Platform/Imaging/Animation.h>
#include <Platform/Imaging/Image.h>
#include <Tests/Fuzz/Fuzzing.h>

using namespace platform;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const ByteView file = fuzzing::bytesOf(data, size);
    (void)Image::decode(file);

    const auto animation = decodeAnimation(file);
    if (!animation) return 0;
    fuzzing::expect(!animation->frames.empty(), "an animation with a frame");
    std::size_t pixelCount = 0;
    for (const AnimationFrame& frame : animation->frames) {
        const Image& first = animation->frames.front().image;
        fuzzing::expect(frame.image.width() == first.width() && frame.image.height() == first.height(),
                        "every frame to cover the whole canvas");
        pixelCount += frame.image.pixels().size();
    }
    fuzzing::expect(pixelCount <= Image::maximumPixelCount, "the frames to stay within the pixels allowed in all");
    return 0;
}
