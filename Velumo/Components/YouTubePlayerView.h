#pragma once

// Shows one video through the video service's embed page in a web view. Main thread only.

#include <QString>

#include <Velumo/Kit/View.h>
#include <Velumo/Kit/WebView.h>

namespace velumo {

class YouTubePlayerView : public View {
public:
    /// Makes its web view from the installed factory.
    explicit YouTubePlayerView(QRect frame = {}, QWidget* parent = nullptr);

    /// The host of the embed pages; a setting for development and tests.
    static QString embedHost();
    static void setEmbedHost(const QString& host);

    /// Loads the embed page of the video. The identifier is one path segment, percent-encoded; an empty one, "."
    /// or ".." loads nothing.
    void loadVideo(const QString& id);

    WebView* webView() const { return webView_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    WebView* webView_;
};

}  // namespace velumo
