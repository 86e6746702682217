#include <Velumo/Style/Localization.h>

namespace velumo {

const Bundle& ZNLocalized::bundle() {
    return Bundle::library();
}

QString ZNLocalizedString(const std::string& key) {
    return ZNLocalized::bundle().localizedString(key);
}

QString fillFormat(const QString& format, const std::vector<QString>& arguments) {
    QString result;
    std::size_t next = 0;
    for (qsizetype index = 0; index < format.size(); ++index) {
        const QChar character = format[index];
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
        qsizetype digits = end;
        while (digits < format.size() && format[digits].isDigit())
            ++digits;
        if (digits > end && digits < format.size() && format[digits] == '$') {
            position = format.mid(end, digits - end).toULong() - 1;
            end = digits + 1;
        }
        if (end >= format.size()) {
            result += format.mid(index);
            break;
        }
        const QChar kind = format[end];
        if (kind == '@' || kind == 'd' || kind == 'i' || kind == 'u' || kind == 'f' || kind == 's') {
            const std::size_t which = position.value_or(next++);
            if (which < arguments.size()) result += arguments[which];
            index = end;
            continue;
        }
        result += character;
    }
    return result;
}

}  // namespace velumo
