#pragma once

// A model is a plain struct, and one function names its fields:
//
//     void describe(Fields& fields, Receipt& receipt) {
//         fields.type("Receipt");
//         fields.required("status", receipt.status);
//         fields.defaulted("confirmed", receipt.confirmed);
//         fields.optional("amount", receipt.amount, asMoney);
//         fields.ifPresent("note", receipt.note);
//     }
//
// `decode`, `encode` and `debugDescription` are three walks over that function, so they cannot drift apart.

#include <concepts>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <Platform/Core/Json/Json.h>
#include <Platform/Core/Json/Model.h>

namespace platform {

/// How a `T` crosses the wire, for a field that does not take its type's usual way.
template <class T>
struct Conversion {
    Result<T> (*read)(const JsonReader&);
    Value (*write)(const T&);
};

/// A type's usual way: `static Result<T> read(const JsonReader&)` and `static Value write(const T&)`. Specialise it for
/// a type that is neither a model nor an enumeration.
template <class T>
struct Codec;

template <class T>
std::string debugDescription(const T& value);

/// What `describe` talks to. Fields are read in the order they are named, and the first failure is the result.
///
/// A derived model names its type first and then calls its base's `describe` where the inherited fields belong.
class Fields {
public:
    /// A JSON key, and the member's name for the debug text where that differs: `{"app_name", "appName"}`.
    struct Key {
        Key(const char* key) : Key(key, key) {}
        Key(std::string_view key) : Key(key, key) {}
        Key(std::string_view key, std::string_view label) : key(key), label(label) {}

        std::string_view key;
        std::string_view label;
    };

    /// A field's way across the wire when it names no conversion.
    struct Usual {};

    /// The same as a conversion, for a description that is told which one to use.
    template <class T>
    static constexpr Conversion<T> usual{&Codec<T>::read, &Codec<T>::write};

    /// The model's name in debug texts and errors. The first call counts.
    void type(std::string_view name);

    /// Must be there and not null.
    template <class T, class Via = Usual>
    void required(Key key, T& member, Via via = {}) {
        visit(key, member, via, Rule::required);
    }

    /// Keeps the member's initial value when missing or null.
    template <class T, class Via = Usual>
    void defaulted(Key key, T& member, Via via = {}) {
        visit(key, member, via, Rule::nullWhenAbsent);
    }

    /// May be missing or null. Absent is written as null.
    template <class T, class Via = Usual>
    void optional(Key key, std::optional<T>& member, Via via = {}) {
        visit(key, member, via, Rule::nullWhenAbsent);
    }

    /// May be missing or null. Absent is left out.
    template <class T, class Via = Usual>
    void ifPresent(Key key, std::optional<T>& member, Via via = {}) {
        visit(key, member, via, Rule::leftOutWhenAbsent);
    }

    /// The same for an enumeration whose empty case stands for absent.
    template <WireEnum Enum, class Via = Usual>
    void ifPresent(Key key, Enum& member, Via via = {}) {
        visit(key, member, via, Rule::leftOutWhenAbsent);
    }

    // For the rare model that is not read as it is written. Only while decoding may `describe` change the model.
    bool isDecoding() const { return mode_ == Mode::decoding; }

    /// Refuses what has been decoded so far, unless something failed earlier. The other walks ignore it.
    void fail(Error error);

    // The three walks, for the functions below.
    using Describer = void (*)(Fields&, void* model);
    static Result<> decode(const JsonReader& json, Describer describer, void* model);
    static Value encode(Describer describer, const void* model);
    static std::string print(Describer describer, const void* model);
    static std::string_view nameOf(Describer describer, const void* model);
    static std::string plainDescription(Describer describer, const void* model);
    static std::string plainDescription(std::string_view typeName, const void* model);

    template <Model T>
    static void describer(Fields& fields, void* model) {
        describe(fields, *static_cast<T*>(model));
    }

private:
    template <class T>
    friend struct Codec;

    enum class Mode { decoding, encoding, printing };
    enum class Rule { required, nullWhenAbsent, leftOutWhenAbsent };

    explicit Fields(Mode mode) : mode_(mode) {}

    template <class T, class Via>
    void visit(Key key, T& member, Via via, Rule rule) {
        if (mode_ == Mode::encoding) return write(key, valueOf(member, via), rule);
        if (mode_ == Mode::printing) return printLine(key, textOf(member, via));
        if (const JsonReader* json = find(key, rule)) check(key, read(*json, member, via));
    }

    template <class T, class Via>
    void visit(Key key, std::optional<T>& member, Via via, Rule rule) {
        if (mode_ == Mode::encoding) return write(key, member ? valueOf(*member, via) : Value(), rule);
        if (mode_ == Mode::printing) return printLine(key, member ? textOf(*member, via) : "nil");
        const JsonReader* json = find(key, rule);
        if (!json) return;
        if constexpr (std::default_initializable<T>) {
            check(key, read(*json, member.emplace(), via));
        } else if constexpr (std::same_as<Via, Usual>) {
            check(key, store(Codec<T>::read(*json), member));
        } else {
            check(key, store(via.read(*json), member));
        }
    }

    /// For a conversion that may itself find no value, without that being a failure.
    template <class T>
    void visit(Key key, std::optional<T>& member, Conversion<std::optional<T>> via, Rule rule) {
        if (mode_ == Mode::encoding) return write(key, via.write(member), rule);
        if (mode_ == Mode::printing) return printLine(key, textOf(member, via));
        if (const JsonReader* json = find(key, rule)) check(key, store(via.read(*json), member));
    }

    /// Models, their lists, enumerations and texts are read where they stay. That spares a move per level, and the
    /// compiler a `Result` of every such type.
    template <class T>
    static Result<> read(const JsonReader& json, T& member, Usual) {
        if constexpr (requires { Codec<T>::readInPlace(json, member); }) {
            return Codec<T>::readInPlace(json, member);
        } else {
            return store(Codec<T>::read(json), member);
        }
    }

    template <class T>
    static Result<> read(const JsonReader& json, T& member, Conversion<T> via) {
        return store(via.read(json), member);
    }

    template <class T, class Member>
    static Result<> store(Result<T> value, Member& member) {
        if (!value) return Failure(value.error());
        member = std::move(*value);
        return {};
    }

    template <class T>
    static Value valueOf(const T& member, Usual) {
        return Codec<T>::write(member);
    }

    template <class T>
    static Value valueOf(const T& member, Conversion<T> via) {
        return via.write(member);
    }

    template <class T>
    static std::string textOf(const T& member, Usual) {
        return debugDescription(member);
    }

    template <class T>
    static std::string textOf(const T& member, Conversion<T> via) {
        return via.write(member).description();
    }

    /// Calls `append` with each element of a JSON list.
    static Result<> readList(const JsonReader& json, void* list, Result<> (*append)(const JsonReader&, void* list));
    static Result<std::int64_t> readCase(const JsonReader& json, const WireNames& names);

    void check(const Key& key, const Result<>& read) {
        if (!read) failAt(key, read.error());
    }
    void failAt(const Key& key, const Error& error);

    /// The value to read; nothing when it is absent or the decoding has already failed.
    const JsonReader* find(const Key& key, Rule rule);
    void write(Key key, Value value, Rule rule);
    void printLine(Key key, std::string_view text);

    using Member = JsonMember;

    Mode mode_;
    std::string_view typeName_;
    std::span<const Member> members_;
    std::size_t nextMember_ = 0;
    std::optional<Error> failure_;
    Dictionary written_;
    std::string printed_;
};

#define PLATFORM_DECLARE_CODEC(T)                      \
    template <>                                        \
    struct Codec<T> {                                  \
        static Result<T> read(const JsonReader& json); \
        static Value write(const T& value);            \
    }

PLATFORM_DECLARE_CODEC(bool);
PLATFORM_DECLARE_CODEC(double);
PLATFORM_DECLARE_CODEC(Decimal);     // a JSON number, unrounded
PLATFORM_DECLARE_CODEC(Uuid);        // read in either case, written in lower case
PLATFORM_DECLARE_CODEC(Date);        // ISO 8601 with whole seconds
PLATFORM_DECLARE_CODEC(Bytes);       // Base64
PLATFORM_DECLARE_CODEC(Value);       // any JSON
PLATFORM_DECLARE_CODEC(Dictionary);  // any JSON object

template <>
struct Codec<std::string> {
    static Result<std::string> read(const JsonReader& json);
    /// Straight into the field, which spares a model a move of each of its texts.
    static Result<> readInPlace(const JsonReader& json, std::string& value);
    static Value write(const std::string& value);
};

template <std::integral Integer>
struct Codec<Integer> {
    static Result<Integer> read(const JsonReader& json) {
        const auto integer = json.integer();
        if (!integer) return Failure(integer.error());
        if (!std::in_range<Integer>(*integer)) {
            return Failure(decodingError(DecodingFailure::dataCorrupted, "The number is out of range."));
        }
        return static_cast<Integer>(*integer);
    }
    static Value write(const Integer& integer) { return integer; }
};

/// Gives `read` to a codec that has `readInPlace`.
template <class T>
struct InPlaceCodec {
    static Result<T> read(const JsonReader& json) {
        T value{};
        if (const auto done = Codec<T>::readInPlace(json, value); !done) return Failure(done.error());
        return value;
    }
};

/// An enumeration that crosses the wire as its raw value.
template <WireEnum Enum>
inline constexpr Conversion<Enum> asRawValue{
    [](const JsonReader& json) -> Result<Enum> {
        const auto rawValue = json.integer();
        if (!rawValue) return Failure(rawValue.error());
        if (const auto value = fromRawValue<Enum>(*rawValue)) return *value;
        return Failure(decodingError(DecodingFailure::dataCorrupted, "No case has this raw value."));
    },
    [](const Enum& value) { return Value(std::to_underlying(value)); },
};

/// Inside a model an enumeration is its name. On its own it is its raw value (`WireNames` explains).
template <WireEnum Enum>
struct Codec<Enum> : InPlaceCodec<Enum> {
    static Result<> readInPlace(const JsonReader& json, Enum& value) {
        const auto rawValue = Fields::readCase(json, wireNames(value));
        if (!rawValue) return Failure(rawValue.error());
        value = static_cast<Enum>(*rawValue);
        return {};
    }
    static Value write(const Enum& value) { return toString(value); }

    static Result<Enum> readAlone(const JsonReader& json) {
        if (namesAreRawValues()) return InPlaceCodec<Enum>::read(json);
        return asRawValue<Enum>.read(json);
    }
    static Value writeAlone(const Enum& value) {
        return namesAreRawValues() ? write(value) : asRawValue<Enum>.write(value);
    }

private:
    static bool namesAreRawValues() { return wireNames(Enum{}).rawValues() == WireNames::RawValues::names; }
};

/// How a value crosses the wire on its own, as the whole of a JSON text rather than inside a model.
template <class T>
Result<T> readAlone(const JsonReader& json) {
    if constexpr (requires { Codec<T>::readAlone(json); }) {
        return Codec<T>::readAlone(json);
    } else {
        return Codec<T>::read(json);
    }
}

template <class T>
Value writeAlone(const T& value) {
    if constexpr (requires { Codec<T>::writeAlone(value); }) {
        return Codec<T>::writeAlone(value);
    } else {
        return Codec<T>::write(value);
    }
}

template <Model T>
struct Codec<T> : InPlaceCodec<T> {
    static Result<> readInPlace(const JsonReader& json, T& model) {
        return Fields::decode(json, &Fields::describer<T>, &model);
    }
    static Value write(const T& model) { return Fields::encode(&Fields::describer<T>, &model); }
};

template <class T>
struct Codec<std::vector<T>> : InPlaceCodec<std::vector<T>> {
    static Result<> readInPlace(const JsonReader& json, std::vector<T>& list) {
        list.clear();
        list.reserve(json.elementCount());
        return Fields::readList(json, &list, [](const JsonReader& element, void* list) {
            return Fields::read(element, static_cast<std::vector<T>*>(list)->emplace_back(), Fields::Usual());
        });
    }
    static Value write(const std::vector<T>& list) {
        List values;
        for (const T& element : list) {
            values.push_back(Codec<T>::write(element));
        }
        return values;
    }

    /// A list on its own, outside a model, holds its elements as each crosses on its own: enumerations as raw values.
    static Result<std::vector<T>> readAlone(const JsonReader& json) {
        std::vector<T> list;
        list.reserve(json.elementCount());
        const auto done = Fields::readList(json, &list, [](const JsonReader& element, void* list) -> Result<> {
            auto value = platform::readAlone<T>(element);
            if (!value) return Failure(value.error());
            static_cast<std::vector<T>*>(list)->push_back(std::move(*value));
            return {};
        });
        if (!done) return Failure(done.error());
        return list;
    }
    static Value writeAlone(const std::vector<T>& list) {
        List values;
        for (const T& element : list) {
            values.push_back(platform::writeAlone(element));
        }
        return values;
    }
};

template <class T, class Order>
struct Codec<std::map<std::string, T, Order>> {
    using Map = std::map<std::string, T, Order>;

    static Result<Map> read(const JsonReader& json) {
        Map map;
        const auto done = json.forEachMember([&](std::string_view key, const JsonReader& member) -> Result<> {
            auto value = Codec<T>::read(member);
            if (!value) return Failure(value.error());
            map.insert_or_assign(std::string(key), std::move(*value));
            return {};
        });
        if (!done) return Failure(done.error());
        return map;
    }
    static Value write(const Map& map) {
        std::vector<Dictionary::Entry> entries;
        for (const auto& [key, element] : map) {
            entries.emplace_back(key, Codec<T>::write(element));
        }
        return Dictionary(std::move(entries));
    }
};

/// Reads a text and makes a `T` of it with `parse`, which gives an optional. `what` names it in the error: "a UUID".
template <class T>
Result<T> readParsed(const JsonReader& json, auto parse, std::string_view what) {
    const auto text = json.text();
    if (!text) return Failure(text.error());
    if (auto value = parse(*text)) return std::move(*value);
    return Failure(decodingError(DecodingFailure::dataCorrupted, std::string("The text is not ").append(what) + '.'));
}

/// Reads a model, a list of models or any other codable type from JSON text.
template <class T>
Result<T> decode(std::string_view json) {
    std::optional<Result<T>> result;
    const auto parsed = JsonReader::read(json, [&](const JsonReader& root) {
        result.emplace(readAlone<T>(root));
        return Result<>();
    });
    if (!parsed) return Failure(parsed.error());
    return std::move(*result);
}

template <class T>
Result<T> decode(ByteView json) {
    return decode<T>(asText(json));
}

template <class T>
Result<T> decodeValue(const Value& value) {
    return decode<T>(writeJson(value));
}

template <class T>
Value encodeValue(const T& value) {
    return writeAlone(value);
}

/// The JSON text, with the keys in the order of the description.
template <class T>
std::string encode(const T& value, JsonStyle style = {}) {
    return writeJson(encodeValue(value), style);
}

/// The name that the model's description gives it.
template <Model T>
std::string_view modelName() {
    const T blank{};
    return Fields::nameOf(&Fields::describer<T>, &blank);
}

/// For a model: its plain description, "<" its name, ": ", its address and ">", which its debug text begins with.
template <Model T>
std::string description(const T& value) {
    return Fields::plainDescription(&Fields::describer<T>, &value);
}

/// For a model: "<<", its name and address, a line "  label: value" per field, and ">>".
template <class T>
std::string debugDescription(const T& value) {
    if constexpr (Model<T>) {
        return Fields::print(&Fields::describer<T>, &value);
    } else if constexpr (requires { requires Model<typename T::value_type> && std::ranges::range<T>; }) {
        std::string text = "[";
        for (const auto& element : value) {
            text += (text.size() > 1 ? ", " : "") + debugDescription(element);
        }
        return text + "]";
    } else {
        return Codec<T>::write(value).description();
    }
}

}  // namespace platform
