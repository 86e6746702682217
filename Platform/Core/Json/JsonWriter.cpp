/*
 * Writes a Value as JSON by appending to one string in a single walk over the tree. The loop in
 * write either starts the next value or carries on with the innermost open collection, whose
 * progress is kept on an explicit stack. Scalars go to writeScalar, and keys, texts and encoded
 * bytes share writeText, so the same UTF-8 repair and escaping apply to all of them.
 */
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include <fmt/format.h>

#include <Platform/Core/Json/Json.h>
#include <Platform/Core/Text/Unicode.h>

namespace platform {
namespace {

// The stack points into the value being written, so that value must stay alive and unchanged until
// write returns.
class JsonWriter {
public:
    explicit JsonWriter(JsonStyle style) : style_(style) {}

    // Callable only on an expiring writer, because it moves the finished text out and leaves
    // nothing to reuse.
    std::string write(const Value& root) && {
        // Nesting as deep as memory allows: the open lists and objects are kept here, not on the call stack.
        std::vector<Collection> open;
        open.reserve(16);
        // A set pointer is a value still to be written; null means to go on with the innermost
        // collection. For [1,[]] the outer list is opened, 1 is written, the empty list is opened
        // and closed at once, and then the outer one is closed.
        const Value* next = &root;
        while (true) {
            if (next) {
                if (auto collection = opened(*next)) {
                    open.push_back(std::move(*collection));
                } else {
                    writeScalar(*next);
                }
                next = nullptr;
            }
            // Reached with an empty stack after a lone scalar or after the outermost collection
            // has closed.
            if (open.empty()) return std::move(out_);
            // Valid only until the next push, which happens no earlier than the next turn of the
            // loop.
            Collection& innermost = open.back();
            if (innermost.written == innermost.size()) {
                close(innermost);
                open.pop_back();
                continue;
            }
            if (innermost.written > 0) out_ += ',';
            breakLine();
            if (innermost.list) {
                next = &(*innermost.list)[innermost.written];
            } else {
                const Dictionary::Entry& entry = *innermost.entries[innermost.written];
                writeText(entry.first);
                out_ += style_.pretty ? " : " : ":";
                next = &entry.second;
            }
            // Counted before the entry's value is written, so that the parent goes on with the
            // following entry once a nested collection closes.
            ++innermost.written;
        }
    }

private:
    /// A list or object being written.
    struct Collection {
        // Null marks an object, whose members are then in entries.
        const List* list = nullptr;
        // Pointers, so that sorting by key leaves the dictionary itself as it is.
        std::vector<const Dictionary::Entry*> entries;
        std::size_t written = 0;

        std::size_t size() const { return list ? list->size() : entries.size(); }
    };

    /// Writes the opening of a list or object; nothing for any other value.
    std::optional<Collection> opened(const Value& value) {
        Collection collection;
        if (const List* list = value.list()) {
            collection.list = list;
            out_ += '[';
        } else if (const Dictionary* dictionary = value.dictionary()) {
            for (const auto& entry : *dictionary) {
                collection.entries.push_back(&entry);
            }
            if (style_.sortedKeys) std::ranges::sort(collection.entries, {}, &Dictionary::Entry::first);
            out_ += '{';
        } else {
            return std::nullopt;
        }
        // Raised after the opening bracket and lowered before the closing one, so entries are
        // indented one step further than their brackets.
        ++depth_;
        return collection;
    }

    void close(const Collection& collection) {
        --depth_;
        // An empty collection stays "[]" or "{}" in the pretty style too.
        if (collection.size() > 0) breakLine();
        out_ += collection.list ? ']' : '}';
    }

    void writeScalar(const Value& value) {
        switch (value.kind()) {
            using enum Value::Kind;
            case null: out_ += "null"; break;
            case flag:
            case integer: out_ += value.description(); break;
            case real: writeReal(*value.real()); break;
            case decimal: writeDecimal(*value.decimal()); break;
            case text: writeText(*value.text()); break;
            case bytes: writeText(encodeBase64(*value.bytes())); break;
            // Already handled by opened, so neither kind gets here.
            case list:
            case dictionary: break;
        }
    }

    /// A negative zero keeps its sign and stays a real: "-0" would read back as the integer 0.
    void writeReal(double real) {
        if (!std::isfinite(real)) {
            out_ += "null";
        } else if (real == 0 && std::signbit(real)) {
            out_ += "-0.0";
        } else {
            // fmt writes the shortest digits that read back as the same double.
            out_ += fmt::to_string(real);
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
            // 10000000000000000000 has 19 trailing zeros and becomes "1e19"; 9223372036854775808
            // has none and becomes "9223372036854775808e0". Zero is within the limits, so there is
            // always a digit other than 0 to find here.
            const std::size_t end = digits.find_last_not_of('0') + 1;
            const std::size_t zeros = digits.size() - end;
            digits.resize(end);
            digits += fmt::format("e{}", zeros);
        }
        out_ += digits;
    }

    void breakLine() {
        if (style_.pretty) out_.append("\n").append(2 * depth_, ' ');
    }

    void writeText(std::string_view text) {
        // The temporary with the repaired text lives until the inner call returns, so the view of
        // it stays valid.
        if (!isValidUtf8(text)) return writeText(repairUtf8(text));
        out_ += '"';
        // Going byte by byte is enough: in UTF-8 all bytes of a multi-byte character are 0x80 or
        // above, so none can be mistaken for a character to escape.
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
    // The number of open collections; zero again when the root is complete.
    std::size_t depth_ = 0;
    std::string out_;
};

}  // namespace

std::string writeJson(const Value& value, JsonStyle style) {
    return JsonWriter(style).write(value);
}

}  // namespace platform
