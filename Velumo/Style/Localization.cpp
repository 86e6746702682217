/*
 * Looks up texts in the library's bundle and fills C-style format strings with typed arguments.
 * fillFormat scans the format once, splits each conversion into position, spec and letter, and
 * passes the last two with the chosen argument to shaped. shaped converts the number to the kind
 * that the letter asks for, and printed does the formatting. The argument's own type decides how
 * it is read, so a letter that does not match it still gives readable text.
 */
#include <Velumo/Style/Localization.h>

#include <cmath>
#include <optional>

#include <fmt/format.h>
#include <fmt/printf.h>

namespace velumo {

const Bundle& ZNLocalized::bundle() {
    return Bundle::library();
}

QString ZNLocalizedString(const std::string& key) {
    return ZNLocalized::bundle().localizedString(key);
}

namespace {

bool isAsciiDigit(QChar character) {
    return character >= u'0' && character <= u'9';
}

/// `value` as the conversion `format` prints it, or its plain digits where that conversion cannot print it.
template <class T>
QString printed(const std::string& format, T value) {
    try {
        return QString::fromStdString(fmt::sprintf(format, value));
    } catch (const fmt::format_error&) {
        return QString::fromStdString(fmt::format("{}", value));
    }
}

/// A number shaped by one conversion of the C format: `spec` holds its flags, width and precision, `conversion` its
/// letter. Text is given as it is.
QString shaped(const FormatArgument& argument, const std::string& spec, char conversion) {
    const auto& value = argument.value();
    // Text ignores both the letter and the spec, so a width or precision has no effect on it.
    if (const auto* text = std::get_if<QString>(&value)) return *text;
    const std::string format = "%" + spec;
    if (conversion == '@' || conversion == 's' || conversion == 'S') {
        if (const auto* real = std::get_if<double>(&value)) return QString::fromStdString(fmt::format("{}", *real));
        if (const auto* whole = std::get_if<long long>(&value)) return QString::number(*whole);
        return QString::number(std::get<unsigned long long>(value));
    }
    long long whole = 0;
    unsigned long long unsignedWhole = 0;
    double real = 0;
    if (const auto* number = std::get_if<long long>(&value)) {
        whole = *number;
        // A negative number wraps around: -1 under "%x" prints sixteen f's.
        unsignedWhole = static_cast<unsigned long long>(*number);
        real = static_cast<double>(*number);
    } else if (const auto* number = std::get_if<unsigned long long>(&value)) {
        whole = static_cast<long long>(*number);
        unsignedWhole = *number;
        real = static_cast<double>(*number);
    } else {
        real = std::get<double>(value);
        // Casting a double that does not fit is undefined, so infinities, NaN and values near or
        // beyond the limit of long long become 0. Others lose their fraction: 2.9 under "%d"
        // prints 2.
        whole = std::isfinite(real) && std::fabs(real) < 9.2e18 ? static_cast<long long>(real) : 0;
        unsignedWhole = static_cast<unsigned long long>(whole);
    }
    switch (conversion) {
        case 'd':
        case 'i': return printed(format + "lld", whole);
        case 'u':
        case 'x':
        case 'X':
        case 'o': return printed(format + "ll" + conversion, unsignedWhole);
        case 'c':
        case 'C': {
            const char32_t code = static_cast<char32_t>(unsignedWhole);
            return QString::fromUcs4(&code, 1);
        }
        default: return printed(format + conversion, real);
    }
}

}  // namespace

QString fillFormat(const QString& format, const std::vector<FormatArgument>& arguments) {
    static const QString conversions = QStringLiteral("@dDiuUxXoOcCfFeEgGaAsS");
    QString result;
    std::size_t next = 0;
    for (qsizetype index = 0; index < format.size(); ++index) {
        const QChar character = format[index];
        // A percent sign at the very end starts no conversion and is copied.
        if (character != '%' || index + 1 >= format.size()) {
            result += character;
            continue;
        }
        qsizetype end = index + 1;
        if (format[end] == '%') {
            result += '%';
            index = end;
            continue;
        }
        // An explicit position: "%2$@".
        std::optional<std::size_t> position;
        // Digits count as a position only when "$" follows. Otherwise `end` stays put and they are
        // read again below as flags and width, as in "%05d", where 42 gives "00042".
        qsizetype digits = end;
        while (digits < format.size() && format[digits].isDigit())
            ++digits;
        if (digits > end && digits < format.size() && format[digits] == '$') {
            position = format.mid(end, digits - end).toULong() - 1;
            end = digits + 1;
        }
        // Flags, width and precision, which shape a number; then a length, which the argument's own type replaces.
        std::string spec;
        while (end < format.size() && QStringLiteral("-+ #0'").contains(format[end])) {
            // The grouping mark is accepted but dropped, so digits come out ungrouped.
            if (format[end] != '\'') spec += format[end].toLatin1();
            ++end;
        }
        while (end < format.size() && isAsciiDigit(format[end]))
            spec += format[end++].toLatin1();
        if (end < format.size() && format[end] == '.') {
            spec += '.';
            ++end;
            while (end < format.size() && isAsciiDigit(format[end]))
                spec += format[end++].toLatin1();
        }
        // "%d" and "%lld" end up the same, since shaped adds its own length.
        while (end < format.size() && QStringLiteral("hlqLzjt").contains(format[end]))
            ++end;
        // Not a conversion: only the percent sign is copied, and the scan goes on right after it,
        // so "5% net" comes out unchanged.
        if (end >= format.size() || !conversions.contains(format[end])) {
            result += character;
            continue;
        }
        char conversion = format[end].toLatin1();
        // The long forms of the old conversions: "%D" is "%ld".
        if (conversion == 'D') conversion = 'd';
        if (conversion == 'U') conversion = 'u';
        if (conversion == 'O') conversion = 'o';
        const std::size_t which = position.value_or(next++);
        // A conversion without an argument leaves nothing behind: "%@ of %@" with just "3" gives
        // "3 of ".
        if (which < arguments.size()) result += shaped(arguments[which], spec, conversion);
        index = end;
    }
    return result;
}

}  // namespace velumo
