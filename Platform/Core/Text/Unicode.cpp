/*
 * Checks, repairs, measures and rewrites UTF-8 text. Validity, repair, UTF-16 length and trimming
 * share one walk over the code points, which hands on an invalid sequence as a negative value
 * instead of stopping. Case work goes through ICU strings and character boundaries through an ICU
 * iterator, while splitting and replacing look at bytes alone. The views handed out point into the
 * caller's text, which must outlive them.
 */
#include <Platform/Core/Text/Unicode.h>

#include <algorithm>

#include <unicode/brkiter.h>
#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <Platform/Core/Text/Internal/Icu.h>

namespace platform {
namespace {

/// Calls `visit` with each code point, negative for an invalid sequence, and the bytes that spell it.
void forEachCodePoint(std::string_view text, const auto& visit) {
    const std::uint8_t* bytes = asBytes(text).data();
    for (std::size_t next = 0; next < text.size();) {
        const std::size_t start = next;
        UChar32 codePoint = 0;
        // Moves `next` on by at least one byte even when the sequence is invalid, so the loop ends
        // and the pieces cover the whole text without gaps.
        U8_NEXT(bytes, next, text.size(), codePoint);
        visit(codePoint, text.substr(start, next - start));
    }
}

// Bytes above 0x7F pass through unchanged, so multi-byte sequences compare exactly.
char lowerAscii(char character) {
    return character >= 'A' && character <= 'Z' ? static_cast<char>(character - 'A' + 'a') : character;
}

}  // namespace

bool isValidUtf8(std::string_view text) {
    bool isValid = true;
    forEachCodePoint(text, [&](UChar32 codePoint, std::string_view) { isValid &= codePoint >= 0; });
    return isValid;
}

std::optional<std::string> decodeUtf8(ByteView bytes) {
    if (!isValidUtf8(asText(bytes))) return std::nullopt;
    return std::string(asText(bytes));
}

std::string repairUtf8(std::string_view text) {
    std::string repaired;
    forEachCodePoint(text,
                     [&](UChar32 codePoint, std::string_view bytes) { repaired += codePoint < 0 ? "\uFFFD" : bytes; });
    return repaired;
}

std::size_t graphemeCount(std::string_view text) {
    return graphemes(text).size();
}

std::vector<std::string_view> graphemes(std::string_view text) {
    UErrorCode status = U_ZERO_ERROR;
    // One iterator per thread, kept between calls; each call must point it at its own text before
    // it asks for a boundary.
    thread_local const std::unique_ptr<icu::BreakIterator> breaks(
        icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    const auto opened = openText(text);
    breaks->setText(opened.getAlias(), status);

    std::vector<std::string_view> pieces;
    for (auto start = breaks->first(), end = breaks->next(); end != icu::BreakIterator::DONE;
         start = end, end = breaks->next()) {
        pieces.push_back(text.substr(start, end - start));
    }
    return pieces;
}

std::size_t utf16Length(std::string_view text) {
    std::size_t length = 0;
    // An invalid sequence counts as one unit, as its U+FFFD would; U+1F600 lies above 0xFFFF and
    // counts as two.
    forEachCodePoint(text, [&](UChar32 codePoint, std::string_view) { length += codePoint > 0xFFFF ? 2 : 1; });
    return length;
}

std::string toLower(std::string_view text) {
    return fromIcu(toIcu(text).toLower(icu::Locale::getRoot()));
}

std::string toUpper(std::string_view text) {
    return fromIcu(toIcu(text).toUpper(icu::Locale::getRoot()));
}

bool equalsIgnoringCase(std::string_view left, std::string_view right) {
    return toIcu(left).caseCompare(toIcu(right), U_FOLD_CASE_DEFAULT) == 0;
}

bool equalsIgnoringAsciiCase(std::string_view left, std::string_view right) {
    return std::ranges::equal(left, right, {}, lowerAscii, lowerAscii);
}

std::string_view trimmed(std::string_view text) {
    std::string_view kept;
    forEachCodePoint(text, [&](UChar32 codePoint, std::string_view bytes) {
        // Invalid bytes count as content. The view grows from the first kept piece to the latest,
        // so white space between two words is taken in once the second word arrives.
        if (codePoint < 0 || !u_isUWhiteSpace(codePoint))
            kept = {kept.empty() ? bytes.begin() : kept.begin(), bytes.end()};
    });
    return kept.empty() ? text.substr(0, 0) : kept;
}

std::vector<std::string_view> split(std::string_view text, std::string_view separator) {
    std::vector<std::string_view> pieces;
    // With an empty separator the whole text is the one piece. "a,,b" cut at "," gives "a", "" and
    // "b", and an empty text gives one empty piece.
    for (std::size_t end = 0; !separator.empty() && (end = text.find(separator)) != std::string_view::npos;) {
        pieces.push_back(text.substr(0, end));
        text.remove_prefix(end + separator.size());
    }
    pieces.push_back(text);
    return pieces;
}

std::string replaceAll(std::string_view text, std::string_view target, std::string_view replacement) {
    std::string replaced;
    // An empty target leaves the text as it is.
    for (std::size_t end = 0; !target.empty() && (end = text.find(target)) != std::string_view::npos;) {
        replaced.append(text.substr(0, end)).append(replacement);
        text.remove_prefix(end + target.size());
    }
    return replaced.append(text);
}

}  // namespace platform
