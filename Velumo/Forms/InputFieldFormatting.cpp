/*
 * Applies an edit whose positions count UTF-16 units to UTF-8 text, by way of QString.
 */
#include <Velumo/Forms/InputFieldFormatting.h>

#include <QString>

namespace velumo {

std::string replacingCharacters(std::string_view text, TextRange range, std::string_view replacement) {
    auto utf16 = QString::fromUtf8(text.data(), qsizetype(text.size()));
    auto location = std::min<qsizetype>(qsizetype(range.location), utf16.size());
    // Counts from the clamped location: range 3+5 in six units replaces three.
    auto length = std::min<qsizetype>(qsizetype(range.length), utf16.size() - location);
    utf16.replace(location, length, QString::fromUtf8(replacement.data(), qsizetype(replacement.size())));
    return utf16.toStdString();
}

}  // namespace velumo
