/*
 * Wraps a QWebEngineView as the library's web view: load() starts the page and a timer, and the
 * engine's signals keep the loading state and cancel that timer.
 */
#include <Velumo/WebEngine/WebEngineView.h>

#include <QPointer>
#include <QWebEngineView>

#include <Platform/Core/Queues/Timer.h>

namespace velumo {

struct WebEngineView::Engine {
    QWebEngineView* view;
    platform::Timer timeout;
};

WebEngineView::WebEngineView(QWidget* parent)
    : WebView(parent), engine_(std::make_unique<Engine>(Engine{new QWebEngineView(this), {}})) {
    QObject::connect(engine_->view, &QWebEngineView::loadStarted, engine_->view, [this] { loading_ = true; });
    QObject::connect(engine_->view, &QWebEngineView::loadFinished, engine_->view, [this](bool ok) {
        loading_ = false;
        succeeded_ = ok;
        engine_->timeout.cancel();
    });
}

// Defined here because unique_ptr can only destroy Engine where the type is complete.
WebEngineView::~WebEngineView() = default;

void WebEngineView::load(const URLRequest& request) {
    request_ = request;
    succeeded_.reset();
    engine_->view->load(request.url);
    // The timer may fire after the view is gone; QPointer is null by then, so the callback does
    // nothing.
    const QPointer<QWebEngineView> view(engine_->view);
    if (request.timeoutInterval > 0) {
        // Stored in the engine so that loadFinished can cancel it.
        engine_->timeout =
            platform::Timer::once(platform::Queue::main(), platform::Seconds(request.timeoutInterval), [view] {
                if (view) view->stop();
            });
    }
}

QString WebEngineView::title() const {
    return engine_->view->title();
}

void WebEngineView::resizeEvent(QResizeEvent* event) {
    WebView::resizeEvent(event);
    engine_->view->setGeometry(rect());
}

void installWebEngine() {
    WebView::setFactory([] { return new WebEngineView; });
}

}  // namespace velumo
