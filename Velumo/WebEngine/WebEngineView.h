#pragma once

// The web view of the library on Qt WebEngine, for hosts that embed videos. Main thread only.

#include <memory>
#include <optional>

#include <Velumo/Kit/WebView.h>

namespace velumo {

class WebEngineView : public WebView {
public:
    explicit WebEngineView(QWidget* parent = nullptr);
    ~WebEngineView() override;

    /// Gives up a load that has not finished within the request's time-out.
    void load(const URLRequest& request) override;
    std::optional<URLRequest> request() const override { return request_; }

    /// The page's title once it has loaded, and whether the last load succeeded.
    QString title() const;
    bool isLoading() const { return loading_; }
    std::optional<bool> lastLoadSucceeded() const { return succeeded_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Engine;
    std::unique_ptr<Engine> engine_;
    std::optional<URLRequest> request_;
    bool loading_ = false;
    std::optional<bool> succeeded_;
};

/// Makes the views of the library that show web pages use `WebEngineView`.
void installWebEngine();

}  // namespace velumo
