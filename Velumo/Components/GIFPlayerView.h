#pragma once

// GIFs: the value that carries one, and a view that plays it for an exact number of loops or endlessly, offers replay
// when a finite playback ends, can show the GIF service's mark, shows an error image for bytes it cannot play, and
// reports taps on the playing GIF. Main thread only.

#include <memory>
#include <optional>
#include <string>

#include <QByteArray>
#include <QSizeF>

#include <Velumo/Kit/AnimatedImageView.h>
#include <Velumo/Kit/Button.h>
#include <Velumo/Kit/Gestures.h>
#include <Velumo/Kit/View.h>

namespace velumo {

struct GIF {
    std::optional<std::string> providerId;
    QByteArray data;
    QSizeF size;

    /// Local bytes: the size of their first frame, or zero when they are no image.
    static GIF fromData(QByteArray data);

    /// The largest size of the GIF's proportions that fits.
    QSizeF sizeBoundedBy(QSizeF bounds) const;

    bool operator==(const GIF& other) const;
};

class GIFPlayerView;

class GIFPlayerViewDelegate {
public:
    virtual ~GIFPlayerViewDelegate() = default;
    virtual void gifPlayerViewDidTap(GIFPlayerView& view) = 0;
};

class GIFPlayerView : public View {
public:
    /// An exact number of loops, or endless.
    struct PlaybackMode {
        enum class Kind { exact, infinite };

        Kind kind = Kind::infinite;
        int loops = 0;

        static PlaybackMode exact(int loops) { return {Kind::exact, loops}; }
        static PlaybackMode infinite() { return {Kind::infinite, 0}; }
        /// What the image view is given: the payload of `exact`, which plays endlessly when negative, or -1.
        int loopCount() const { return kind == Kind::exact ? loops : -1; }
        bool operator==(const PlaybackMode&) const = default;
    };

    explicit GIFPlayerView(QWidget* parent = nullptr);
    ~GIFPlayerView() override;

    // A host's subclass may override these; playback reads them through here.
    virtual bool isWatermarkHidden() const { return watermarkHidden_; }
    /// Takes effect at the next start.
    virtual void setWatermarkHidden(bool hidden) { watermarkHidden_ = hidden; }

    virtual std::weak_ptr<GIFPlayerViewDelegate> delegate() const { return delegate_; }
    virtual void setDelegate(std::weak_ptr<GIFPlayerViewDelegate> delegate);

    virtual PlaybackMode mode() const { return mode_; }
    virtual void setMode(PlaybackMode mode) { mode_ = mode; }
    virtual std::optional<QByteArray> gifData() const { return gifData_; }
    virtual void setGifData(std::optional<QByteArray> data) { gifData_ = std::move(data); }

    virtual bool isPlaying() const;
    virtual std::optional<QSizeF> gifSize() const;

    virtual void play(const QByteArray& gif, PlaybackMode mode);
    virtual void clear();

    void replayTapped();
    void playingGifTapped();

    AnimatedImageView* imageView() const { return imageView_; }
    ImageView* watermarkView() const { return watermarkView_; }
    Button* replayButton() const { return replayButton_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void startPlayback();
    void showError();
    void updateTapRecognizer();

    bool watermarkHidden_ = true;
    std::weak_ptr<GIFPlayerViewDelegate> delegate_;
    bool delegateAssigned_ = false;
    AnimatedImageView* imageView_;
    ImageView* watermarkView_;
    Button* replayButton_;
    std::unique_ptr<TapGestureRecognizer> tapGesture_;
    PlaybackMode mode_ = PlaybackMode::infinite();
    std::optional<QByteArray> gifData_;
};

}  // namespace velumo
