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
    struct PlaybackMode {
        /// Negative: endless.
        int loops = -1;
        static PlaybackMode exact(int loops) { return {std::max(0, loops)}; }
        static PlaybackMode infinite() { return {-1}; }
        bool operator==(const PlaybackMode&) const = default;
    };

    explicit GIFPlayerView(QWidget* parent = nullptr);
    ~GIFPlayerView() override;

    bool isWatermarkHidden() const { return watermarkHidden_; }
    /// Takes effect at the next start.
    void setWatermarkHidden(bool hidden) { watermarkHidden_ = hidden; }

    std::weak_ptr<GIFPlayerViewDelegate> delegate() const { return delegate_; }
    void setDelegate(std::weak_ptr<GIFPlayerViewDelegate> delegate);

    PlaybackMode mode() const { return mode_; }
    void setMode(PlaybackMode mode) { mode_ = mode; }
    const std::optional<QByteArray>& gifData() const { return gifData_; }
    void setGifData(std::optional<QByteArray> data) { gifData_ = std::move(data); }

    bool isPlaying() const;
    std::optional<QSizeF> gifSize() const;

    void play(const QByteArray& gif, PlaybackMode mode);
    void clear();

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
