/*
 * Decides whether a row's text passes a pattern, a length range or a comparison with another text.
 * Each check fails an absent value first, then works on a prepared form of the text (trimmed,
 * stripped of ignored characters or folded to lower case, as the rule asks) and lets verdict turn
 * the outcome into a result. The error is fixed when the rule is built and shared by its failures.
 * The factories only pick a pattern or bounds to go with the caller's message.
 */
#include <Velumo/Forms/ValidationRules.h>

#include <unicode/normalizer2.h>
#include <unicode/unistr.h>

#include <Platform/Core/Text/Unicode.h>

namespace velumo {

namespace {

// One letter or digit, then up to 1000 letters, marks, digits, punctuation characters or spaces:
// "12 Main St." passes, "-12" and an empty text fail.
constexpr std::string_view streetPattern = R"(^[\p{L}\p{N}][\p{L}\p{M}\p{P}\p{Zs}\p{N}]{0,1000}$)";

// Steps by whole scalars, not UTF-16 units: U+1F600 takes two units, so the index moves on by 2
// and the set is asked about the character once.
std::string withoutCharacters(const std::string& text, const CharacterSet& ignored) {
    auto unicode = icu::UnicodeString::fromUTF8(text);
    icu::UnicodeString kept;
    for (int32_t index = 0; index < unicode.length();) {
        auto scalar = unicode.char32At(index);
        if (!ignored.contains(char32_t(scalar))) kept.append(scalar);
        index += U16_LENGTH(scalar);
    }
    std::string utf8;
    return kept.toUTF8String(utf8);
}

// Decomposes the text so that U+00E9 and "e" followed by U+0301 compare equal. If ICU fails, the
// text comes back as it was and the comparison falls back to its bytes.
std::string canonical(const std::string& text) {
    UErrorCode status = U_ZERO_ERROR;
    const auto* normalizer = icu::Normalizer2::getNFDInstance(status);
    if (U_FAILURE(status)) return text;
    auto normalized = normalizer->normalize(icu::UnicodeString::fromUTF8(text), status);
    if (U_FAILURE(status)) return text;
    std::string utf8;
    return normalized.toUTF8String(utf8);
}

ValidationResult verdict(bool passes, const std::shared_ptr<const ValidationError>& error) {
    if (passes) return {};
    return std::unexpected(error);
}

}  // namespace

// Repeated characters collapse into one entry; an empty string gives an empty set, which removes
// nothing.
CharacterSet characterSet(std::string_view characters) {
    CharacterSet set;
    auto unicode = icu::UnicodeString::fromUTF8(icu::StringPiece(characters.data(), int32_t(characters.size())));
    for (int32_t index = 0; index < unicode.length();) {
        auto scalar = unicode.char32At(index);
        set.insert(char32_t(scalar));
        index += U16_LENGTH(scalar);
    }
    return set;
}

std::string trimmed(std::string_view text) {
    return platform::replaceAll(platform::trimmed(text), " ", "");
}

// The pattern is compiled from the member, because the parameter has been moved from by then;
// regex_ must stay declared before compiled_.
StringRegexRule::StringRegexRule(std::string regex, bool trimWhiteSpace, std::shared_ptr<const ValidationError> error)
    : regex_(std::move(regex)), compiled_(regex_), trimWhiteSpace_(trimWhiteSpace), error_(std::move(error)) {}

// Each dot before the @ needs allowed characters on both sides, so "a..b" fails there; the domain
// needs at least one dot and a last part of 2 to 15 ASCII letters.
std::shared_ptr<StringRegexRule> StringRegexRule::email(std::string errorMessage) {
    return std::make_shared<StringRegexRule>(
        R"(^[a-zA-Z0-9_+&*-]+(?:\.[a-zA-Z0-9_+&*-]+)*@(?:[a-zA-Z0-9-]+\.)+[a-zA-Z]{2,15}$)", true,
        makeValidationError(std::move(errorMessage)));
}

std::shared_ptr<StringRegexRule> StringRegexRule::name(std::string errorMessage) {
    return std::make_shared<StringRegexRule>(R"(^\p{L}[\p{L}\p{M}\p{P}\p{Zs}]{0,100}$)", true,
                                             makeValidationError(std::move(errorMessage)));
}

std::shared_ptr<StringRegexRule> StringRegexRule::streetName(std::string errorMessage) {
    return std::make_shared<StringRegexRule>(std::string(streetPattern), true,
                                             makeValidationError(std::move(errorMessage)));
}

// Spaces ahead of the first letter or digit do not count towards the 16 characters allowed from
// there on.
std::shared_ptr<StringRegexRule> StringRegexRule::streetNumber(std::string errorMessage) {
    return std::make_shared<StringRegexRule>(R"(^\p{Zs}*[\p{L}\p{N}][\p{L}\p{M}\p{P}\p{Zs}\p{N}]{0,15}$)", true,
                                             makeValidationError(std::move(errorMessage)));
}

// Checks no country's format: letters, digits and inner spaces pass alike.
std::shared_ptr<StringRegexRule> StringRegexRule::postalCode(std::string errorMessage) {
    return streetName(std::move(errorMessage));
}

std::shared_ptr<StringRegexRule> StringRegexRule::cityName(std::string errorMessage) {
    return streetName(std::move(errorMessage));
}

ValidationResult StringRegexRule::validate(const std::optional<std::string>& value) const {
    if (!value) return std::unexpected(error_);
    auto text = trimWhiteSpace_ ? platform::trimmed(*value) : std::string_view(*value);
    return verdict(compiled_.matchesWhole(text), error_);
}

StringLengthRule::StringLengthRule(std::int64_t min, std::int64_t max, bool trimWhiteSpace,
                                   std::optional<CharacterSet> ignoreCharactersIn,
                                   std::shared_ptr<const ValidationError> error)
    : min_(min),
      max_(max),
      trimWhiteSpace_(trimWhiteSpace),
      ignoreCharacterSet_(std::move(ignoreCharactersIn)),
      error_(std::move(error)) {}

// With trimming, a text of three spaces counts 0 and fails; without it, the same text counts 3 and
// passes.
std::shared_ptr<StringLengthRule> StringLengthRule::required(bool trimWhiteSpace,
                                                             std::optional<CharacterSet> ignoreCharactersIn,
                                                             std::string errorMessage) {
    return std::make_shared<StringLengthRule>(1, std::numeric_limits<std::int64_t>::max(), trimWhiteSpace,
                                              std::move(ignoreCharactersIn),
                                              makeValidationError(std::move(errorMessage)));
}

ValidationResult StringLengthRule::validate(const std::optional<std::string>& value) const {
    if (!value) return std::unexpected(error_);
    // Ignored characters go before trimming, so that spaces behind them are trimmed too: with "-"
    // ignored, "- 12" becomes " 12", then "12", and counts 2.
    auto text = ignoreCharacterSet_ ? withoutCharacters(*value, *ignoreCharacterSet_) : *value;
    if (trimWhiteSpace_) text = std::string(platform::trimmed(text));
    auto count = std::int64_t(platform::graphemeCount(text));
    return verdict(min_ <= count && count <= max_, error_);
}

StringEqualityRule::StringEqualityRule(std::string value, Mode mode, bool isCaseSensitive,
                                       std::optional<CharacterSet> ignoreCharactersIn,
                                       std::shared_ptr<const ValidationError> error)
    : test_(std::move(value)),
      mode_(mode),
      isCaseSensitive_(isCaseSensitive),
      ignoreCharacterSet_(std::move(ignoreCharactersIn)),
      error_(std::move(error)) {}

ValidationResult StringEqualityRule::validate(const std::optional<std::string>& value) const {
    // An absent value fails in notEqual mode too; it does not count as a different text.
    if (!value) return std::unexpected(error_);
    auto left = *value;
    auto right = test_;
    // Case is folded before characters are dropped, so here the ignored set meets lower-case text.
    if (!isCaseSensitive_) {
        left = platform::toLower(left);
        right = platform::toLower(right);
    }
    if (ignoreCharacterSet_) {
        left = withoutCharacters(left, *ignoreCharacterSet_);
        right = withoutCharacters(right, *ignoreCharacterSet_);
    }
    bool equal = canonical(left) == canonical(right);
    return verdict(mode_ == Mode::equal ? equal : !equal, error_);
}

}  // namespace velumo
