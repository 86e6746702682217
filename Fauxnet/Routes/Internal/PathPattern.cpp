#include <Fauxnet/Routes/Internal/PathPattern.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>

namespace fauxnet {
namespace {

constexpr std::size_t asciiCount = 128;

using Characters = std::array<bool, asciiCount>;

/// What stands for more than itself outside a bracket class.
constexpr std::string_view operators = R"(\^$.[](){}*+?|)";

/// What stands for itself inside a bracket class, besides letters and digits.
constexpr std::string_view plainInClass = "_/.~%,=@!;";

/// Of a range's ends: 1 for digits, 2 for lower-case and 3 for upper-case letters, 0 for anything else.
int rangeKind(char character) {
    if (character >= '0' && character <= '9') return 1;
    if (character >= 'a' && character <= 'z') return 2;
    if (character >= 'A' && character <= 'Z') return 3;
    return 0;
}

bool isPlainInClass(char character) {
    return rangeKind(character) != 0 || plainInClass.contains(character);
}

/// "." stops at the line ends, as it does in the general engine without its "dot all" option.
Characters anyButLineEnds() {
    Characters accepted;
    accepted.fill(true);
    for (const char lineEnd : {'\n', '\v', '\f', '\r'}) {
        accepted[static_cast<unsigned char>(lineEnd)] = false;
    }
    return accepted;
}

/// The bracket class that starts at `start`, and the position of its "]"; nothing for one with more than plain
/// characters and ranges.
std::optional<std::pair<Characters, std::size_t>> bracketClass(std::string_view pattern, std::size_t start) {
    std::size_t position = start + 1;
    const bool isNegated = position < pattern.size() && pattern[position] == '^';
    if (isNegated) ++position;

    Characters accepted{};
    const std::size_t first = position;
    while (position < pattern.size() && pattern[position] != ']') {
        const char low = pattern[position];
        if (!isPlainInClass(low)) return std::nullopt;
        if (position + 2 < pattern.size() && pattern[position + 1] == '-' && pattern[position + 2] != ']') {
            const char high = pattern[position + 2];
            if (rangeKind(low) == 0 || rangeKind(low) != rangeKind(high) || high < low) return std::nullopt;
            for (char character = low; character <= high; ++character) {
                accepted[static_cast<unsigned char>(character)] = true;
            }
            position += 3;
        } else {
            accepted[static_cast<unsigned char>(low)] = true;
            ++position;
        }
    }
    if (position == pattern.size() || position == first) return std::nullopt;

    // A negated class takes the line ends too.
    if (isNegated) {
        for (bool& isAccepted : accepted) {
            isAccepted = !isAccepted;
        }
    }
    return std::pair(accepted, position);
}

/// Positions in a path, from 0 to its length.
class Positions {
public:
    explicit Positions(std::size_t length) : wordCount_(length / wordSize + 1) {
        std::fill_n(words_.begin(), wordCount_, 0);
    }

    void add(std::size_t position) { words_[position / wordSize] |= std::uint64_t{1} << (position % wordSize); }

    /// Adds `from` and the positions after it, up to but not including `to`.
    void add(std::size_t from, std::size_t to) {
        while (from < to) {
            const std::size_t shift = from % wordSize;
            const std::size_t count = std::min(wordSize - shift, to - from);
            const std::uint64_t ones = count == wordSize ? ~std::uint64_t{0} : (std::uint64_t{1} << count) - 1;
            words_[from / wordSize] |= ones << shift;
            from += count;
        }
    }

    bool contains(std::size_t position) const { return (words_[position / wordSize] >> (position % wordSize)) & 1; }

    bool isEmpty() const {
        return std::all_of(words_.begin(), words_.begin() + wordCount_, [](std::uint64_t word) { return word == 0; });
    }

    /// In increasing order.
    template <class Body>
    void forEach(Body body) const {
        for (std::size_t index = 0; index < wordCount_; ++index) {
            for (std::uint64_t word = words_[index]; word != 0; word &= word - 1) {
                body(index * wordSize + static_cast<std::size_t>(std::countr_zero(word)));
            }
        }
    }

private:
    static constexpr std::size_t wordSize = 64;

    /// Of which only the first `wordCount_` are used.
    std::size_t wordCount_;
    std::array<std::uint64_t, (PathPattern::longestPath + wordSize) / wordSize> words_;
};

}  // namespace

std::optional<PathPattern> PathPattern::parse(std::string_view pattern) {
    // One character or class each, in order; the pattern goes at the path's leading "/".
    struct Single {
        Characters accepted{};
        std::optional<char> plain;
        bool isOptional = false;
        bool repeats = false;
    };
    const auto plain = [](char character) {
        Single single{.accepted = {}, .plain = character};
        single.accepted[static_cast<unsigned char>(character)] = true;
        return single;
    };
    std::vector<Single> singles{plain('/')};

    // Whether a quantifier may follow: after a character or a class, but not after a group, nor after a quantifier,
    // which would make it lazy or possessive.
    bool takesQuantifier = false;
    int openGroups = 0;
    for (std::size_t position = 0; position < pattern.size(); ++position) {
        const char character = pattern[position];
        if (static_cast<unsigned char>(character) >= asciiCount) return std::nullopt;

        if (character == '?' || character == '*' || character == '+') {
            if (!takesQuantifier) return std::nullopt;
            Single& quantified = singles.back();
            quantified.plain.reset();
            quantified.isOptional = character != '+';
            quantified.repeats = character != '?';
            takesQuantifier = false;
            continue;
        }

        takesQuantifier = true;
        if (character == '(') {
            if (pattern.substr(position + 1).starts_with('?')) return std::nullopt;
            ++openGroups;
            takesQuantifier = false;
        } else if (character == ')') {
            if (openGroups-- == 0) return std::nullopt;
            takesQuantifier = false;
        } else if (character == '.') {
            singles.push_back({.accepted = anyButLineEnds()});
        } else if (character == '[') {
            const auto found = bracketClass(pattern, position);
            if (!found) return std::nullopt;
            singles.push_back({.accepted = found->first});
            position = found->second;
        } else if (operators.contains(character)) {
            return std::nullopt;
        } else {
            singles.push_back(plain(character));
        }
    }
    if (openGroups != 0) return std::nullopt;

    // Plain characters in a row are compared as one text.
    PathPattern parsed;
    for (const Single& single : singles) {
        if (single.plain) {
            if (parsed.steps_.empty() || parsed.steps_.back().text.empty()) parsed.steps_.emplace_back();
            parsed.steps_.back().text += *single.plain;
        } else {
            parsed.steps_.push_back(
                {.accepted = single.accepted, .isOptional = single.isOptional, .repeats = single.repeats});
        }
    }
    return parsed;
}

std::optional<bool> PathPattern::matchesWhole(std::string_view path) const {
    if (path.size() > longestPath) return std::nullopt;

    // A character beyond ASCII may take several bytes, so a class or "." that meets one leaves the path to the general
    // engine. Plain text needs no such care: a byte of such a character never equals a plain character of a pattern.
    bool isBeyondAscii = false;
    const auto accepts = [&](const Step& step, std::size_t position) {
        const auto character = static_cast<unsigned char>(path[position]);
        if (character < asciiCount) return step.accepted[character];
        isBeyondAscii = true;
        return false;
    };

    // Where the steps so far may have ended, all at once, so that no choice is ever tried twice.
    Positions reached(path.size());
    reached.add(0);
    for (const Step& step : steps_) {
        Positions next(path.size());
        if (!step.text.empty()) {
            reached.forEach([&](std::size_t start) {
                if (path.substr(start).starts_with(step.text)) next.add(start + step.text.size());
            });
        } else {
            // The end of the run of accepted characters last looked at, which is also that of every start inside it.
            std::size_t runEnd = 0;
            reached.forEach([&](std::size_t start) {
                if (step.isOptional) next.add(start);
                if (!step.repeats) {
                    if (start < path.size() && accepts(step, start)) next.add(start + 1);
                    return;
                }
                if (start >= runEnd) {
                    for (runEnd = start; runEnd < path.size() && accepts(step, runEnd); ++runEnd) {
                    }
                }
                next.add(start + 1, runEnd + 1);
            });
            if (isBeyondAscii) return std::nullopt;
        }
        if (next.isEmpty()) return false;
        reached = next;
    }
    return reached.contains(path.size());
}

}  // namespace fauxnet
