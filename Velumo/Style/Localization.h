#pragma once

// The library's own texts, under "qvapp_" keys. Main thread only.

#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include <QString>

#include <Velumo/Kit/Bundle.h>

namespace velumo {

class ZNLocalized {
public:
    /// The library's bundle.
    static const Bundle& bundle();
};

/// The text for `key` in the library's bundle, or the key itself.
QString ZNLocalizedString(const std::string& key);

/// An argument of a format: a text, or a number that the conversion shapes (width, precision, base).
class FormatArgument {
public:
    FormatArgument(const QString& text) : value_(text) {}
    FormatArgument(const char* text) : value_(QString::fromUtf8(text)) {}
    FormatArgument(const std::string& text) : value_(QString::fromStdString(text)) {}
    FormatArgument(std::string_view text) : value_(QString::fromUtf8(text.data(), qsizetype(text.size()))) {}
    template <class T>
        requires std::is_integral_v<T>
    FormatArgument(T number) {
        if constexpr (std::is_signed_v<T>)
            value_ = static_cast<long long>(number);
        else
            value_ = static_cast<unsigned long long>(number);
    }
    FormatArgument(double number) : value_(number) {}

    const std::variant<QString, long long, unsigned long long, double>& value() const { return value_; }

private:
    std::variant<QString, long long, unsigned long long, double> value_;
};

/// The text for `key`, filled as a format with the arguments.
template <class... Arguments>
QString ZNLocalizedStringWithFormat(const std::string& key, const Arguments&... arguments);

/// Fills the conversions of `format` from `arguments` in order, or by position ("%2$@"): "%@" and "%s" give the
/// argument as text; "%d", "%ld", "%5.2f", "%x" and the others of the C format shape a number as it does, and give a
/// text argument as it is. "%%" gives "%".
QString fillFormat(const QString& format, const std::vector<FormatArgument>& arguments);

template <class... Arguments>
QString ZNLocalizedStringWithFormat(const std::string& key, const Arguments&... arguments) {
    auto argument = [](const auto& argument) -> FormatArgument {
        using T = std::decay_t<decltype(argument)>;
        if constexpr (std::is_arithmetic_v<T>) {
            if constexpr (std::is_floating_point_v<T>)
                return static_cast<double>(argument);
            else
                return argument;
        } else if constexpr (std::is_convertible_v<T, QString>) {
            return QString(argument);
        } else {
            return std::string_view(argument);
        }
    };
    return fillFormat(ZNLocalizedString(key), {argument(arguments)...});
}

/// Accessibility texts of the library's rows.
inline constexpr const char* accessibilityEnabledKey = "qvapp_general_button_accessibilityenabled";
inline constexpr const char* accessibilityDisabledKey = "qvapp_general_button_accessibilitydisabled";
inline constexpr const char* accessibilityDefaultTextKey = "qvapp_general_text_accessibilitydefault";
inline constexpr const char* accessibilityAddGifKey = "qvapp_p2p_button_accessibilityaddgif";
inline constexpr const char* accessibilityAddImageKey = "qvapp_p2p_button_accessibilityaddimage";
inline constexpr const char* accessibilityTakePhotoKey = "qvapp_p2p_button_accessibilitytakephoto";
inline constexpr const char* accessibilityAddGiftKey = "qvapp_p2p_button_accessibilityaddgift";
inline constexpr const char* accessibilityDeleteContactKey =
    "qvapp_p2pcontactselected_button_accessibilitydeletecontact";

}  // namespace velumo
