#pragma once

// The web view that embedded pages need, as a small interface: a host with video links an implementation (the
// library's Qt WebEngine one, `VelumoWebEngine`) and installs its factory. Main thread only.

#include <functional>
#include <optional>

#include <QUrl>

#include <Velumo/Kit/View.h>

namespace velumo {

struct URLRequest {
    enum class CachePolicy { useProtocolCachePolicy, reloadIgnoringLocalCacheData, returnCacheDataElseLoad };

    QUrl url;
    CachePolicy cachePolicy = CachePolicy::useProtocolCachePolicy;
    double timeoutInterval = 60;
};

class WebView : public View {
public:
    using Factory = std::function<WebView*()>;

    explicit WebView(QWidget* parent = nullptr) : View(parent) {}

    virtual void load(const URLRequest& request) = 0;
    /// The request last given to `load`.
    virtual std::optional<URLRequest> request() const = 0;

    /// The factory of the web views that views make for themselves.
    static void setFactory(Factory factory);
    /// A new web view from the factory; stops the program when none is installed.
    static WebView* make();
};

}  // namespace velumo
