#pragma once

// How the views open a link that the user tapped. By default the desktop's URL handler opens it; a host (or a test)
// may put its own opener in its place. Main thread only.

#include <functional>

#include <QUrl>

namespace velumo {

/// Answers whether the link was opened.
using URLOpener = std::function<bool(const QUrl& url)>;

/// Replaces the opener; an empty one puts the desktop's back.
void setURLOpener(URLOpener opener);

/// Opens the link with the current opener.
bool openURL(const QUrl& url);

}  // namespace velumo
