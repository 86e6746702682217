#pragma once

// What the rules of a text row give: success, or the error whose message the row shows. Rules carry no text of their
// own; their creator hands it in. Main thread only.

#include <expected>
#include <memory>
#include <optional>
#include <string>

namespace velumo {

class ValidationError {
public:
    explicit ValidationError(std::string message) : message_(std::move(message)) {}
    virtual ~ValidationError() = default;

    const std::string& message() const { return message_; }

private:
    std::string message_;
};

/// A rule hands out the same error object on every failure.
using ValidationResult = std::expected<void, std::shared_ptr<const ValidationError>>;

class ValidationRule {
public:
    virtual ~ValidationRule() = default;

    /// `value` is the row's text, absent when it has none.
    virtual ValidationResult validate(const std::optional<std::string>& value) const = 0;
};

using ValidationRulePointer = std::shared_ptr<const ValidationRule>;

inline std::shared_ptr<const ValidationError> makeValidationError(std::string message) {
    return std::make_shared<const ValidationError>(std::move(message));
}

/// Which editing event marks a row as validated by the user; only a marked row shows its error.
enum class ValidationTrigger { editingChanged = 0, editingDidEnd = 1, anyInteraction = 2 };

}  // namespace velumo
