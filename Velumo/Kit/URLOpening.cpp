#include <Velumo/Kit/URLOpening.h>

#include <QDesktopServices>

namespace velumo {

namespace {

URLOpener& currentOpener() {
    static URLOpener opener;
    return opener;
}

}  // namespace

void setURLOpener(URLOpener opener) {
    currentOpener() = std::move(opener);
}

bool openURL(const QUrl& url) {
    // Held in a local: an opener may replace itself while it runs.
    const URLOpener opener = currentOpener();
    if (opener) return opener(url);
    return QDesktopServices::openUrl(url);
}

}  // namespace velumo
