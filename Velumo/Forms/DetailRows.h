/*
 * Pairs each kind of row item, which holds a row's content and callbacks, with a table cell that
 * shows it. Data goes from an item's constructor into its fields, and from there into the cell's
 * child widgets through configure. Most item fields are const, so what changes while a row is on
 * screen travels through observables. User actions go the other way, from a button or switch in
 * the cell to a callback kept in the item. Some cells also override prepareForReuse, which belongs
 * between one item and the next.
 */
#pragma once

// Display rows that show labelled information or lead somewhere: a detailed text with a warning and an action, a
// value on the right with a live error, two menu rows, a link, a title over a subtitle, and a switch. Main thread
// only.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <QAbstractButton>
#include <QImage>
#include <QLabel>

#include <Velumo/Forms/FormTableViewCell.h>
#include <Velumo/Forms/InputFieldConfiguration.h>
#include <Velumo/Kit/Button.h>
#include <Velumo/Kit/ImageView.h>
#include <Velumo/Style/Fonts.h>

// Enough for the layout pointer kept by a cell below; code that calls the layout has to include
// its header.
class QBoxLayout;

namespace velumo {

using ImageObservable = ObservablePointer<std::optional<QImage>>;

// Warning image and warning text are separate optionals, so a row can have either, both or
// neither. Every field is const, so changing such a row takes a new item.
class DetailedFormItem final : public FormItem {
public:
    DetailedFormItem(std::string title, TextAppearance titleAppearance, std::string text, TextAppearance textAppearance,
                     std::optional<QImage> warningImage, std::optional<std::string> warningText,
                     TextAppearance warningTextAppearance, TableViewCellAccessoryType accessoryType,
                     std::optional<std::string> accessibilityIdentifier, std::optional<QImage> actionImage,
                     std::function<void()> actionHandler, std::optional<std::string> actionAccessibilityLabel,
                     CellSelectionBehaviour selectionBehaviour, SelectionHandler selectionHandler);

    const std::string title;
    const TextAppearance titleAppearance;
    const std::string text;
    const TextAppearance textAppearance;
    const std::optional<QImage> warningImage;
    const std::optional<std::string> warningText;
    const TextAppearance warningTextAppearance;
    const std::optional<std::string> accessibilityIdentifier;
    const std::optional<QImage> actionImage;
    // An empty std::function is a valid value here and throws std::bad_function_call when called,
    // so it has to be tested first. An action image does not imply a handler, nor the reverse.
    const std::function<void()> actionHandler;
    const std::optional<std::string> actionAccessibilityLabel;
};

class RightDetailFormItem final : public FormItem {
public:
    RightDetailFormItem(std::string title, TextAppearance titleAppearance, std::string text,
                        TextAppearance textAppearance, ObservablePointer<std::optional<std::string>> errorMessage,
                        TextAppearance errorAppearance, bool hasAsterisk, int numberOfLines,
                        TableViewCellAccessoryType accessoryType, std::optional<std::string> accessibilityIdentifier,
                        SelectionHandler selectionHandler);

    const std::string title;
    const TextAppearance titleAppearance;
    const std::string text;
    const TextAppearance textAppearance;
    // The one field of this class whose value can change after construction. The optional
    // separates no error from an error text, so an empty string still counts as a value.
    const ObservablePointer<std::optional<std::string>> errorMessage;
    const TextAppearance errorAppearance;
    const bool hasAsterisk;
    /// 0 is unlimited.
    const int numberOfLines;
    const std::optional<std::string> accessibilityIdentifier;
};

class MenuFormItem final : public FormItem {
public:
    // The icon arrives as a plain optional image but is stored as an observable, so the
    // constructor has to wrap it; info is observable already.
    MenuFormItem(std::string title, TextAppearance titleAppearance, ObservablePointer<std::optional<std::string>> info,
                 TextAppearance infoAppearance, std::optional<QImage> iconImage, ContentMode imageContentMode,
                 TableViewCellAccessoryType accessoryType, std::optional<std::string> accessibilityIdentifier,
                 std::function<void(MenuFormItem&)> configurationHandler, SelectionHandler selectionHandler);

    const std::string title;
    const TextAppearance titleAppearance;
    const ObservablePointer<std::optional<std::string>> info;
    const TextAppearance infoAppearance;
    const ImageObservable iconImage;
    const ContentMode imageContentMode;
    const std::optional<std::string> accessibilityIdentifier;
    /// Runs on every configuration, before the title is shown.
    const std::function<void(MenuFormItem&)> configurationHandler;
};

// Unlike in MenuFormItem, the second text is a fixed string, so of the fields here only the icon
// can change in place. A colour may be given without a subtitle, and then has nothing to apply to.
class RichMenuFormItem final : public FormItem {
public:
    RichMenuFormItem(std::string title, std::optional<std::string> subtitle, std::optional<QColor> subtitleColor,
                     std::optional<QImage> iconImage, std::optional<std::string> accessibilityIdentifier,
                     std::function<void(RichMenuFormItem&)> configurationHandler, SelectionHandler selectionHandler);

    const std::string title;
    const std::optional<std::string> subtitle;
    const std::optional<QColor> subtitleColor;
    const ImageObservable iconImage;
    const std::optional<std::string> accessibilityIdentifier;
    // Receives the item as an argument, so it need not capture it. Capturing a shared pointer to
    // its own item would make a cycle in which neither is ever freed.
    const std::function<void(RichMenuFormItem&)> configurationHandler;
};

class LinkFormItem final : public FormItem {
public:
    LinkFormItem(std::string title, TextAlignment titleAlignment, ObservablePointer<bool> isEnabled,
                 SelectionHandler selectionHandler);

    const std::string title;
    const TextAlignment titleAlignment;
};

// The checkmark flag is const, so moving the tick from one row to another takes two new items.
class VerticalSubtitleFormItem final : public FormItem {
public:
    VerticalSubtitleFormItem(std::string title, TextAppearance titleAppearance, std::string subtitle,
                             TextAppearance subtitleAppearance, QColor backgroundColor, bool isCheckmarkVisible,
                             ObservablePointer<bool> isEnabled, TableViewCellAccessoryType accessoryType,
                             SelectionHandler selectionHandler);

    const std::string title;
    const TextAppearance titleAppearance;
    const std::string subtitle;
    const TextAppearance subtitleAppearance;
    const QColor backgroundColor;
    const bool isCheckmarkVisible;
};

class TogglableFormItem final : public FormItem {
public:
    using ValueChangeHandler = std::function<void(TogglableFormItem&, bool)>;

    // The plain isOn is only the starting value and becomes an observable field, while
    // isToggleEnabled stays fixed for the item's life.
    TogglableFormItem(std::string title, std::optional<std::string> subtitle, EdgeInsets insets, bool isOn,
                      bool isToggleEnabled, bool isSeparatorHidden, ValueChangeHandler valueChangeHandler);

    const std::string title;
    const std::optional<std::string> subtitle;
    const EdgeInsets insets;
    const ObservablePointer<bool> isOn;
    const bool isToggleEnabled;
    // Not const, unlike the other item fields here, so a handler can be assigned or replaced after
    // construction.
    ValueChangeHandler valueChangeHandler;
};

/// An on-off switch as a phone draws it.
class ToggleSwitch : public QAbstractButton {
public:
    // A QAbstractButton is not checkable by default and ignores setChecked until it is, so isOn()
    // depends on the button being made checkable.
    explicit ToggleSwitch(QWidget* parent = nullptr);

    bool isOn() const { return isChecked(); }
    // The way for code to set the state; a click goes through nextCheckState instead.
    void setOn(bool on, bool animated);
    /// Where the knob is drawn: 0 at the off end, 1 at the on end.
    double knobPosition() const { return knob_; }
    // Holds a single listener, so assigning a new one drops the old. It passes no value; the
    // listener reads isOn().
    std::function<void()> onValueChanged;

    QSize sizeHint() const override { return QSize(51, 31); }

protected:
    // QAbstractButton leaves this pure virtual, so the whole look of the switch has to be drawn
    // here.
    void paintEvent(QPaintEvent* event) override;
    // QAbstractButton calls this on a click, whether by mouse, key or click(). That makes it the
    // place where a user's change can be told from a call to setOn.
    void nextCheckState() override;

private:
    // A fraction of the travel, not pixels: 0.5 is halfway at any size. It is stored apart from
    // the checked state, so the two have to be brought together after each change.
    double knob_ = 0;
};

class DetailedFormItemCell final : public FormTableViewCell<DetailedFormItem>, public Reusable<DetailedFormItemCell> {
public:
    explicit DetailedFormItemCell(QWidget* parent = nullptr);
    // This class declares no prepareForReuse, so configure has to set or hide every part,
    // including those the item lacks; otherwise the previous item's warning would stay on show.
    void configure(const std::shared_ptr<DetailedFormItem>& item) override;
    // Public, so the action can be run without a real click on the button.
    void actionButtonTapped();

    QLabel* titleLabel() const { return titleLabel_; }
    QLabel* subtitleTextView() const { return subtitleTextView_; }
    ImageView* warningImageView() const { return warningImageView_; }
    QLabel* warningLabel() const { return warningLabel_; }
    QWidget* warningStackView() const { return warningStackView_; }
    Button* actionButton() const { return actionButton_; }

private:
    // The cell has no destructor that deletes these widgets; they rely on their Qt parent for
    // that. Pointers from the accessors must not be kept beyond the cell's life.
    QLabel* titleLabel_;
    QLabel* subtitleTextView_;
    QWidget* warningStackView_;
    ImageView* warningImageView_;
    QLabel* warningLabel_;
    Button* actionButton_;
};

/// A label of at most a number of lines (0: any), whose last line ends in an ellipsis where the text goes on.
class LineLimitedLabel final : public QLabel {
public:
    explicit LineLimitedLabel(QWidget* parent = nullptr);

    const QString& fullText() const { return fullText_; }
    // Use this instead of setText, which is not virtual in QLabel and would leave fullText_
    // holding the old text.
    void setFullText(const QString& text);
    int numberOfLines() const { return numberOfLines_; }
    void setNumberOfLines(int lines);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // Layouts consult this only when the size policy has its height-for-width flag set, which
    // QLabel ties to word wrap.
    int heightForWidth(int width) const override;

protected:
    // The cut depends on the width, so a text that fitted before a resize may need shortening
    // after it, and the reverse.
    void resizeEvent(QResizeEvent* event) override;

private:
    // Const and given a width, so it can answer for a width the label does not have yet, as
    // heightForWidth needs.
    QString shownText(int width) const;
    void fit();

    // Kept apart from QLabel's own text because cutting loses the tail: a text shortened at 100
    // pixels could not be restored at 300 without it.
    QString fullText_;
    int numberOfLines_ = 0;
};

class RightDetailFormItemCell final : public FormTableViewCell<RightDetailFormItem>,
                                      public Reusable<RightDetailFormItemCell> {
public:
    explicit RightDetailFormItemCell(QWidget* parent = nullptr);
    void configure(const std::shared_ptr<RightDetailFormItem>& item) override;

    QLabel* titleLabel() const { return titleLabel_; }
    // Returned as a plain QLabel, so text() gives callers what is displayed, while fullText() is
    // out of reach without a cast.
    QLabel* valueLabel() const { return valueLabel_; }
    QLabel* errorLabel() const { return errorLabel_; }
    QLabel* asteriskLabel() const { return asteriskLabel_; }
    /// Whether the row's texts are centred, else at the top.
    bool isCentred() const { return centred_; }

private:
    void align(bool centred);

    QLabel* titleLabel_;
    QLabel* asteriskLabel_;
    LineLimitedLabel* valueLabel_;
    QLabel* errorLabel_;
    QBoxLayout* stackView_;
    // Must agree with the layout's real alignment. It starts as true, so the layout has to start
    // centred as well.
    bool centred_ = true;
};

class MenuFormItemCell final : public FormTableViewCell<MenuFormItem> {
public:
    explicit MenuFormItemCell(QWidget* parent = nullptr);
    void configure(const std::shared_ptr<MenuFormItem>& item) override;
    // The old item's info and icon observables can outlive its stay in this cell, so their updates
    // must not reach the cell once it shows another item.
    void prepareForReuse() override;

    QLabel* titleLabel() const { return titleLabel_; }
    QLabel* infoLabel() const { return infoLabel_; }
    ImageView* iconImageView() const { return iconImageView_; }

private:
    // Takes no arguments, so it works from what the cell holds at that moment and has to run after
    // the texts are updated.
    void rebuildAccessibilityLabel();

    ImageView* iconImageView_;
    QLabel* titleLabel_;
    QLabel* infoLabel_;
};

class RichMenuFormItemCell final : public FormTableViewCell<RichMenuFormItem> {
public:
    explicit RichMenuFormItemCell(QWidget* parent = nullptr);
    void configure(const std::shared_ptr<RichMenuFormItem>& item) override;
    void prepareForReuse() override;

    QLabel* titleLabel() const { return titleLabel_; }
    QLabel* subtitleLabel() const { return subtitleLabel_; }
    ImageView* iconImageView() const { return iconImageView_; }

private:
    ImageView* iconImageView_;
    QLabel* titleLabel_;
    QLabel* subtitleLabel_;
};

class LinkFormItemCell final : public FormTableViewCell<LinkFormItem> {
public:
    explicit LinkFormItemCell(QWidget* parent = nullptr);
    void configure(const std::shared_ptr<LinkFormItem>& item) override;
    void prepareForReuse() override;

    QLabel* titleLabel() const { return titleLabel_; }

private:
    QLabel* titleLabel_;
};

class VerticalSubtitleFormItemCell final : public FormTableViewCell<VerticalSubtitleFormItem>,
                                           public Reusable<VerticalSubtitleFormItemCell> {
public:
    explicit VerticalSubtitleFormItemCell(QWidget* parent = nullptr);
    // Both checkmark states have to be written: an item without a tick may follow one that had it.
    void configure(const std::shared_ptr<VerticalSubtitleFormItem>& item) override;

    QLabel* titleLabel() const { return titleLabel_; }
    QLabel* subtitleLabel() const { return subtitleLabel_; }
    QLabel* checkmarkImageView() const { return checkmarkImageView_; }

private:
    QLabel* titleLabel_;
    QLabel* subtitleLabel_;
    QLabel* checkmarkImageView_;
};

class TogglableFormItemCell final : public FormTableViewCell<TogglableFormItem> {
public:
    explicit TogglableFormItemCell(QWidget* parent = nullptr);
    void configure(const std::shared_ptr<TogglableFormItem>& item) override;
    void prepareForReuse() override;
    // Gets no value, so the new state has to be read from the switch before it is passed on with
    // the item.
    void toggleSwitchValueChanged();

    QLabel* titleLabel() const { return titleLabel_; }
    QLabel* subtitleLabel() const { return subtitleLabel_; }
    ToggleSwitch* toggleSwitch() const { return toggleSwitch_; }

private:
    void rebuildAccessibility();

    QLabel* titleLabel_;
    QLabel* subtitleLabel_;
    ToggleSwitch* toggleSwitch_;
};

}  // namespace velumo
