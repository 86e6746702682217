/*
 * Backs the header's templates with the code that needs no type parameter: raising the exception,
 * placing a loaded view and wording dequeue failures. It also runs handlers when a QObject dies,
 * through a child observer that a dynamic property finds again, and searches the top-level widgets
 * for shown windows.
 */
#include <Velumo/Components/NibLoadable.h>

#include <QApplication>
#include <QVariant>

#include <Velumo/Style/Helpers.h>

namespace velumo {
namespace {

constexpr const char* observerProperty = "velumoDeallocObserver";

}  // namespace

void raiseInconsistency(const std::string& reason) {
    throw platform::Exception(internalInconsistencyException, reason);
}

void fillWithContent(QWidget* container, QWidget* view) {
    view->setParent(container);
    // Reparenting hides a widget, so without this the content would stay invisible.
    view->show();
    pinAnchorConstraints(view, container);
}

std::string detail::dequeueReason(std::string_view firstPiece, const std::string& identifier, const std::string& type,
                                  std::string_view lastPiece) {
    return std::string(firstPiece) + identifier + " matching type " + type + ". " +
           "Check that the reuseIdentifier is set properly in your XIB/Storyboard " + std::string(lastPiece);
}

DeallocObserver::DeallocObserver(QObject* object) : QObject(object) {}

// As a child, the observer is deleted by the object's QObject or QWidget destructor. The object's
// subclass parts are gone by then, so handlers must not use them.
DeallocObserver::~DeallocObserver() {
    const auto handlers = std::move(handlers_);
    for (const auto& handler : handlers)
        handler();
}

void DeallocObserver::onObjectDealloc(QObject* object, std::function<void()> handler) {
    auto* observer = dynamic_cast<DeallocObserver*>(object->property(observerProperty).value<QObject*>());
    // Null on first use. The parent check ensures that the handler waits for this object's end and
    // not another's.
    if (!observer || observer->parent() != object) {
        observer = new DeallocObserver(object);
        object->setProperty(observerProperty, QVariant::fromValue(static_cast<QObject*>(observer)));
    }
    observer->handlers_.push_back(std::move(handler));
}

static std::vector<QWidget*> shownWindows() {
    std::vector<QWidget*> windows;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->isWindow() && widget->isVisible()) windows.push_back(widget);
    }
    return windows;
}

// Null when no shown window is active, for example while another application has the focus.
QWidget* sceneKeyWindow() {
    for (QWidget* window : shownWindows()) {
        if (window->isActiveWindow()) return window;
    }
    return nullptr;
}

QWidget* sceneFirstWindow() {
    const auto windows = shownWindows();
    return windows.empty() ? nullptr : windows.front();
}

void CACrasher::crashWithMessage(const std::string& message) {
    raiseInconsistency(message);
}

}  // namespace velumo
