// A marketing item's content template filled by the placeholder processor. The input's lines are the template (a JSON
// object, or else one text), the campaign message with its variable placeholders, then the item's values.

#include <array>
#include <vector>

#include <Tests/Fuzz/Fuzzing.h>
#include <ZenopLib/Commons/Errors/ZNLException.h>
#include <ZenopLib/Modules/MobileMarketingModule/ZNLPlaceholderProcessor.h>

using namespace zenop;

namespace {

// Field n is line n + 2 of the input, after the template and the message, so the third line is
// externalMessageId. The formatted stamp counts are made from the plain ones, so the two cannot
// contradict each other. The fields are views into the fuzzer's buffer, so an item must not
// outlive the call.
struct Values final : ZNLPlaceholderProcessable {
    std::optional<std::string> externalMessageId() const override { return field(0); }
    std::optional<std::string> individualDiscount() const override { return field(1); }
    std::optional<std::string> currentBalance() const override { return field(2); }
    std::int64_t stampCurrent() const override { return count(3); }
    std::string stampCurrentFormatted() const override { return std::to_string(stampCurrent()); }
    std::int64_t stampMissing() const override { return count(4); }
    std::string stampMissingFormatted() const override { return std::to_string(stampMissing()); }
    std::int64_t stampTotalRequired() const override { return count(5); }
    std::string stampTotalRequiredFormatted() const override { return std::to_string(stampTotalRequired()); }
    std::optional<std::string> p2pMobilePhoneNumber() const override { return field(6); }
    std::optional<Decimal> p2pTransactionValue() const override {
        const auto text = field(7);
        return text ? Decimal::parse(*text) : std::nullopt;
    }
    std::optional<std::string> messageValidDate() const override { return field(8); }
    std::optional<std::string> messageCreateDate() const override { return field(9); }
    std::optional<std::string> messageText() const override { return field(10); }
    std::string originalSASMessage() const override { return message; }

    // A line that is missing gives no value, while an empty line gives an empty string, so an
    // input can reach both cases.
    std::optional<std::string> field(std::size_t index) const {
        if (index >= fields.size()) return std::nullopt;
        return std::string(fields[index]);
    }
    // Hashing turns any text into a count, and the cast lets it be negative or huge; a missing
    // line counts as 0. The hash belongs to the standard library, so the same input can give other
    // counts with another one.
    std::int64_t count(std::size_t index) const {
        const auto text = field(index);
        return text ? static_cast<std::int64_t>(std::hash<std::string>{}(*text)) : 0;
    }

    std::string message = "{}";
    std::vector<std::string_view> fields;
};

// The result has at least one line, which is why the caller may read lines[0] unchecked: empty
// text gives one empty line, and "a\n" gives "a" and an empty line.
std::vector<std::string_view> linesOf(std::string_view text) {
    std::vector<std::string_view> lines;
    while (true) {
        const auto end = text.find('\n');
        lines.push_back(text.substr(0, end));
        if (end == std::string_view::npos) return lines;
        text.remove_prefix(end + 1);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::string_view> lines = linesOf(fuzzing::textOf(data, size));
    Dictionary content;
    // JSON that is no object, such as [1], is also taken as plain text.
    if (const auto parsed = parseJson(lines[0]); parsed && parsed->dictionary())
        content = *parsed->dictionary();
    else
        content = Dictionary{{"text", Value(lines[0])}};

    Values item;
    if (lines.size() > 1) item.message = std::string(lines[1]);
    // With a single line the minimum is 1, so the range is empty instead of starting past the end.
    item.fields.assign(lines.begin() + std::min<std::size_t>(lines.size(), 2), lines.end());

    ZNLPlaceholderDefaultProcessor processor;
    try {
        const Dictionary filled = processor.substituteAllPlaceholdersIn(content, item);
        fuzzing::expect(filled.size() == content.size(), "the template to keep its attributes");
        for (const auto& [name, value] : content) {
            if (value.kind() != Value::Kind::text)
                fuzzing::expect(filled[name] == value, "a value that is no text to stay", name);
        }
    } catch (const ZNLException&) {
        // The default message "{}" is valid JSON, so an input without a second line must not
        // raise.
        fuzzing::expect(!parseJson(item.message), "only a message that is no JSON to raise", item.message);
    }
    return 0;
}
