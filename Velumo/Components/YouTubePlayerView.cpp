/*
 * Turns a video identifier into an embed page address and loads it in a web view that fills the
 * widget, using one host setting shared by all players.
 */
#include <Velumo/Components/YouTubePlayerView.h>

namespace velumo {
namespace {

QString& host() {
    static QString embed = QStringLiteral("https://www.youtube.com");
    return embed;
}

}  // namespace

YouTubePlayerView::YouTubePlayerView(QRect frame, QWidget* parent) : View(parent), webView_(WebView::make()) {
    webView_->setParent(this);
    webView_->show();
    setGeometry(frame);
    // Qt holds back resize events until a widget is shown, so the first size is set here.
    webView_->setGeometry(QRect(QPoint(0, 0), frame.size()));
}

QString YouTubePlayerView::embedHost() {
    return host();
}

void YouTubePlayerView::setEmbedHost(const QString& embedHost) {
    host() = embedHost;
}

void YouTubePlayerView::loadVideo(const QString& id) {
    // Percent-encoding leaves dots alone, and a dot segment would lead to another path.
    if (id.isEmpty() || id == "." || id == "..") return;
    // An identifier "a/b" becomes "a%2Fb" and stays one segment.
    const QString text = host() + QStringLiteral("/embed/") + QString::fromLatin1(QUrl::toPercentEncoding(id)) +
                         QStringLiteral("?rel=0");
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid()) return;
    webView_->load({url, URLRequest::CachePolicy::useProtocolCachePolicy, 60});
}

void YouTubePlayerView::resizeEvent(QResizeEvent* event) {
    View::resizeEvent(event);
    webView_->setGeometry(rect());
}

}  // namespace velumo
