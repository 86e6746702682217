#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <Platform/Core/Errors/Error.h>

namespace platform {

struct RegexMatch {
    /// Where the match lies in the text, in bytes.
    std::size_t offset = 0;
    std::size_t length = 0;

    /// The whole match, then each capture group; absent for a group that took no part.
    std::vector<std::optional<std::string>> groups;
};

struct RegexOptions {
    bool ignoreCase = false;
    bool dotMatchesLineEnds = false;
};

/// A compiled regular expression in ICU's syntax. Cheap to copy; any thread. A search that backtracks without end is
/// given up and counts as no match.
class Regex {
public:
    static Result<Regex> compile(std::string_view pattern, RegexOptions options = {});

    /// For a pattern that is written in the code: an invalid one throws.
    explicit Regex(std::string_view pattern, RegexOptions options = {});

    bool matchesWhole(std::string_view text) const;
    bool isFoundIn(std::string_view text) const;
    std::optional<RegexMatch> firstMatch(std::string_view text) const;
    std::vector<RegexMatch> allMatches(std::string_view text) const;

    /// "$1" in `replacement` stands for a capture group.
    std::string replaceAll(std::string_view text, std::string_view replacement) const;

private:
    friend class RegexMatcher;
    struct Compiled;
    explicit Regex(std::shared_ptr<const Compiled> compiled) : compiled_(std::move(compiled)) {}

    std::shared_ptr<const Compiled> compiled_;
};

/// Searches with one expression again and again without setting a search up each time. One thread at a time.
class RegexMatcher {
public:
    explicit RegexMatcher(const Regex& regex);
    RegexMatcher(RegexMatcher&&) noexcept;
    RegexMatcher& operator=(RegexMatcher&&) noexcept;
    ~RegexMatcher();

    bool isFoundIn(std::string_view text);

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace platform
