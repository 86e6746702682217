#pragma once

// The library's own texts, under "qvapp_" keys. Main thread only.

#include <string>
#include <string_view>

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

/// The text for `key`, each "%@" (or "%1$@" and so on) filled with the next argument, as text.
template <class... Arguments>
QString ZNLocalizedStringWithFormat(const std::string& key, const Arguments&... arguments);

/// Fills "%@", "%d" and "%n$@" placeholders of `format` from `arguments`; "%%" gives "%".
QString fillFormat(const QString& format, const std::vector<QString>& arguments);

template <class... Arguments>
QString ZNLocalizedStringWithFormat(const std::string& key, const Arguments&... arguments) {
    auto text = [](const auto& argument) -> QString {
        using T = std::decay_t<decltype(argument)>;
        if constexpr (std::is_convertible_v<T, QString>) {
            return QString(argument);
        } else if constexpr (std::is_convertible_v<T, std::string_view>) {
            return QString::fromUtf8(std::string_view(argument));
        } else {
            return QString::number(argument);
        }
    };
    return fillFormat(ZNLocalizedString(key), {text(arguments)...});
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
