#pragma once

// Keeps what the user types clear of the keyboard. Fields of the form engine take their keyboard in an input panel at
// the bottom of their window: the Done toolbar and, for picker rows, the picker, with the system's on-screen keyboard
// below where there is one. The panel reports its frame in window coordinates as a keyboard does, through the default
// notification centre. Main thread only.

#include <memory>
#include <optional>
#include <string_view>

#include <QPointer>
#include <QRectF>
#include <QWidget>

#include <Platform/Core/Utilities/Subscription.h>
#include <Velumo/Kit/Animation.h>
#include <Velumo/Kit/ScrollView.h>

class QPushButton;

namespace velumo {

// Posted with a `KeyboardNotificationInfo` as object.
inline constexpr std::string_view keyboardWillShowNotification = "UIKeyboardWillShowNotification";
inline constexpr std::string_view keyboardWillHideNotification = "UIKeyboardWillHideNotification";
// Posted by the fields and text views of the library, with the editing widget as sender and as object (`QWidget*`).
inline constexpr std::string_view textFieldDidBeginEditingNotification = "UITextFieldTextDidBeginEditingNotification";
inline constexpr std::string_view textFieldDidEndEditingNotification = "UITextFieldTextDidEndEditingNotification";
inline constexpr std::string_view textViewDidBeginEditingNotification = "UITextViewTextDidBeginEditingNotification";
inline constexpr std::string_view textViewDidEndEditingNotification = "UITextViewTextDidEndEditingNotification";

struct KeyboardNotificationInfo {
    /// Where the keyboard ends up, in its window's coordinates.
    QRectF keyboardFrameEnd;
    platform::Seconds duration{0.25};
    AnimationCurve curve = AnimationCurve::easeOut;
};

/// The margin kept between an input and the keyboard; absent unless set.
std::optional<double> additionalBottomOffsetFromKeyboard(const QObject* responder);
void setAdditionalBottomOffsetFromKeyboard(QObject* responder, std::optional<double> offset);
/// Sets a margin; only `setAdditionalBottomOffsetFromKeyboard` can remove one.
void setAdditionalOffsetFromKeyboard(QObject* responder, double offset);

/// The views that a widget shows in the input panel while it has the focus: a bar above, and a picker in place of
/// typing keys. Either may be null. The panel takes them over while it shows them.
void setInputAccessoryView(QWidget* responder, QWidget* accessory);
void setInputView(QWidget* responder, QWidget* inputView);
QWidget* inputAccessoryView(const QWidget* responder);
QWidget* inputView(const QWidget* responder);

/// The panel of a window, made on first use. It follows the application's focus.
class InputPanel : public QWidget {
public:
    static InputPanel* of(QWidget* window);

    /// Shown, with its frame in window coordinates; absent while hidden.
    std::optional<QRectF> frame() const;

    /// The widget whose views the panel shows.
    QWidget* responder() const { return responder_; }

    /// Shows the views of the widget that now has the focus, or hides the panel when it has none.
    void focusMoved(QWidget* now);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit InputPanel(QWidget* window);
    void present(QWidget* responder);
    void dismiss();
    void place();
    double systemKeyboardHeight() const;

    QPointer<QWidget> responder_;
    QPointer<QWidget> accessory_;
    QPointer<QWidget> picker_;
};

/// The bar above the keyboard. Done ends editing and posts "KeyboardAccessoryToolbarDidTapDone".
class KeyboardAccessoryToolbar : public QWidget {
public:
    static constexpr std::string_view didTapDoneNotification = "KeyboardAccessoryToolbarDidTapDone";

    explicit KeyboardAccessoryToolbar(QWidget* parent = nullptr);
    static KeyboardAccessoryToolbar* loadFromNib();

    QPushButton* doneBarButtonItem() const { return doneBarButtonItem_; }
    void doneTaped();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPushButton* doneBarButtonItem_;
};

/// On behalf of one scroll view: while the keyboard is up, its bottom insets grow by what the keyboard covers of it,
/// and the input being edited, with a margin below, is scrolled into the part left.
class KeyboardNotificationHandler {
public:
    explicit KeyboardNotificationHandler(ScrollView* scrollView);
    virtual ~KeyboardNotificationHandler();

    /// A host's subclass may override it; the handler reaches its scroll view through here.
    virtual ScrollView* scrollView() const { return scrollView_; }
    QWidget* currentTextInputView() const { return currentTextInputView_; }
    const std::optional<QRectF>& keyboardFrame() const { return keyboardFrame_; }

    void keyboardWillShow(const KeyboardNotificationInfo& info);
    void keyboardWillHide(const KeyboardNotificationInfo& info);
    void textInputViewDidBeginEditing(QWidget* view);
    void textInputViewDidEndEditing();

private:
    void makeVisible(QWidget* view);
    void makeVisibleOnceShown(QWidget* view);

    QPointer<ScrollView> scrollView_;
    /// Carries the work that waits for an input to be shown in its place; it goes with the handler.
    QObject deferred_;
    QPointer<QWidget> currentTextInputView_;
    std::optional<QRectF> keyboardFrame_;
    double defaultAdditionalOffsetFromKeyboard_ = 24;
    EdgeInsets originalContentInsets_;
    EdgeInsets originalScrollIndicatorInsets_;
    std::vector<platform::Subscription> subscriptions_;
};

}  // namespace velumo
