#pragma once

#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include <Platform/Core/Values/Bytes.h>
#include <Platform/Core/Values/Decimal.h>

namespace platform {

class Value;
using List = std::vector<Value>;

/// Values by text key, in the order they were first set. Equality ignores the order. Keys are found by walking, which
/// suits the few dozen that a JSON object or an error has.
class Dictionary {
public:
    using Entry = std::pair<std::string, Value>;

    Dictionary();
    Dictionary(std::initializer_list<Entry> entries);

    /// Of entries with the same key, the first one's place and the last one's value stay.
    explicit Dictionary(std::vector<Entry> entries);

    Dictionary(const Dictionary&);
    Dictionary(Dictionary&&) noexcept;
    Dictionary& operator=(const Dictionary&);
    Dictionary& operator=(Dictionary&&) noexcept;
    ~Dictionary();

    /// The value under `key`; null when there is none.
    const Value& operator[](std::string_view key) const;
    const Value* find(std::string_view key) const;
    bool contains(std::string_view key) const { return find(key) != nullptr; }

    void set(std::string_view key, Value value);
    void erase(std::string_view key);

    /// Sets every entry of `other`.
    void merge(const Dictionary& other);

    bool empty() const;
    std::size_t size() const;
    const Entry* begin() const;
    const Entry* end() const;

    bool operator==(const Dictionary& other) const;

private:
    friend class Value;

    std::vector<Entry> entries_;
};

/// Data whose shape is known only at run time: free-form JSON, an error's user information, bundle information.
class Value {
public:
    enum class Kind { null, flag, integer, real, decimal, text, bytes, list, dictionary };

    Value();
    Value(std::nullptr_t);
    template <std::integral Integer>
    Value(Integer integer) : Value() {
        if constexpr (std::same_as<Integer, bool>) {
            setFlag(integer);
        } else {
            setInteger(static_cast<std::int64_t>(integer));
        }
    }
    Value(double real);
    Value(Decimal decimal);
    Value(const char* text);
    Value(std::string_view text);
    Value(std::string text);
    Value(Bytes bytes);
    Value(List list);
    Value(Dictionary dictionary);

    /// Null when absent.
    template <class T>
    Value(const std::optional<T>& optional) : Value(optional ? Value(*optional) : Value()) {}

    Value(const Value&);
    Value(Value&&) noexcept;
    Value& operator=(const Value&);
    Value& operator=(Value&&) noexcept;
    ~Value();

    Kind kind() const;
    bool isNull() const { return kind() == Kind::null; }

    // Each gives nothing for a value of another kind. The three kinds of number convert into each other, an integer
    // only when the number is whole.
    std::optional<bool> flag() const;
    std::optional<std::int64_t> integer() const;
    std::optional<double> real() const;
    std::optional<Decimal> decimal() const;
    std::optional<std::string> text() const;
    const Bytes* bytes() const;
    const List* list() const;
    const Dictionary* dictionary() const;

    /// The entry of a dictionary; null when there is none or this is no dictionary.
    const Value& operator[](std::string_view key) const;

    /// For logs: a text as it is, a number in its shortest digits, a collection in brackets.
    std::string description() const;

    /// Numbers compare by value, whatever their kind.
    bool operator==(const Value& other) const;

private:
    void setFlag(bool flag);
    void setInteger(std::int64_t integer);

    std::variant<std::monostate, bool, std::int64_t, double, Decimal, std::string, Bytes, List, Dictionary> storage_;
};

}  // namespace platform
