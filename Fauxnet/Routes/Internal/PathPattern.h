#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fauxnet {

/// A route pattern written in the small part of the regular-expression language that routes use: plain characters,
/// ".", bracket classes of letters, digits, their ranges and a few marks of paths ("_/.~%,=@!;"), groups, and "?", "*"
/// or "+" after one character or class.
/// It tells whether a path of ASCII characters matches it whole in a few steps per character, where a general engine
/// sets up a search of thousands. Other patterns, and other paths, are left to the general engine. Any thread.
class PathPattern {
public:
    /// Nothing for a pattern that uses more of the language than that, which includes every invalid one. The pattern
    /// is that of a route, without the leading "/" that every path starts with.
    static std::optional<PathPattern> parse(std::string_view pattern);

    /// Whether the whole path matches, as "^/" and the pattern and "\z" would in the general engine; nothing for a path
    /// that is not ASCII or longer than paths are.
    std::optional<bool> matchesWhole(std::string_view path) const;

    /// Longer paths are left to the general engine, which gives up a search that takes too long.
    static constexpr std::size_t longestPath = 1023;

private:
    /// Plain text, or one character of a set that may be optional or repeated.
    struct Step {
        std::string text;
        std::array<bool, 128> accepted{};
        bool isOptional = false;
        bool repeats = false;
    };

    std::vector<Step> steps_;
};

}  // namespace fauxnet
