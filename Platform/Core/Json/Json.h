#pragma once

#include <functional>
#include <string>
#include <string_view>

#include <Platform/Core/Errors/Error.h>
#include <Platform/Core/Values/Value.h>

namespace platform {

inline constexpr std::string_view decodingErrorDomain = "DecodingErrorDomain";

/// The codes of `decodingErrorDomain`.
enum class DecodingFailure { keyNotFound = 1, valueNotFound, typeMismatch, dataCorrupted };

/// User information of a decoding error: where it happened, as in "orders[3].amount".
inline constexpr std::string_view codingPathKey = "codingPath";

Error decodingError(DecodingFailure failure, std::string description);

/// Reads any JSON text, a lone scalar included. Malformed, oversized and too deeply nested texts are `dataCorrupted`.
Result<Value> parseJson(std::string_view text);

struct JsonStyle {
    /// One entry per line, indented by two blanks, with " : " after a key.
    bool pretty = false;
    bool sortedKeys = false;
    /// Writes "/" as "\/".
    bool escapedSlashes = false;
};

/// Never fails: invalid UTF-8 becomes U+FFFD, a number that is not finite null, and bytes their Base64 text.
std::string writeJson(const Value& value, JsonStyle style = {});

/// One value of a JSON text that is being read, without a copy. It is valid only inside the call that was given it.
/// Its readers are strict: 3.5 is no integer and "true" no flag.
class JsonReader {
public:
    using Visitor = std::function<Result<>(const JsonReader&)>;
    using MemberVisitor = std::function<Result<>(std::string_view key, const JsonReader&)>;

    /// Parses `text` and hands its top-level value to `visitor`.
    static Result<> read(std::string_view text, const Visitor& visitor);

    bool isNull() const;
    Result<bool> flag() const;
    Result<std::int64_t> integer() const;
    Result<double> real() const;
    Result<std::string_view> text() const;
    Value value() const;

    // Both stop at the first failure and add its place to the coding path.
    Result<> forEachElement(const Visitor& visitor) const;
    Result<> forEachMember(const MemberVisitor& visitor) const;

    // For a reader that goes through every object of an answer, and so cannot afford a call per member: the number
    // of members of an object, and then the members themselves in order into room for that many, which they are
    // made in.
    Result<std::size_t> memberCount() const;
    void copyMembers(struct JsonMember* members) const;

    /// The number of elements of a list; zero for anything else.
    std::size_t elementCount() const;

private:
    friend struct JsonReaderAccess;
    friend struct JsonMember;
    JsonReader() = default;

    alignas(void*) unsigned char element_[2 * sizeof(void*)];
};

struct JsonMember {
    std::string_view key;
    JsonReader value;
    /// Whether `value` is null, noted while the members are copied, so that a reader of fields asks no more.
    bool isNull = false;
};

/// `error` with `step` (a key, or an index in brackets) put in front of its coding path, if it is a decoding error.
Error atCodingPath(std::string_view step, const Error& error);

}  // namespace platform
