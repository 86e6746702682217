/*
 * Sets up and tears down what a view test needs, and gives it control of time. The application is
 * made once and serves every test built on the fixture; clock, palette and window belong to one
 * test each. A test moves time through `settle()` and `advance()`, which let the clock run first
 * and then have Qt handle the events that follow.
 */
#include <Tests/Velumo/VelumoFixture.h>

#include <cstdlib>

#include <Platform/Core/Queues/MainLoop.h>
#include <Velumo/Kit/Animation.h>
#include <Velumo/Style/Fonts.h>

namespace tests {
namespace {

QApplication& application() {
    // Qt keeps references to these for the life of the application, so they are static.
    static int argc = 1;
    static char name[] = "VelumoTests";
    static char* argv[] = {name, nullptr};
    static QApplication* made = [] {
        auto* app = new QApplication(argc, argv);
        QApplication::setFont(velumo::zenopFont(15, velumo::FontWeight::regular));
        return app;
    }();
    return *made;
}

}  // namespace

VelumoTest::VelumoTest() {
    application();
    clock.emplace();
    velumo::Animation::setEnabled(true);
    velumo::ColorPalette::setShared(std::make_shared<velumo::ColorPalette>(brand));
}

VelumoTest::~VelumoTest() {
    // The window goes first, while the palette and clock that its views may use still stand.
    window_.reset();
    velumo::ColorPalette::setShared(nullptr);
    clock.reset();
}

QWidget& VelumoTest::window() {
    if (!window_) {
        window_ = std::make_unique<QWidget>();
        window_->resize(390, 844);
        window_->show();
        window_->activateWindow();
    }
    return *window_;
}

void VelumoTest::settle() {
    clock->settle();
    QCoreApplication::processEvents();
}

void VelumoTest::advance(double seconds) {
    clock->advance(platform::Seconds(seconds));
    QCoreApplication::processEvents();
}

QImage VelumoTest::picture(QWidget& widget) {
    // Taken from the parent, so that the widget's own layer shows too.
    QWidget* parent = widget.parentWidget();
    QImage image = parent ? parent->grab(widget.geometry()).toImage() : widget.grab().toImage();
    // Brings the picture to one pixel per logical pixel, so that tests can use widget coordinates.
    image.setDevicePixelRatio(1);
    return image.scaled(widget.size());
}

bool near(const QColor& a, const QColor& b, int tolerance) {
    const QColor x = a.toRgb();
    const QColor y = b.toRgb();
    return std::abs(x.red() - y.red()) <= tolerance && std::abs(x.green() - y.green()) <= tolerance &&
           std::abs(x.blue() - y.blue()) <= tolerance && std::abs(x.alpha() - y.alpha()) <= tolerance;
}

}  // namespace tests
