#include <algorithm>
#include <cmath>
#include <limits>

#include <fmt/format.h>

#include <Platform/Core/Json/Json.h>
#include <Platform/Core/Text/Unicode.h>

namespace platform {
namespace {

class JsonWriter {
public:
    explicit JsonWriter(JsonStyle style) : style_(style) {}

    std::string write(const Value& value) && {
        writeValue(value);
        return std::move(out_);
    }

private:
    void writeValue(const Value& value) {
        switch (value.kind()) {
            using enum Value::Kind;
            case null: out_ += "null"; break;
            case flag:
            case integer: out_ += value.description(); break;
            case real: out_ += std::isfinite(*value.real()) ? value.description() : "null"; break;
            case decimal: writeDecimal(*value.decimal()); break;
            case text: writeText(*value.text()); break;
            case bytes: writeText(encodeBase64(*value.bytes())); break;
            case list:
                writeCollection('[', *value.list(), ']', [this](const Value& element) { writeValue(element); });
                break;
            case dictionary: writeDictionary(*value.dictionary()); break;
        }
    }

    /// JSON readers, this library's own among them, refuse a whole number beyond 64 bits but read any number with an
    /// exponent. Such a number is written with one, in the same exact digits; one within stays as it is, since a
    /// reader keeps all its digits.
    void writeDecimal(const Decimal& decimal) {
        if (decimal.isNaN()) {
            out_ += "null";
            return;
        }
        using Limits = std::numeric_limits<std::int64_t>;
        std::string digits = decimal.toString();
        const bool isWithin = decimal >= Decimal(Limits::min(), 0) && decimal <= Decimal(Limits::max(), 0);
        if (digits.find('.') == std::string::npos && !isWithin) {
            const std::size_t end = digits.find_last_not_of('0') + 1;
            const std::size_t zeros = digits.size() - end;
            digits.resize(end);
            digits += fmt::format("e{}", zeros);
        }
        out_ += digits;
    }

    void writeDictionary(const Dictionary& dictionary) {
        std::vector<const Dictionary::Entry*> entries;
        for (const auto& entry : dictionary) {
            entries.push_back(&entry);
        }
        if (style_.sortedKeys) std::ranges::sort(entries, {}, &Dictionary::Entry::first);
        writeCollection('{', entries, '}', [this](const Dictionary::Entry* entry) {
            writeText(entry->first);
            out_ += style_.pretty ? " : " : ":";
            writeValue(entry->second);
        });
    }

    void writeCollection(char open, const auto& items, char close, const auto& writeItem) {
        out_ += open;
        ++depth_;
        for (const auto& item : items) {
            if (&item != items.data()) out_ += ',';
            breakLine();
            writeItem(item);
        }
        --depth_;
        if (!items.empty()) breakLine();
        out_ += close;
    }

    void breakLine() {
        if (style_.pretty) out_.append("\n").append(2 * depth_, ' ');
    }

    void writeText(std::string_view text) {
        if (!isValidUtf8(text)) return writeText(repairUtf8(text));
        out_ += '"';
        for (const char character : text) {
            writeCharacter(character);
        }
        out_ += '"';
    }

    void writeCharacter(char character) {
        switch (character) {
            case '"': out_ += "\\\""; break;
            case '\\': out_ += "\\\\"; break;
            case '/': out_ += style_.escapedSlashes ? "\\/" : "/"; break;
            case '\b': out_ += "\\b"; break;
            case '\f': out_ += "\\f"; break;
            case '\n': out_ += "\\n"; break;
            case '\r': out_ += "\\r"; break;
            case '\t': out_ += "\\t"; break;
            default:
                if (const unsigned code = static_cast<unsigned char>(character); code < ' ') {
                    out_ += fmt::format("\\u{:04x}", code);
                } else {
                    out_ += character;
                }
        }
    }

    JsonStyle style_;
    std::size_t depth_ = 0;
    std::string out_;
};

}  // namespace

std::string writeJson(const Value& value, JsonStyle style) {
    return JsonWriter(style).write(value);
}

}  // namespace platform
