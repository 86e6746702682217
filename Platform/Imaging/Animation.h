#pragma once

#include <memory>
#include <optional>
#include <vector>

#include <Platform/Core/Files/Files.h>
#include <Platform/Core/Time/Date.h>
#include <Platform/Imaging/Image.h>

namespace platform {

/// One picture of an animation, whole, as it shows on the screen.
struct AnimationFrame {
    Image image;
    Seconds delay{};
};

/// The frames of a GIF, each composed over those before it.
struct Animation {
    std::vector<AnimationFrame> frames;
    /// How often the animation plays again: 0 for ever, none when it plays once.
    std::optional<int> loopCount;
};

/// Reads every frame of a GIF: partial frames are drawn over what their predecessors left, as their disposal says. A
/// frame that cannot be read is left out and those after it are read on; where the file breaks off, the animation
/// ends. Only a file without any readable frame fails. Frames beyond what `Image::maximumPixelCount` allows in all are
/// left out.
Result<Animation> decodeAnimation(ByteView gif, double scale = 1);

/// Tells at the cost of reading the records alone, and no pixel, what `decodeAnimation` would fail with for bytes
/// that are no GIF and for a GIF that holds no frame. Any other GIF passes, even one none of whose frames can be read.
Result<> checkAnimation(ByteView gif);

/// Writes a GIF file. The file exists, readable by its owner only, from `create` on; the frames reach it on `finish`.
/// Any thread, one at a time.
class GifWriter {
public:
    /// Fails when the file cannot be made.
    static Result<GifWriter> create(const Path& path);

    GifWriter(GifWriter&&) noexcept;
    GifWriter& operator=(GifWriter&&) noexcept;
    ~GifWriter();

    /// Reduces the frame to a palette of its own, of at most 256 colours. What is transparent shows white.
    void add(const Image& frame, Seconds delay);
    std::size_t frameCount() const;

    /// Writes the frames at the top left of a screen as large as the largest of them, and closes the file.
    /// `loopCount` 0 plays the animation for ever.
    Result<> finish(int loopCount);

private:
    struct State;
    explicit GifWriter(std::unique_ptr<State> state);

    std::unique_ptr<State> state_;
};

}  // namespace platform
