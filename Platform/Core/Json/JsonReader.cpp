/*
 * Parses JSON text with simdjson and gives it out either as a whole Value tree or as short-lived
 * views of the parsed document. Text passes through parseInto, which applies the limits, and the
 * root is then wrapped and handed to a visitor while the document still exists; parseJson is such
 * a visitor, one that converts the root. The typed readers report null and a wrong type as
 * different failures. A failure inside a list or object travels outwards, and each level puts its
 * own step in front of the coding path.
 */
#include <bit>
#include <new>

#include <fmt/core.h>
#include <simdjson.h>

#include <Platform/Core/Json/Json.h>

namespace platform {

using simdjson::dom::element;
using simdjson::dom::element_type;

// A reader stores its element as plain bytes, so that the header needs no simdjson type.
// std::bit_cast compiles only between trivially copyable types of equal size, so an element that
// no longer fits two pointers stops the build here.
struct JsonReaderAccess {
    static JsonReader wrap(element value) { return std::bit_cast<JsonReader>(value); }
    static element unwrap(const JsonReader& reader) { return std::bit_cast<element>(reader.element_); }
};

namespace {

// 67,108,864 bytes, compared before a byte order mark is taken off, so the mark counts too.
constexpr std::size_t maximumSize = 64 << 20;
constexpr std::size_t maximumDepth = 256;
constexpr std::string_view byteOrderMark = "\uFEFF";

/// A thread's parser keeps its working memory between texts up to this size.
constexpr std::size_t keptCapacity = 1 << 20;

// simdjson's SUCCESS is zero, which is why callers can test the returned code directly in an if.
simdjson::error_code parseInto(simdjson::dom::document& document, std::string_view text) {
    if (text.size() > maximumSize) return simdjson::CAPACITY;
    if (text.starts_with(byteOrderMark)) text.remove_prefix(byteOrderMark.size());
    if (text.empty()) return simdjson::EMPTY;

    // One parser per thread spares small texts a new allocation. A larger text uses the local
    // parser, whose buffers go when this call returns, so the thread does not hold on to them.
    thread_local simdjson::dom::parser kept;
    simdjson::dom::parser oneOff;
    auto& parser = text.size() <= keptCapacity ? kept : oneOff;
    // A new parser has capacity 0 and the text is not empty here, so allocate runs before a
    // parser's first parse. That is also where the depth limit is set; without this step simdjson
    // would apply its own default depth.
    if (parser.capacity() < text.size()) {
        const auto capacity = std::max(text.size(), simdjson::dom::MINIMAL_DOCUMENT_CAPACITY);
        if (const auto error = parser.allocate(capacity, maximumDepth)) return error;
    }
    // By default simdjson copies the input when it lacks the padding it reads past the end, so the
    // view needs no spare bytes. The result goes into the document; the parser keeps only working
    // memory.
    return parser.parse_into_document(document, text.data(), text.size()).error();
}

// For real(), null gives valueNotFound with "Expected a number but found null.", while a string
// gives typeMismatch with "Expected a number."
Failure mismatch(element found, std::string_view expected) {
    if (found.is_null()) {
        return Failure(
            decodingError(DecodingFailure::valueNotFound, fmt::format("Expected {} but found null.", expected)));
    }
    return Failure(decodingError(DecodingFailure::typeMismatch, fmt::format("Expected {}.", expected)));
}

template <class T>
Result<T> readAs(const JsonReader& reader, std::string_view expected) {
    const element json = JsonReaderAccess::unwrap(reader);
    T value{};
    // simdjson decides what converts: a whole number can be read as a double, so 3 gives 3.0, but
    // a string is never turned into a number or a flag.
    if (json.get(value) != simdjson::SUCCESS) return mismatch(json, expected);
    return value;
}

// Recurses once per level of nesting, which the depth limit of the parse keeps bounded.
Value toValue(element json) {
    switch (json.type()) {
        case element_type::NULL_VALUE: return {};
        case element_type::BOOL: return json.get_bool().value_unsafe();
        case element_type::INT64: return json.get_int64().value_unsafe();
        // simdjson uses UINT64 only for whole numbers above the signed 64-bit maximum.
        // 9223372036854775808 thus becomes a double, which may round the last digits of such
        // numbers.
        case element_type::UINT64:
        case element_type::DOUBLE: return json.get_double().value_unsafe();
        case element_type::STRING: return json.get_string().value_unsafe();
        case element_type::ARRAY: {
            List list;
            for (const element child : simdjson::dom::array(json)) {
                list.push_back(toValue(child));
            }
            return list;
        }
        case element_type::OBJECT: {
            std::vector<Dictionary::Entry> entries;
            for (const auto [key, child] : simdjson::dom::object(json)) {
                entries.emplace_back(key, toValue(child));
            }
            return Dictionary(std::move(entries));
        }
    }
    return {};
}

}  // namespace

Error decodingError(DecodingFailure failure, std::string description) {
    return Error::described(decodingErrorDomain, static_cast<int>(failure), std::move(description));
}

// Paths are built from the inside out. A failure at "amount" becomes "[3].amount" and then
// "orders[3].amount"; no dot is added before a bracket or when nothing follows. Errors of another
// domain pass through unchanged.
Error atCodingPath(std::string_view step, const Error& error) {
    if (error.domain() != decodingErrorDomain) return error;
    const std::string rest = error.userInfo()[codingPathKey].text().value_or("");
    const std::string path = fmt::format("{}{}{}", step, rest.empty() || rest.starts_with('[') ? "" : ".", rest);
    return error.with(codingPathKey, path).with(Error::debugDescriptionKey, "at " + path);
}

Result<Value> parseJson(std::string_view text) {
    Value value;
    // This visitor always succeeds, so a failure below comes from parsing.
    const auto parsed = JsonReader::read(text, [&](const JsonReader& root) {
        value = root.value();
        return Result<>();
    });
    if (!parsed) return Failure(parsed.error());
    return value;
}

Result<> JsonReader::read(std::string_view text, const Visitor& visitor) {
    // The document is this call's own, so the visitor may parse other texts.
    simdjson::dom::document document;
    if (const auto error = parseInto(document, text)) {
        return Failure(decodingError(DecodingFailure::dataCorrupted,
                                     fmt::format("The data is not valid JSON. {}", simdjson::error_message(error))));
    }
    return visitor(JsonReaderAccess::wrap(document.root()));
}

bool JsonReader::isNull() const {
    return JsonReaderAccess::unwrap(*this).is_null();
}

Result<bool> JsonReader::flag() const {
    return readAs<bool>(*this, "a flag");
}

Result<std::int64_t> JsonReader::integer() const {
    const element json = JsonReaderAccess::unwrap(*this);
    // Checked first so that null and other types get the usual mismatch errors. A number that is
    // no integer, such as 3.5, is dataCorrupted instead.
    if (!json.is_number()) return mismatch(json, "an integer");
    if (const auto integer = toValue(json).integer()) return *integer;
    return Failure(decodingError(DecodingFailure::dataCorrupted, "The number is not an integer of 64 bits."));
}

Result<double> JsonReader::real() const {
    return readAs<double>(*this, "a number");
}

Result<std::string_view> JsonReader::text() const {
    return readAs<std::string_view>(*this, "a text");
}

Value JsonReader::value() const {
    return toValue(JsonReaderAccess::unwrap(*this));
}

Result<> JsonReader::forEachElement(const Visitor& visitor) const {
    const auto array = readAs<simdjson::dom::array>(*this, "a list");
    if (!array) return Failure(array.error());
    std::size_t index = 0;
    for (const element child : *array) {
        if (const auto done = visitor(JsonReaderAccess::wrap(child)); !done) {
            return Failure(atCodingPath(fmt::format("[{}]", index), done.error()));
        }
        ++index;
    }
    return {};
}

// Visits members in the order of the text, and a key that occurs twice is visited twice.
Result<> JsonReader::forEachMember(const MemberVisitor& visitor) const {
    const auto object = readAs<simdjson::dom::object>(*this, "an object");
    if (!object) return Failure(object.error());
    for (const auto [key, child] : *object) {
        if (const auto done = visitor(key, JsonReaderAccess::wrap(child)); !done)
            return Failure(atCodingPath(key, done.error()));
    }
    return {};
}

Result<std::size_t> JsonReader::memberCount() const {
    const auto object = readAs<simdjson::dom::object>(*this, "an object");
    if (!object) return Failure(object.error());
    return object->size();
}

// Requires an object, since value_unsafe skips the type check; a successful memberCount
// establishes that and the room needed. The members are constructed in place because the room need
// not hold any objects yet.
void JsonReader::copyMembers(JsonMember* members) const {
    const simdjson::dom::object object = JsonReaderAccess::unwrap(*this).get_object().value_unsafe();
    const auto end = object.end();
    for (auto member = object.begin(); member != end; ++member, ++members) {
        const element value = member.value();
        new (members) JsonMember{member.key(), JsonReaderAccess::wrap(value), value.is_null()};
    }
}

std::size_t JsonReader::elementCount() const {
    simdjson::dom::array array;
    if (JsonReaderAccess::unwrap(*this).get(array) != simdjson::SUCCESS) return 0;
    return array.size();
}

}  // namespace platform
