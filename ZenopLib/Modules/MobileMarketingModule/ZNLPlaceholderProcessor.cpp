/*
 * Fills a content template in a fixed sequence: the message text, the other fixed tokens, then the
 * variable placeholders read from the item's message JSON. The steps share one replacement routine
 * that takes a map and returns another, so each step works on the result of the one before, and a
 * value may bring tokens that a later step fills. A step without a value hands its map on as it
 * is. Only the number formatter is kept between calls, but the item itself may change when it
 * receives its limit percentage.
 */
#include <ZenopLib/Modules/MobileMarketingModule/ZNLPlaceholderProcessor.h>

#include <algorithm>

#include <ZenopLib/Commons/Coding/Coding.h>
#include <ZenopLib/Commons/Errors/ZNLException.h>
#include <ZenopLib/Commons/Money/AmountFormatter.h>
#include <ZenopLib/Modules/MobileMarketingModule/ZNLMobileMarketingItem.h>
#include <ZenopLib/Modules/MobileMarketingModule/ZNLVariablePlaceHolders.h>

namespace zenop {
namespace {

using Token = ZNLEnumeratedPlaceholder;

/// Values may bring tokens of later placeholders, each of which may bring more: content that does so grows by a factor
/// with every placeholder. No marketing text comes near this size.
constexpr std::size_t maximumFilledTextSize = std::size_t{1} << 20;

// Counts matches that do not overlap, just as replacedIn consumes them, so the size worked out
// from the count is exact. In "@A@A@" the token "@A@" counts once, since the search goes on behind
// the first match. The token must not be empty, because the search advances by its length.
std::size_t occurrences(std::string_view text, std::string_view token) {
    std::size_t count = 0;
    for (std::size_t found = text.find(token); found != std::string_view::npos;
         found = text.find(token, found + token.size())) {
        ++count;
    }
    return count;
}

/// None when the text would grow beyond `maximumFilledTextSize`; the token then stays, as for a missing value.
std::optional<std::string> replacedIn(std::string_view text, std::string_view token, std::string_view replacement) {
    // Only a longer replacement can make the text grow, so other cases skip the count. Example: a
    // text of 16 characters holding a 6-character token twice, with a 10-character replacement,
    // grows to 16 + 2 * (10 - 6) = 24.
    if (replacement.size() > token.size()) {
        const std::size_t grown = text.size() + occurrences(text, token) * (replacement.size() - token.size());
        // Checked before anything is built, so an oversized result is never allocated. A result of
        // exactly the maximum size still passes.
        if (grown > maximumFilledTextSize) return std::nullopt;
    }
    std::string result;
    std::size_t start = 0;
    for (std::size_t found = text.find(token); found != std::string_view::npos; found = text.find(token, start)) {
        result.append(text.substr(start, found - start)).append(replacement);
        // The position refers to the source text and not to the result, so inserted text is not
        // searched in this pass. A value that contains its own token therefore cannot cause an
        // endless loop.
        start = found + token.size();
    }
    return result.append(text.substr(start));
}

/// A value that is absent or empty leaves its token.
ZNLContentTemplate replacingIfGiven(const ZNLContentTemplate& content, const Token& token,
                                    const std::optional<std::string>& text) {
    // Without the check for empty text, the token would be deleted and leave a gap in the
    // sentence.
    if (!text || text->empty()) return content;
    return replacingToken(content, token.rawValue, *text);
}

// Changes ASCII letters only and does not depend on the locale, so "@date@" becomes "@DATE@" on
// every device.
std::string upperCase(std::string_view text) {
    std::string upper(text);
    for (char& character : upper) {
        if (character >= 'a' && character <= 'z') character = static_cast<char>(character - 'a' + 'A');
    }
    return upper;
}

}  // namespace

// constinit makes the compiler reject any initialiser that would have to run at startup, so the
// tokens can be used by other static objects whatever the order of initialisation. The views point
// to string literals, which live as long as the program.
constinit const Token Token::msgText("@MSG_TEXT@");
constinit const Token Token::extMsgId("@EXT_MSG_ID@");
constinit const Token Token::indvDsc("@INDV_DSC@");
constinit const Token Token::curBal("@CUR_BAL@");
constinit const Token Token::stmpCur("@STMP_CUR@");
constinit const Token Token::stmpMiss("@STMP_MISS@");
constinit const Token Token::stmpTot("@STMP_TOT@");
constinit const Token Token::p2PPhoneNo("@P2P_PHONE_NO@");
constinit const Token Token::p2PTrxVal("@P2P_TRX_VAL@");
constinit const Token Token::msgValidDate("@MSG_VALID_DATE@");
constinit const Token Token::date("@date@");

ZNLContentTemplate replacingToken(const ZNLContentTemplate& content, std::string_view token, std::string_view text) {
    const auto holdsToken = [&](const Dictionary::Entry& entry) {
        // The kind is checked first, so numbers, lists and nested dictionaries are never treated
        // as text, and tokens inside nested values stay.
        const auto value = entry.second.kind() == Value::Kind::text ? entry.second.text() : std::nullopt;
        return value && value->find(token) != std::string::npos;
    };
    // Most templates lack most tokens, and this spares them the rebuilding of the map.
    if (std::none_of(content.begin(), content.end(), holdsToken)) return content;
    std::vector<Dictionary::Entry> entries;
    entries.reserve(content.size());
    for (const Dictionary::Entry& entry : content) {
        // An empty result means either that the entry lacks the token or that its text would grow
        // too large. Both cases copy the entry unchanged below, so one oversized text does not
        // keep the others from being filled.
        auto replaced = holdsToken(entry) ? replacedIn(*entry.second.text(), token, text) : std::nullopt;
        if (replaced) {
            entries.emplace_back(entry.first, std::move(*replaced));
        } else {
            entries.push_back(entry);
        }
    }
    return Dictionary(std::move(entries));
}

// One formatter is created per processor and lent to every variable placeholder formatter it
// builds.
ZNLPlaceholderDefaultProcessor::ZNLPlaceholderDefaultProcessor()
    : variablePlaceholdersNumberFormatter_(std::make_shared<NumberFormatter>()) {}

ZNLContentTemplate ZNLPlaceholderDefaultProcessor::substituteAllPlaceholdersIn(const ZNLContentTemplate& content,
                                                                               ZNLPlaceholderProcessable& item) {
    // The message text has to come first, since it may contain any of the other fixed tokens. The
    // order matters for the rest as well: a balance text containing "@STMP_CUR@" gets the stamp
    // count, but one containing "@STMP_TOT@" does not, as that step has already run.
    ZNLContentTemplate filled = substitutePlaceholderInWithMsgTextFromItem(content, item);
    filled = substitutePlaceholderInWithStmpTotalFromItem(filled, item);
    filled = substitutePlaceholderInWithCurBalanceFromItem(filled, item);
    filled = substitutePlaceholderInWithStmpCurrentFromItem(filled, item);
    filled = substitutePlaceholderInWithStmpMissingFromItem(filled, item);
    filled = substitutePlaceholderInWithIndvDiscountFromItem(filled, item);
    filled = substitutePlaceholderInWithExtMessageIdFromItem(filled, item);
    filled = substitutePlaceholderInWithMsgValidDateFromItem(filled, item);
    filled = substitutePlaceholderInWithMsgCreateDateFromItem(filled, item);
    filled = substitutePlaceholderInWithP2PPhoneNoFromItem(filled, item);
    filled = substitutePlaceholderInWithP2PTrxValueFromItem(filled, item);

    const std::string message = item.originalSASMessage();
    const auto json = parseJson(message);
    // Raised even if the template holds no variable placeholder, and the fixed tokens filled so
    // far are lost with it.
    if (!json) raiseInternalInconsistency("JSON transformation failed for SAS Message: " + message);
    const Dictionary* object = json->dictionary();
    // Valid JSON that is no object, or an empty one, is not an error: the template is returned
    // with its fixed tokens filled.
    if (!object || object->empty()) return filled;
    const Value& placeholdersValue = (*object)["variablePlaceHolders"];
    if (!placeholdersValue.dictionary()) return filled;
    auto placeholders = decodeValue<ZNLVariablePlaceHolders>(placeholdersValue);
    if (!placeholders) return filled;

    if (placeholders->numberValues) {
        for (const ZNLNumberValuePlaceholder& number : *placeholders->numberValues) {
            // Only the first number with this name counts; the loop ends there even if the item
            // cannot take it.
            if (number.name != LimitPercentageNumberPlaceholderName) continue;
            // The interface has no setter for the limit, so any other kind of item is passed over
            // silently.
            if (auto* marketingItem = dynamic_cast<ZNLMobileMarketingItem*>(&item))
                marketingItem->setLimitPercentage(number);
            break;
        }
    }
    // Moves the placeholders away, so the search for the limit percentage above has to come before
    // this line.
    const ZNLVariablePlaceHoldersFormater formatter(std::move(*placeholders), variablePlaceholdersNumberFormatter_);
    // Runs after the fixed tokens, so a fixed token brought in by a variable value is not filled
    // by the fixed steps any more.
    for (const auto& [token, text] : formatter.mappedValues()) {
        filled = replacingToken(filled, token, text);
    }
    return filled;
}

// Not part of ZNLPlaceholderProcessing, so it can be called only through this class.
ZNLContentTemplate ZNLPlaceholderDefaultProcessor::substitutePlaceholderInWithMsgTextFromItem(
    const ZNLContentTemplate& content, const ZNLPlaceholderProcessable& item) {
    return replacingIfGiven(content, Token::msgText, item.messageText());
}

ZNLContentTemplate ZNLPlaceholderDefaultProcessor::substitutePlaceholderInWithStmpTotalFromItem(
    const ZNLContentTemplate& content, const ZNLPlaceholderProcessable& item) {
    // Writes the plain number and not the item's formatted variant: 1200 becomes "1200", without
    // grouping, and zero becomes "0".
    return replacingToken(content, Token::stmpTot.rawValue, std::to_string(item.stampTotalRequired()));
}

ZNLContentTemplate ZNLPlaceholderDefaultProcessor::substitutePlaceholderInWithCurBalanceFromItem(
    const ZNLContentTemplate& content, const ZNLPlaceholderProcessable& item) {
    return replacingIfGiven(content, Token::curBal, item.currentBalance());
}

ZNLContentTemplate ZNLPlaceholderDefaultProcessor::substitutePlaceholderInWithStmpCurrentFromItem(
    const ZNLContentTemplate& content, const ZNLPlaceholderProcessable& item) {
    return replacingToken(content, Token::stmpCur.rawValue, std::to_string(item.stampCurrent()));
}

ZNLContentTemplate ZNLPlaceholderDefaultProcessor::substitutePlaceholderInWithStmpMissingFromItem(
    const ZNLContentTemplate& content, const ZNLPlaceholderProcessable& item) {
    return replacingToken(content, Token::stmpMiss.rawValue, std::to_string(item.stampMissing()));
}

ZNLContentTemplate ZNLPlaceholderDefaultProcessor::substitutePlaceholderInWithIndvDiscountFromItem(
    const ZNLContentTemplate& content, const ZNLPlaceholderProcessable& item) {
    return replacingIfGiven(content, Token::indvDsc, item.individualDiscount());
}

ZNLContentTemplate ZNLPlaceholderDefaultProcessor::substitutePlaceholderInWithExtMessageIdFromItem(
    const ZNLContentTemplate& content, const ZNLPlaceholderProcessable& item) {
    return replacingIfGiven(content, Token::extMsgId, item.externalMessageId());
}

ZNLContentTemplate ZNLPlaceholderDefaultProcessor::substitutePlaceholderInWithMsgValidDateFromItem(
    const ZNLContentTemplate& content, const ZNLPlaceholderProcessable& item) {
    return replacingIfGiven(content, Token::msgValidDate, item.messageValidDate());
}

ZNLContentTemplate ZNLPlaceholderDefaultProcessor::substitutePlaceholderInWithMsgCreateDateFromItem(
    const ZNLContentTemplate& content, const ZNLPlaceholderProcessable& item) {
    const auto text = item.messageCreateDate();
    if (!text || text->empty()) return content;
    // Both spellings get the same text. As the second pass runs over the result of the first, a
    // date text that contained "@DATE@" would be replaced once more.
    return replacingToken(replacingToken(content, Token::date.rawValue, *text), upperCase(Token::date.rawValue), *text);
}

ZNLContentTemplate ZNLPlaceholderDefaultProcessor::substitutePlaceholderInWithP2PPhoneNoFromItem(
    const ZNLContentTemplate& content, const ZNLPlaceholderProcessable& item) {
    return replacingIfGiven(content, Token::p2PPhoneNo, item.p2pMobilePhoneNumber());
}

ZNLContentTemplate ZNLPlaceholderDefaultProcessor::substitutePlaceholderInWithP2PTrxValueFromItem(
    const ZNLContentTemplate& content, const ZNLPlaceholderProcessable& item) {
    const auto amount = item.p2pTransactionValue();
    // Only a missing amount leaves the token. An amount of zero is formatted and written like any
    // other.
    if (!amount) return content;
    return replacingToken(content, Token::p2PTrxVal.rawValue, ZNLMoneyFormatter::formattedAmount(*amount));
}

}  // namespace zenop
