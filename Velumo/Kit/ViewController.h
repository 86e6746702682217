#pragma once

// Owns one view, made on first use. Main thread only.

#include <QPointer>
#include <QWidget>

namespace velumo {

class ViewController {
public:
    ViewController() = default;
    ViewController(const ViewController&) = delete;
    ViewController& operator=(const ViewController&) = delete;
    virtual ~ViewController();

    /// Loads the view when it is not yet loaded.
    QWidget* view();
    bool isViewLoaded() const { return view_ != nullptr; }

protected:
    /// Makes the view; by default an empty white one.
    virtual QWidget* loadView();

private:
    QPointer<QWidget> view_;
};

}  // namespace velumo
