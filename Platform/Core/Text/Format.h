#pragma once

// Lets `fmt` print whatever has a `description()` or a `toString()`. `textOf` also gives an absent value as "(null)".

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include <fmt/core.h>

#include <Platform/Core/Errors/Error.h>
#include <Platform/Core/Time/Date.h>

namespace platform {

/// A type that tells its own text.
template <class T>
concept Describable = requires(const T& value) {
    { value.description() } -> std::convertible_to<std::string_view>;
} || requires(const T& value) {
    { value.toString() } -> std::convertible_to<std::string_view>;
};

/// The text of a value. Unlike a bare "{}" it also takes optionals, shared pointers, dates and wire enumerations.
template <class T>
std::string textOf(const T& value) {
    if constexpr (requires { value.description(); }) {
        return std::string(value.description());
    } else if constexpr (requires { value.toString(); }) {
        return std::string(value.toString());
    } else if constexpr (std::same_as<T, Date>) {
        return formatIso8601(value);
    } else if constexpr (std::is_enum_v<T> && requires { wireNames(value); }) {
        // A wire enumeration, whose names are found beside it.
        return textOf(wireNames(value).name(static_cast<std::int64_t>(value)));
    } else if constexpr (std::convertible_to<T, std::string_view> || std::is_arithmetic_v<T>) {
        return fmt::format("{}", value);
    } else {
        return value ? textOf(*value) : "(null)";
    }
}

struct TextFormatter {
    constexpr auto parse(fmt::format_parse_context& context) { return context.begin(); }
    auto format(const auto& value, fmt::format_context& context) const {
        return fmt::format_to(context.out(), "{}", textOf(value));
    }
};

}  // namespace platform

template <platform::Describable T>
struct fmt::formatter<T> : platform::TextFormatter {};
