#pragma once

// The IBAN check in three stages: characters, the length for the number's country, and the MOD 97-10 check digits.
// Main thread only.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <Velumo/Forms/Validation.h>

namespace velumo {

enum class IBANValidationResult {
    valid = 0,
    invalidCharacters = 1,
    invalidLength = 2,
    countryNotSupported = 3,
    lengthNotMatchingCountry = 4,
    invalidMod97 = 5,
};

class IBANValidator {
public:
    virtual ~IBANValidator() = default;

    /// `iban` has no spaces.
    virtual IBANValidationResult validate(std::string_view iban) = 0;
    /// The length that an IBAN of the text's country must have; the text may be partial.
    virtual int expectedLength(std::string_view iban) = 0;
};

/// Digits and capital letters only, for the 72 countries of its table.
class DefaultIBANValidator final : public IBANValidator {
public:
    IBANValidationResult validate(std::string_view iban) override;
    /// 21 for a country outside the table.
    int expectedLength(std::string_view iban) override;

    /// The ISO 7064 MOD 97-10 remainder of the text, with its first four characters moved to the end.
    static int checkDigitRemainder(std::string_view iban);

private:
    const std::map<std::string, int, std::less<>>& lengthByCountry();
    int minimumLength();

    std::optional<std::map<std::string, int, std::less<>>> lengthByCountry_;
    std::optional<int> minimumLength_;
};

/// Fails with an empty message while the length is wrong (a number still being typed), else with `errorMessage`.
class IBANValidationRule : public ValidationRule {
public:
    IBANValidationRule(std::shared_ptr<IBANValidator> validator, std::string errorMessage);

    const std::shared_ptr<IBANValidator>& validator() const { return validator_; }
    const std::string& errorMessage() const { return errorMessage_; }

    ValidationResult validate(const std::optional<std::string>& value) const override;

private:
    std::shared_ptr<IBANValidator> validator_;
    std::string errorMessage_;
};

/// Refuses the accounts of the bank Orvalis, whose bank codes start with 0900.
class ExcludeOrvalisIBANRule : public ValidationRule {
public:
    explicit ExcludeOrvalisIBANRule(std::string errorMessage);

    ValidationResult validate(const std::optional<std::string>& value) const override;

private:
    std::string errorMessage_;
};

}  // namespace velumo
