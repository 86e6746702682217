#pragma once

// A round avatar: a picture, or a person's initials in white on a grey disc. Main thread only.

#include <optional>
#include <variant>

#include <QImage>
#include <QLabel>

#include <Velumo/Kit/ImageView.h>
#include <Velumo/Kit/View.h>

namespace velumo {

class AvatarView : public View {
public:
    enum class InitialsSize { small = 0, normal = 1 };

    /// Two sources are equal when both are initials of equal text or both the same image.
    struct Source {
        struct Initials {
            QString text;
        };
        struct Image {
            QImage image;
        };
        std::variant<Initials, Image> value;

        static Source initials(QString text) { return {Initials{std::move(text)}}; }
        static Source image(QImage image) { return {Image{std::move(image)}}; }
        bool operator==(const Source& other) const;
    };

    /// Reads `ColorPalette::current()`.
    explicit AvatarView(QWidget* parent = nullptr);

    virtual InitialsSize initialsSize() const { return initialsSize_; }
    virtual void setInitialsSize(InitialsSize size);

    virtual const std::optional<Source>& avatarSource() const { return avatarSource_; }
    virtual void setAvatarSource(std::optional<Source> source);

    virtual std::optional<QString> initials() const;
    virtual void setInitials(const std::optional<QString>& initials);

    /// None while initials show.
    virtual std::optional<QImage> avatarImage() const;
    /// An absent image removes the picture as well, and the grey disc shows.
    virtual void setAvatarImage(const std::optional<QImage>& image);

    ImageView* imageView() const { return imageView_; }
    QLabel* initialsLabel() const { return initialsLabel_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void updateContent();
    void showGreyDisc();

    InitialsSize initialsSize_ = InitialsSize::normal;
    std::optional<Source> avatarSource_;
    ImageView* imageView_;
    QLabel* initialsLabel_;
};

}  // namespace velumo
