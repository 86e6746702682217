#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string_view>
#include <type_traits>
#include <vector>

#include <Platform/Core/Errors/Error.h>

namespace platform {

inline constexpr std::string_view enumDecodingErrorDomain = "EnumDecodingErrorDomain";

/// The wire names of an `enum class`. The enumeration's header declares `const WireNames& wireNames(Colour);` and its
/// source holds the table:
///
///     const WireNames& wireNames(Colour) {
///         using enum Colour;
///         static const WireNames names("Colour", {{red, "RED"}, {green, "GREEN"}});
///         return names;
///     }
///
/// An "empty" case is simply not in the table: it is written as null, and a `defaulted` field falls back to it.
///
/// Inside a model an enumeration crosses the wire as its name. On its own it crosses as its raw value, which is the
/// integer unless the table says that the names are the raw values.
class WireNames {
public:
    enum class RawValues { integers, names };

    struct Case {
        template <class Enum>
            requires std::is_enum_v<Enum>
        constexpr Case(Enum value, std::string_view name) : rawValue(static_cast<std::int64_t>(value)), name(name) {}

        std::int64_t rawValue;
        std::string_view name;
    };

    WireNames(std::string_view typeName, std::initializer_list<Case> cases, RawValues rawValues = RawValues::integers);

    const std::vector<Case>& cases() const { return cases_; }
    RawValues rawValues() const { return rawValues_; }

    /// Whether 0 is the empty case, which has no name.
    bool hasEmptyCase() const { return !name(0); }
    std::optional<std::string_view> name(std::int64_t rawValue) const;

    /// An unknown name is "Unsupported case: NAME for TYPE" in `enumDecodingErrorDomain`.
    Result<std::int64_t> rawValue(std::string_view name) const;

    /// What an absent name gives: the empty case, or "Unsupported case: nil for TYPE" where there is none.
    Result<std::int64_t> rawValue(std::nullopt_t) const;

private:
    std::string_view typeName_;
    std::vector<Case> cases_;
    RawValues rawValues_;
    /// Finds a case by its name without going through the whole table: the place of the case plus one, zero where the
    /// slot is free. Made once with the table, and only read after that.
    std::vector<std::uint32_t> slots_;
};

template <class T>
concept WireEnum = std::is_enum_v<T> && requires(T value) { wireNames(value); };

/// The wire name; nothing for the empty case.
template <WireEnum Enum>
std::optional<std::string_view> toString(Enum value) {
    return wireNames(value).name(static_cast<std::int64_t>(value));
}

template <WireEnum Enum>
Result<Enum> fromString(std::string_view name) {
    const auto rawValue = wireNames(Enum{}).rawValue(name);
    if (!rawValue) return Failure(rawValue.error());
    return static_cast<Enum>(*rawValue);
}

/// The case with that raw value, if there is one. 0 always is: where it has no wire name, it is the empty case.
template <WireEnum Enum>
std::optional<Enum> fromRawValue(std::int64_t rawValue) {
    if (rawValue != 0 && !wireNames(Enum{}).name(rawValue)) return std::nullopt;
    return static_cast<Enum>(rawValue);
}

/// No name gives the empty case, and fails where there is none: it is never taken for the first case.
template <WireEnum Enum, class Text>
Result<Enum> fromString(const std::optional<Text>& name) {
    if (name) return fromString<Enum>(*name);
    const auto rawValue = wireNames(Enum{}).rawValue(std::nullopt);
    if (!rawValue) return Failure(rawValue.error());
    return static_cast<Enum>(*rawValue);
}

}  // namespace platform
