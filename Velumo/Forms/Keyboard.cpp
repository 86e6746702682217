/*
 * Shows an input's accessory and picker views in a panel at the bottom of its window, and keeps
 * the edited input in sight inside a scroll view. The views hang on the input as dynamic
 * properties; when the focus moves, the panel borrows them, places itself and posts its frame. The
 * handler hears this, widens the scroll view's insets from the values it recorded, and scrolls to
 * the input that last began editing. A handler that goes while the keyboard is up passes the
 * recorded insets on through a property of the scroll view.
 */
#include <Velumo/Forms/Keyboard.h>

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QInputMethod>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <Platform/Core/Notifications/NotificationCenter.h>
#include <Velumo/Forms/Internal/FormsPrelude.h>
#include <Velumo/Kit/StyleSheet.h>
#include <Velumo/Style/Fonts.h>

namespace velumo {

namespace {

constexpr const char* offsetProperty = "velumoAdditionalBottomOffsetFromKeyboard";
constexpr const char* accessoryProperty = "velumoInputAccessoryView";
constexpr const char* inputViewProperty = "velumoInputView";
constexpr const char* panelName = "velumoInputPanel";
constexpr const char* insetsBeforeKeyboardProperty = "velumoInsetsBeforeKeyboard";

// The property holds a QPointer, so a view that has been destroyed reads as null, just like a
// property that was never set.
QWidget* widgetProperty(const QWidget* responder, const char* name) {
    if (!responder) return nullptr;
    return responder->property(name).value<QPointer<QWidget>>().data();
}

// The responder becomes the view's parent and so deletes it along with itself. A replaced view
// goes through deleteLater(), as it may still be handling the event that led here; setting the
// same view again keeps it.
void setWidgetProperty(QWidget* responder, const char* name, QWidget* view) {
    if (auto* previous = widgetProperty(responder, name); previous && previous != view) previous->deleteLater();
    if (view) {
        view->setParent(responder);
        view->hide();
    }
    responder->setProperty(name, QVariant::fromValue(QPointer<QWidget>(view)));
}

const KeyboardNotificationInfo* keyboardInfo(const platform::Notification& notification) {
    return notification.objectAs<KeyboardNotificationInfo>();
}

QWidget* editingView(const platform::Notification& notification) {
    auto* view = notification.objectAs<QWidget*>();
    return view ? *view : nullptr;
}

}  // namespace

// Absent is not zero: zero asks for no margin, while absent makes makeVisible() use the handler's
// default.
std::optional<double> additionalBottomOffsetFromKeyboard(const QObject* responder) {
    auto value = responder ? responder->property(offsetProperty) : QVariant();
    if (!value.isValid()) return std::nullopt;
    return value.toDouble();
}

void setAdditionalBottomOffsetFromKeyboard(QObject* responder, std::optional<double> offset) {
    responder->setProperty(offsetProperty, offset ? QVariant(*offset) : QVariant());
}

void setAdditionalOffsetFromKeyboard(QObject* responder, double offset) {
    setAdditionalBottomOffsetFromKeyboard(responder, offset);
}

void setInputAccessoryView(QWidget* responder, QWidget* accessory) {
    setWidgetProperty(responder, accessoryProperty, accessory);
}

void setInputView(QWidget* responder, QWidget* inputView) {
    setWidgetProperty(responder, inputViewProperty, inputView);
}

QWidget* inputAccessoryView(const QWidget* responder) {
    return widgetProperty(responder, accessoryProperty);
}

QWidget* inputView(const QWidget* responder) {
    return widgetProperty(responder, inputViewProperty);
}

// The panel follows the focus only from the first call for a window on; an input focused before
// that is not presented until the focus moves again.
InputPanel* InputPanel::of(QWidget* window) {
    window = window->window();
    if (auto* panel = window->findChild<InputPanel*>(panelName, Qt::FindDirectChildrenOnly)) return panel;
    return new InputPanel(window);
}

InputPanel::InputPanel(QWidget* window) : QWidget(window) {
    setObjectName(panelName);
    setAttribute(Qt::WA_StyledBackground);
    setAutoFillBackground(true);
    auto palette = this->palette();
    palette.setColor(QPalette::Window, QColor(209, 212, 217));
    setPalette(palette);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // present() inserts from index 0, so this stretch stays last and fills the part of the panel
    // that a system keyboard takes below the views.
    layout->addStretch();
    hide();
    window->installEventFilter(this);
    QObject::connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { focusMoved(now); });
}

std::optional<QRectF> InputPanel::frame() const {
    if (isHidden()) return std::nullopt;
    return QRectF(geometry());
}

bool InputPanel::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parent() && event->type() == QEvent::Resize && !isHidden()) {
        place();
        // A keyboard tells of its new frame when the screen turns. The window's views get their new sizes after
        // this filter has run, so the news waits until they have them.
        QMetaObject::invokeMethod(
            this,
            [this] {
                // The panel may have been dismissed before this queued call runs; a show posted
                // then would widen insets with no hide to follow.
                if (isHidden()) return;
                KeyboardNotificationInfo info{QRectF(geometry())};
                platform::NotificationCenter::defaultCenter().post(keyboardWillShowNotification, parentWidget(), info);
            },
            Qt::QueuedConnection);
    }
    return QWidget::eventFilter(watched, event);
}

void InputPanel::focusMoved(QWidget* now) {
    // Focus in another window leaves this panel up. Without any focus widget the test passes,
    // takesPanel is false and the panel is dismissed.
    if (now && now->window() != parentWidget()) return;
    bool takesPanel = now && (inputAccessoryView(now) || inputView(now));
    if (takesPanel) {
        present(now);
    } else if (responder_) {
        dismiss();
    }
}

// Going straight from one input to another posts a second show without a hide between. Handlers
// can take that because they compute from recorded insets, not from the current ones.
void InputPanel::present(QWidget* responder) {
    if (responder == responder_) return;
    auto* layout = static_cast<QVBoxLayout*>(this->layout());
    // Borrowed views go back to the input they came from, so that they live as long as it does and
    // not as long as the panel.
    for (auto* view : {accessory_.data(), picker_.data()}) {
        if (!view || !responder_) continue;
        layout->removeWidget(view);
        view->hide();
        view->setParent(responder_);
    }
    responder_ = responder;
    accessory_ = inputAccessoryView(responder);
    picker_ = inputView(responder);
    int index = 0;
    for (auto* view : {accessory_.data(), picker_.data()}) {
        if (!view) continue;
        // Like a keyboard, the panel never takes the focus: a click in a picker leaves its input editing.
        view->setFocusPolicy(Qt::NoFocus);
        for (auto* child : view->findChildren<QWidget*>())
            child->setFocusPolicy(Qt::NoFocus);
        layout->insertWidget(index++, view);
        // setWidgetProperty() hid the view explicitly, so showing the panel alone would not bring
        // it up.
        view->show();
    }
    // The geometry has to be set before the notification below reads it.
    place();
    show();
    raise();
    KeyboardNotificationInfo info{QRectF(geometry())};
    platform::NotificationCenter::defaultCenter().post(keyboardWillShowNotification, parentWidget(), info);
}

void InputPanel::dismiss() {
    auto* layout = static_cast<QVBoxLayout*>(this->layout());
    for (auto* view : {accessory_.data(), picker_.data()}) {
        if (!view) continue;
        layout->removeWidget(view);
        view->hide();
        if (responder_) view->setParent(responder_);
    }
    KeyboardNotificationInfo info{QRectF(geometry())};
    responder_ = nullptr;
    accessory_ = nullptr;
    picker_ = nullptr;
    // Hidden before the post, so that an observer asking for frame() already gets none.
    hide();
    platform::NotificationCenter::defaultCenter().post(keyboardWillHideNotification, parentWidget(), info);
}

// Stacks the heights up from the window's bottom edge. In a window 800 high without a system
// keyboard, a toolbar with hint 30 but minimum 44 and a picker of 216 give 260, so the panel
// starts at y = 540.
void InputPanel::place() {
    auto* window = parentWidget();
    double height = systemKeyboardHeight();
    for (auto* view : {accessory_.data(), picker_.data()}) {
        // A fixed height is a minimum that the size hint does not show.
        if (view) height += view->sizeHint().expandedTo(view->minimumSize()).height();
    }
    setGeometry(0, int(window->height() - height), window->width(), int(height));
}

double InputPanel::systemKeyboardHeight() const {
    auto* method = QGuiApplication::inputMethod();
    if (!method || !method->isVisible()) return 0;
    return method->keyboardRectangle().height();
}

KeyboardAccessoryToolbar::KeyboardAccessoryToolbar(QWidget* parent)
    : QWidget(parent), doneBarButtonItem_(new QPushButton("Done", this)) {
    requireColorPalette();
    setFixedHeight(44);
    doneBarButtonItem_->setObjectName("keyboardAccessoryDoneButton");
    doneBarButtonItem_->setAccessibleName("Done");
    doneBarButtonItem_->setFlat(true);
    // doneTaped() clears whichever widget has the focus; were the button to take it on a click,
    // the input would already have lost it.
    doneBarButtonItem_->setFocusPolicy(Qt::NoFocus);
    doneBarButtonItem_->setFont(zenopSemiboldFont(17));
    doneBarButtonItem_->setStyleSheet(
        QString("QPushButton { color: %1; border: none; padding: 0 16px; }")
            .arg(styleSheetColor(ColorPalette::current().brandColors()->brandInteractive())));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addStretch();
    layout->addWidget(doneBarButtonItem_);
    QObject::connect(doneBarButtonItem_, &QPushButton::clicked, this, [this] { doneTaped(); });
}

// Has no parent yet: the caller owns it until, for instance, setInputAccessoryView() gives it one.
KeyboardAccessoryToolbar* KeyboardAccessoryToolbar::loadFromNib() {
    return new KeyboardAccessoryToolbar();
}

void KeyboardAccessoryToolbar::doneTaped() {
    // Clearing the focus first lets focusMoved() dismiss a shown panel before observers hear of
    // the tap.
    if (auto* focused = QApplication::focusWidget()) focused->clearFocus();
    platform::NotificationCenter::defaultCenter().post(didTapDoneNotification);
}

void KeyboardAccessoryToolbar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), QColor(247, 247, 247));
    painter.fillRect(QRectF(0, 0, width(), 0.5), QColor(0, 0, 0, 60));
}

KeyboardNotificationHandler::~KeyboardNotificationHandler() {
    // A handler that goes while the keyboard is up leaves the insets it recorded to the next handler of its scroll
    // view, which would otherwise take the keyboard's share for the scroll view's own.
    if (keyboardFrame_ && scrollView_) {
        const EdgeInsets& content = originalContentInsets_;
        const EdgeInsets& indicators = originalScrollIndicatorInsets_;
        // The constructor reads these eight values by position, so both places must keep the same
        // order.
        scrollView_->setProperty(insetsBeforeKeyboardProperty,
                                 QVariantList{content.top, content.left, content.bottom, content.right, indicators.top,
                                              indicators.left, indicators.bottom, indicators.right});
    }
}

KeyboardNotificationHandler::KeyboardNotificationHandler(ScrollView* scrollView)
    : scrollView_(scrollView),
      originalContentInsets_(scrollView->contentInset()),
      originalScrollIndicatorInsets_(scrollView->scrollIndicatorInsets()) {
    // The insets read above may still include the keyboard's share. With 20 of its own and an
    // overlap of 260 the scroll view reports 280; the handed-over value is the 20.
    const auto handedOver = scrollView->property(insetsBeforeKeyboardProperty).toList();
    if (handedOver.size() == 8) {
        originalContentInsets_ = {handedOver[0].toDouble(), handedOver[1].toDouble(), handedOver[2].toDouble(),
                                  handedOver[3].toDouble()};
        originalScrollIndicatorInsets_ = {handedOver[4].toDouble(), handedOver[5].toDouble(), handedOver[6].toDouble(),
                                          handedOver[7].toDouble()};
        // Used once: left in place, the values would override insets the scroll view is given
        // later.
        scrollView->setProperty(insetsBeforeKeyboardProperty, QVariant());
    }
    scrollView->setKeyboardDismissMode(KeyboardDismissMode::interactive);
    auto& center = platform::NotificationCenter::defaultCenter();
    subscriptions_.push_back(center.addObserver(keyboardWillShowNotification, [this](const auto& notification) {
        if (auto* info = keyboardInfo(notification)) keyboardWillShow(*info);
    }));
    subscriptions_.push_back(center.addObserver(keyboardWillHideNotification, [this](const auto& notification) {
        if (auto* info = keyboardInfo(notification)) keyboardWillHide(*info);
    }));
    for (auto name : {textFieldDidBeginEditingNotification, textViewDidBeginEditingNotification}) {
        subscriptions_.push_back(center.addObserver(
            name, [this](const auto& notification) { textInputViewDidBeginEditing(editingView(notification)); }));
    }
    for (auto name : {textFieldDidEndEditingNotification, textViewDidEndEditingNotification}) {
        subscriptions_.push_back(center.addObserver(name, [this](const auto&) { textInputViewDidEndEditing(); }));
    }
    if (handedOver.size() != 8) return;
    // The keyboard that the earlier handler made room for may still be up, for an input that keeps it, and is not
    // shown again. The room is set once the work that made this handler is over, as that may be a form's
    // publication, which a layout of the table in its midst would cut across.
    QMetaObject::invokeMethod(
        &deferred_,
        [this] {
            ScrollView* const scroll = this->scrollView();
            // A show that arrived in the meantime has already made the room.
            if (keyboardFrame_ || !scroll) return;
            auto* panel = scroll->window()->findChild<InputPanel*>(panelName, Qt::FindDirectChildrenOnly);
            if (auto frame = panel ? panel->frame() : std::nullopt) {
                keyboardWillShow({*frame, platform::Seconds(0)});
            } else {
                // The keyboard went down while no handler was listening for the hide, so the
                // leftover room is removed here.
                scroll->setContentInset(originalContentInsets_);
                scroll->setScrollIndicatorInsets(originalScrollIndicatorInsets_);
            }
        },
        Qt::QueuedConnection);
}

// Only the part of the keyboard that covers the scroll view counts. In a window 800 high, a scroll
// view ending at 750 and a keyboard of 260 overlap by 750 - 540 = 210; a recorded bottom inset of
// 20 becomes 230. One that ends above the keyboard gets nothing extra.
void KeyboardNotificationHandler::keyboardWillShow(const KeyboardNotificationInfo& info) {
    ScrollView* const scroll = scrollView();
    if (!scroll) return;
    keyboardFrame_ = info.keyboardFrameEnd;
    QWidget* reference = scroll->window();
    auto topLeft = scroll->mapTo(reference, QPoint(0, 0));
    double bottom = topLeft.y() + scroll->height();
    double overlap = std::max(0.0, bottom - (reference->height() - keyboardFrame_->height()));
    auto content = originalContentInsets_;
    content.bottom += overlap;
    auto indicators = originalScrollIndicatorInsets_;
    indicators.bottom += overlap;
    Animation::animate({info.duration, {}, info.curve}, [&] {
        // The insets come first, since the added room is what lets the last rows scroll clear of
        // the keyboard.
        scroll->setContentInset(content);
        scroll->setScrollIndicatorInsets(indicators);
        if (currentTextInputView_) makeVisible(currentTextInputView_);
    });
}

void KeyboardNotificationHandler::keyboardWillHide(const KeyboardNotificationInfo& info) {
    ScrollView* const scroll = scrollView();
    // Reset even when the scroll view is gone; the destructor takes a set frame to mean that the
    // keyboard is up.
    keyboardFrame_.reset();
    if (!scroll) return;
    Animation::animate({info.duration, {}, info.curve}, [&] {
        // Puts the recorded values back, so insets that other code set while the keyboard was up
        // are lost.
        scroll->setContentInset(originalContentInsets_);
        scroll->setScrollIndicatorInsets(originalScrollIndicatorInsets_);
    });
}

// Without a keyboard the view is only remembered, and keyboardWillShow() brings it into sight.
// With one already up no further show need come, so the scroll starts here.
void KeyboardNotificationHandler::textInputViewDidBeginEditing(QWidget* view) {
    currentTextInputView_ = view;
    if (!keyboardFrame_ || !currentTextInputView_) return;
    makeVisibleOnceShown(currentTextInputView_);
}

void KeyboardNotificationHandler::makeVisibleOnceShown(QWidget* view) {
    auto slide = [this, view = QPointer<QWidget>(view)] {
        // By the time a queued call runs, the view may be destroyed, editing may have moved on or
        // the keyboard may have gone.
        if (!view || view != currentTextInputView_ || !keyboardFrame_ || !view->isVisible()) return;
        Animation::animate({platform::Seconds(0.25), {}, AnimationCurve::easeInOut}, [&] { makeVisible(view); });
    };
    // An input that takes the focus while its cell is made has no place in the table yet: the table puts it there
    // in the layout pass that is making it.
    if (view->isVisible()) {
        slide();
    } else {
        // Tied to the member deferred_, so the call is dropped if the handler is destroyed first.
        QMetaObject::invokeMethod(&deferred_, slide, Qt::QueuedConnection);
    }
}

// Forgets the current view whichever input ended, so an end must be posted before the next input's
// beginning.
void KeyboardNotificationHandler::textInputViewDidEndEditing() {
    currentTextInputView_ = nullptr;
}

// Compares in the coordinates of the scroll view's parent, where its geometry is given. With a
// frame from 0 to 800 and a keyboard of 260, the visible part ends at 540; an input at 520, 44
// high with a margin of 10, ends at 574 and is scrolled to.
void KeyboardNotificationHandler::makeVisible(QWidget* view) {
    ScrollView* const scroll = scrollView();
    auto* superview = scroll ? scroll->parentWidget() : nullptr;
    if (!superview || !view->parentWidget()) return;
    QRectF scrollFrame = scroll->geometry();
    double keyboardHeight = keyboardFrame_ ? keyboardFrame_->height() : 0;
    double margin = additionalBottomOffsetFromKeyboard(view).value_or(defaultAdditionalOffsetFromKeyboard_);
    QRectF target(view->geometry());
    target.setHeight(target.height() + margin);
    auto origin = superview->mapFromGlobal(view->parentWidget()->mapToGlobal(target.topLeft()));
    target.moveTopLeft(origin);
    QRectF visible = scrollFrame;
    visible.setHeight(scrollFrame.height() - keyboardHeight);
    if (visible.contains(target)) return;
    // From the parent's coordinates to the content's: in that example, with the content scrolled
    // by 100, the rectangle starts at 620.
    auto inScrollView = target.translated(-scrollFrame.topLeft());
    scroll->scrollRectToVisible(inScrollView.translated(scroll->contentOffset()), false);
}

}  // namespace velumo
