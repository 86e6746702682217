/*
 * Compiles patterns with ICU and runs them over UTF-8 text in place, so that offsets count bytes.
 * A `Regex` shares its compiled pattern, and its methods make a new `Search`, with a matcher of
 * its own, for each call. `RegexMatcher` instead keeps one matcher and points it at text after
 * text, which saves making it anew but means that one object serves one thread at a time. Both
 * kinds of matcher stop at `searchLimit`, and a search cut short counts as not found.
 */
#include <Platform/Core/Text/Regex.h>

#include <fmt/core.h>
#include <unicode/regex.h>

#include <Platform/Core/Errors/Exception.h>
#include <Platform/Core/Text/Internal/Icu.h>

namespace platform {

struct Regex::Compiled {
    std::unique_ptr<icu::RegexPattern> pattern;
};

namespace {

constexpr std::string_view regexErrorDomain = "RegexErrorDomain";

/// In ICU's steps, each of which takes a fraction of a millisecond.
constexpr int searchLimit = 500;

/// One walk of a pattern over a text.
class Search {
public:
    // Members are initialised in the order of their declaration, so `status_` is ready before the
    // matcher is made with it. The text is not copied and must outlive the search.
    Search(const icu::RegexPattern& pattern, std::string_view text)
        : text_(text), opened_(openText(text)), matcher_(pattern.matcher(status_)) {
        matcher_->reset(opened_.getAlias());
        matcher_->setTimeLimit(searchLimit, status_);
    }

    bool matchesWhole() { return matcher_->matches(status_) && U_SUCCESS(status_); }
    // An error stays in `status_`, and ICU does nothing more once it is set. A walk that runs out
    // of time thus ends, and `allMatches` returns what it had found until then.
    bool findNext() { return matcher_->find(status_) && U_SUCCESS(status_); }

    // Call it only after a successful find. For "(a)|(b)" on "b" the groups are "b", nothing and
    // "b", with offset 0 and length 1.
    RegexMatch match() {
        RegexMatch match;
        // Group 0 is the whole match and is not part of ICU's count, hence `<=`.
        for (int group = 0; group <= matcher_->groupCount(); ++group) {
            const auto start = matcher_->start64(group, status_);
            const auto length = matcher_->end64(group, status_) - start;
            // A start of -1 marks a group that took no part in the match, as distinct from one
            // that matched an empty text.
            match.groups.push_back(start < 0 ? std::nullopt : std::optional<std::string>(text_.substr(start, length)));
        }
        // In bytes: a digit after "é" is at offset 2.
        match.offset = matcher_->start64(status_);
        match.length = match.groups.front()->size();
        return match;
    }

    std::string replaceAll(std::string_view replacement) {
        // In the replacement, "$1" stands for the first group and a backslash escapes the next
        // character. If the search fails midway, the text comes back unchanged, never half
        // replaced.
        const icu::UnicodeString replaced = matcher_->replaceAll(toIcu(replacement), status_);
        return U_SUCCESS(status_) ? fromIcu(replaced) : std::string(text_);
    }

private:
    UErrorCode status_ = U_ZERO_ERROR;
    std::string_view text_;
    icu::LocalUTextPointer opened_;
    std::unique_ptr<icu::RegexMatcher> matcher_;
};

}  // namespace

Result<Regex> Regex::compile(std::string_view pattern, RegexOptions options) {
    const std::uint32_t flags =
        (options.ignoreCase ? UREGEX_CASE_INSENSITIVE : 0) | (options.dotMatchesLineEnds ? UREGEX_DOTALL : 0);
    UErrorCode status = U_ZERO_ERROR;
    auto compiled = std::make_shared<Compiled>();
    compiled->pattern.reset(icu::RegexPattern::compile(toIcu(pattern), flags, status));
    if (U_SUCCESS(status)) return Regex(std::move(compiled));
    return Failure(Error::described(regexErrorDomain, status,
                                    fmt::format("The pattern \"{}\" is invalid: {}", pattern, u_errorName(status))));
}

Regex::Regex(std::string_view pattern, RegexOptions options) {
    const auto regex = compile(pattern, options);
    // For patterns that are expected to be valid; `compile` reports the error as a value instead.
    if (!regex) throw Exception("InvalidPatternException", regex.error().localizedDescription());
    *this = *regex;
}

bool Regex::matchesWhole(std::string_view text) const {
    return Search(*compiled_->pattern, text).matchesWhole();
}

bool Regex::isFoundIn(std::string_view text) const {
    return Search(*compiled_->pattern, text).findNext();
}

std::optional<RegexMatch> Regex::firstMatch(std::string_view text) const {
    Search search(*compiled_->pattern, text);
    if (!search.findNext()) return std::nullopt;
    return search.match();
}

std::vector<RegexMatch> Regex::allMatches(std::string_view text) const {
    std::vector<RegexMatch> matches;
    // This ends even for a pattern that matches nothing at all, such as "a*" on "b", since ICU
    // moves on after an empty match.
    for (Search search(*compiled_->pattern, text); search.findNext();) {
        matches.push_back(search.match());
    }
    return matches;
}

std::string Regex::replaceAll(std::string_view text, std::string_view replacement) const {
    return Search(*compiled_->pattern, text).replaceAll(replacement);
}

// The matcher uses the pattern without owning it. Holding `compiled` keeps the pattern alive after
// the `Regex` is gone, and declaring it first means that it is destroyed last.
struct RegexMatcher::State {
    std::shared_ptr<const Regex::Compiled> compiled;
    std::unique_ptr<icu::RegexMatcher> matcher;
};

RegexMatcher::RegexMatcher(const Regex& regex) : state_(new State{regex.compiled_, nullptr}) {
    UErrorCode status = U_ZERO_ERROR;
    state_->matcher.reset(state_->compiled->pattern->matcher(status));
    // The limit stays with the matcher through the resets in `isFoundIn`, so once is enough.
    state_->matcher->setTimeLimit(searchLimit, status);
}

// Defaulted here, below `State`, because destroying a `State` needs its full definition.
RegexMatcher::RegexMatcher(RegexMatcher&&) noexcept = default;
RegexMatcher& RegexMatcher::operator=(RegexMatcher&&) noexcept = default;
RegexMatcher::~RegexMatcher() = default;

bool RegexMatcher::isFoundIn(std::string_view text) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::LocalUTextPointer opened = openText(text);
    // The matcher keeps pointing at this text after the call, when it may be gone, so nothing may
    // be read from the matcher before the next reset.
    state_->matcher->reset(opened.getAlias());
    return state_->matcher->find(status) && U_SUCCESS(status);
}

}  // namespace platform
