/*
 * Holds one web view factory for the whole process, created empty on first access; setFactory
 * replaces it and make calls the one stored last.
 */
#include <Velumo/Kit/WebView.h>

#include <Velumo/Kit/MainQueue.h>

namespace velumo {
namespace {

WebView::Factory& factory() {
    static WebView::Factory installed;
    return installed;
}

}  // namespace

void WebView::setFactory(Factory made) {
    factory() = std::move(made);
}

WebView* WebView::make() {
    if (!factory()) fatalError("No web view is installed: link VelumoWebEngine and call velumo::installWebEngine()");
    return factory()();
}

}  // namespace velumo
