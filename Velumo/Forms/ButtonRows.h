#pragma once

// The rows through which a form triggers actions: a main button whose enabling follows an observable (the form's
// validity, typically), a plain button, and a strip of media buttons. A tap never selects the row. Main thread only.

#include <functional>
#include <memory>
#include <string>
#include <variant>

#include <Velumo/Components/Buttons.h>
#include <Velumo/Forms/FormTableViewCell.h>

namespace velumo {

/// The button's distances to the cell's edges: one of four cases, each resolving to its insets.
class ButtonPadding {
public:
    /// The insets it carries.
    struct Custom {
        EdgeInsets insets;
        bool operator==(const Custom&) const = default;
    };
    /// 30 above and below, 15 at the sides.
    struct DefaultPadding {
        bool operator==(const DefaultPadding&) const = default;
    };
    /// 15 at the sides only.
    struct ZeroVertical {
        bool operator==(const ZeroVertical&) const = default;
    };
    struct Zero {
        bool operator==(const Zero&) const = default;
    };
    using Case = std::variant<Custom, DefaultPadding, ZeroVertical, Zero>;

    /// A case is a padding: `ButtonPadding::Zero{}` stands wherever a padding is asked for.
    ButtonPadding(Case value) : case_(value) {}
    static ButtonPadding custom(EdgeInsets insets) { return ButtonPadding(Custom{insets}); }
    static ButtonPadding defaultPadding() { return ButtonPadding(DefaultPadding{}); }
    static ButtonPadding zeroVertical() { return ButtonPadding(ZeroVertical{}); }
    static ButtonPadding zero() { return ButtonPadding(Zero{}); }

    /// Which case it is, with the payload of `custom`.
    const Case& value() const { return case_; }
    template <class C>
    bool is() const {
        return std::holds_alternative<C>(case_);
    }
    EdgeInsets insets() const;

    bool operator==(const ButtonPadding&) const = default;

private:
    Case case_;
};

class PrimaryButtonFormItem final : public FormItem {
public:
    PrimaryButtonFormItem(std::string title, ObservablePointer<bool> isEnabled, ButtonPadding padding,
                          std::function<void()> tapHandler);

    const std::string& title() const { return title_; }
    const ButtonPadding& padding() const { return padding_; }
    const std::function<void()>& tapHandler() const { return tapHandler_; }

private:
    std::string title_;
    ButtonPadding padding_;
    std::function<void()> tapHandler_;
};

class SecondaryButtonFormItem final : public FormItem {
public:
    SecondaryButtonFormItem(std::string title, ButtonPadding padding, std::function<void()> tapHandler);

    const std::string& title() const { return title_; }
    const ButtonPadding& padding() const { return padding_; }
    const std::function<void()>& tapHandler() const { return tapHandler_; }

private:
    std::string title_;
    ButtonPadding padding_;
    std::function<void()> tapHandler_;
};

/// Up to four buttons: a GIF and a gift when asked for, an image and the camera always.
class MediaPickerButtonFormItem final : public FormItem {
public:
    MediaPickerButtonFormItem(std::function<void()> onChooseGif, std::function<void()> onChooseImage,
                              std::function<void()> onOpenCamera, std::function<void()> onChooseGift);

    const std::function<void()>& onChooseGif() const { return onChooseGif_; }
    const std::function<void()>& onChooseImage() const { return onChooseImage_; }
    const std::function<void()>& onOpenCamera() const { return onOpenCamera_; }
    const std::function<void()>& onChooseGift() const { return onChooseGift_; }

private:
    std::function<void()> onChooseGif_;
    std::function<void()> onChooseImage_;
    std::function<void()> onOpenCamera_;
    std::function<void()> onChooseGift_;
};

class PrimaryButtonFormItemCell final : public FormTableViewCell<PrimaryButtonFormItem> {
public:
    explicit PrimaryButtonFormItemCell(QWidget* parent = nullptr);

    PrimaryButton* button() const { return button_; }
    /// Follows the row's `isEnabled` until the cell shows another row.
    void configure(const std::shared_ptr<PrimaryButtonFormItem>& item) override;
    void buttonTap();

private:
    PrimaryButton* button_;
};

class SecondaryButtonFormItemCell final : public FormTableViewCell<SecondaryButtonFormItem> {
public:
    explicit SecondaryButtonFormItemCell(QWidget* parent = nullptr);

    SecondaryButton* primaryButton() const { return primaryButton_; }
    void configure(const std::shared_ptr<SecondaryButtonFormItem>& item) override;
    void primaryButtonTap();

private:
    SecondaryButton* primaryButton_;
};

class MediaPickerButtonFormItemCell final : public FormTableViewCell<MediaPickerButtonFormItem>,
                                            public Reusable<MediaPickerButtonFormItemCell> {
public:
    explicit MediaPickerButtonFormItemCell(QWidget* parent = nullptr);

    Button* gifButton() const { return gifButton_; }
    Button* imageButton() const { return imageButton_; }
    Button* cameraButton() const { return cameraButton_; }
    Button* giftButton() const { return giftButton_; }

    void configure(const std::shared_ptr<MediaPickerButtonFormItem>& item) override;

    void actionChooseGifTapped();
    void actionChooseImageTapped();
    void actionOpenCameraTapped();
    void actionOpenGiftTapped();

private:
    Button* gifButton_;
    QWidget* firstVerticalLineView_;
    Button* imageButton_;
    QWidget* secondVerticalLineView_;
    Button* cameraButton_;
    QWidget* thirdVerticalLineView_;
    Button* giftButton_;
};

}  // namespace velumo
