#pragma once

// The four operations that every formatter of a text row offers. The edit filter sees every change before it is made
// (keys, input-method commits, paste, cut and drop alike) as a range of the current text and its replacement. Main
// thread only.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace velumo {

/// A part of a text, in UTF-16 code units, as a text field counts positions.
struct TextRange {
    std::size_t location = 0;
    std::size_t length = 0;

    bool operator==(const TextRange&) const = default;
};

/// What a formatter may do to the field it filters. Setting the text raises no editing event.
class EditableTextField {
public:
    virtual ~EditableTextField() = default;

    virtual std::optional<std::string> text() const = 0;
    virtual void setText(const std::optional<std::string>& text) = 0;
    /// Runs the field's usual path for an edit, as if the user had changed the text.
    virtual void sendEditingChanged() = 0;
};

class InputFieldFormatting {
public:
    virtual ~InputFieldFormatting() = default;

    /// The text the row shall hold right after an edit; absent clears it.
    virtual std::optional<std::string> formatTextOnEditingChanged(const std::optional<std::string>& text) = 0;
    /// The text the row shall hold when editing ends.
    virtual std::optional<std::string> formatTextOnEditingDidEnd(const std::optional<std::string>& text) = 0;
    /// Whether the field may replace `range` of its text by `replacement`.
    virtual bool textField(EditableTextField& field, TextRange range, std::string_view replacement) = 0;
    /// Whether the text is acceptable input; rules ask this, the row's view never does.
    virtual bool isValid(const std::optional<std::string>& input) = 0;
};

/// `text` with `range` replaced; a range beyond the text is clamped to it.
std::string replacingCharacters(std::string_view text, TextRange range, std::string_view replacement);

}  // namespace velumo
