#include <Velumo/Kit/ViewController.h>

#include <Velumo/Kit/View.h>

namespace velumo {

ViewController::~ViewController() {
    // A view that no superview holds goes with its controller.
    if (view_ && !view_->parentWidget()) delete view_.data();
}

QWidget* ViewController::view() {
    if (!view_) view_ = loadView();
    return view_;
}

QWidget* ViewController::loadView() {
    auto* view = new View;
    view->setBackgroundColor(Qt::white);
    return view;
}

}  // namespace velumo
