#pragma once

// The general rules that a host attaches to free-text rows: patterns, lengths, equality with another text. Each fails
// on an absent value, with the error its creator handed in. Immutable; main thread only.

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include <Platform/Core/Text/Regex.h>
#include <Velumo/Forms/Validation.h>

namespace velumo {

/// Unicode scalars that a rule leaves out before it compares or counts.
using CharacterSet = std::set<char32_t>;

CharacterSet characterSet(std::string_view characters);

/// Whitespace and line ends removed at both ends, then every U+0020 space wherever it stands.
std::string trimmed(std::string_view text);

class StringRegexRule : public ValidationRule {
public:
    /// The whole text, trimmed at both ends when asked, must match `regex`.
    StringRegexRule(std::string regex, bool trimWhiteSpace, std::shared_ptr<const ValidationError> error);

    static std::shared_ptr<StringRegexRule> email(std::string errorMessage);
    static std::shared_ptr<StringRegexRule> name(std::string errorMessage);
    static std::shared_ptr<StringRegexRule> streetName(std::string errorMessage);
    static std::shared_ptr<StringRegexRule> streetNumber(std::string errorMessage);
    static std::shared_ptr<StringRegexRule> postalCode(std::string errorMessage);
    static std::shared_ptr<StringRegexRule> cityName(std::string errorMessage);

    const std::string& regex() const { return regex_; }
    bool trimWhiteSpace() const { return trimWhiteSpace_; }
    const std::shared_ptr<const ValidationError>& error() const { return error_; }

    ValidationResult validate(const std::optional<std::string>& value) const override;

private:
    std::string regex_;
    platform::Regex compiled_;
    bool trimWhiteSpace_;
    std::shared_ptr<const ValidationError> error_;
};

/// The number of characters, as a reader counts them, must lie within `min`...`max`.
class StringLengthRule final : public ValidationRule {
public:
    StringLengthRule(std::int64_t min, std::int64_t max, bool trimWhiteSpace,
                     std::optional<CharacterSet> ignoreCharactersIn, std::shared_ptr<const ValidationError> error);

    static std::shared_ptr<StringLengthRule> required(bool trimWhiteSpace,
                                                      std::optional<CharacterSet> ignoreCharactersIn,
                                                      std::string errorMessage);

    std::int64_t min() const { return min_; }
    std::int64_t max() const { return max_; }
    bool trimWhiteSpace() const { return trimWhiteSpace_; }
    const std::optional<CharacterSet>& ignoreCharacterSet() const { return ignoreCharacterSet_; }
    const std::shared_ptr<const ValidationError>& error() const { return error_; }

    ValidationResult validate(const std::optional<std::string>& value) const override;

private:
    std::int64_t min_;
    std::int64_t max_;
    bool trimWhiteSpace_;
    std::optional<CharacterSet> ignoreCharacterSet_;
    std::shared_ptr<const ValidationError> error_;
};

/// The text, compared under canonical equivalence, must equal `test`, or differ from it.
class StringEqualityRule final : public ValidationRule {
public:
    enum class Mode { equal, notEqual };

    StringEqualityRule(std::string value, Mode mode, bool isCaseSensitive,
                       std::optional<CharacterSet> ignoreCharactersIn, std::shared_ptr<const ValidationError> error);

    const std::string& test() const { return test_; }
    Mode mode() const { return mode_; }
    bool isCaseSensitive() const { return isCaseSensitive_; }
    const std::optional<CharacterSet>& ignoreCharacterSet() const { return ignoreCharacterSet_; }
    const std::shared_ptr<const ValidationError>& error() const { return error_; }

    ValidationResult validate(const std::optional<std::string>& value) const override;

private:
    std::string test_;
    Mode mode_;
    bool isCaseSensitive_;
    std::optional<CharacterSet> ignoreCharacterSet_;
    std::shared_ptr<const ValidationError> error_;
};

}  // namespace velumo
