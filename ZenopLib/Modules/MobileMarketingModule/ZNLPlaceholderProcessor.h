#pragma once

// Fills the "@NAME@" tokens of a content template from an item's values and its message's variable placeholders. Only
// top-level texts change, and every step gives a new map. A processor must not serve two calls at once, since it
// reconfigures its number formatter.

#include <memory>
#include <string_view>

#include <Platform/Core/Text/NumberFormatter.h>
#include <Platform/Core/Values/Value.h>
#include <ZenopLib/Modules/MobileMarketingModule/ZNLPlaceholderProcessable.h>

namespace zenop {

/// The fixed tokens.
class ZNLEnumeratedPlaceholder {
public:
    static const ZNLEnumeratedPlaceholder msgText;
    static const ZNLEnumeratedPlaceholder extMsgId;
    static const ZNLEnumeratedPlaceholder indvDsc;
    static const ZNLEnumeratedPlaceholder curBal;
    static const ZNLEnumeratedPlaceholder stmpCur;
    static const ZNLEnumeratedPlaceholder stmpMiss;
    static const ZNLEnumeratedPlaceholder stmpTot;
    static const ZNLEnumeratedPlaceholder p2PPhoneNo;
    static const ZNLEnumeratedPlaceholder p2PTrxVal;
    static const ZNLEnumeratedPlaceholder msgValidDate;
    /// Also replaced in its upper-case form "@DATE@".
    static const ZNLEnumeratedPlaceholder date;

    const std::string_view rawValue;

private:
    constexpr explicit ZNLEnumeratedPlaceholder(std::string_view rawValue) : rawValue(rawValue) {}
};

/// A content template: texts and other JSON values by attribute name.
using ZNLContentTemplate = Dictionary;

class ZNLPlaceholderProcessing {
public:
    virtual ~ZNLPlaceholderProcessing() = default;

    /// Every fixed token, then the message's variable placeholders. The item may keep the placeholder
    /// "LIMIT_PERCENTAGE" as its `limitPercentage`.
    virtual ZNLContentTemplate substituteAllPlaceholdersIn(const ZNLContentTemplate& content,
                                                           ZNLPlaceholderProcessable& item) = 0;

    virtual ZNLContentTemplate substitutePlaceholderInWithStmpTotalFromItem(const ZNLContentTemplate& content,
                                                                            const ZNLPlaceholderProcessable& item) = 0;
    virtual ZNLContentTemplate substitutePlaceholderInWithCurBalanceFromItem(const ZNLContentTemplate& content,
                                                                             const ZNLPlaceholderProcessable& item) = 0;
    virtual ZNLContentTemplate substitutePlaceholderInWithStmpCurrentFromItem(
        const ZNLContentTemplate& content, const ZNLPlaceholderProcessable& item) = 0;
    virtual ZNLContentTemplate substitutePlaceholderInWithStmpMissingFromItem(
        const ZNLContentTemplate& content, const ZNLPlaceholderProcessable& item) = 0;
    virtual ZNLContentTemplate substitutePlaceholderInWithIndvDiscountFromItem(
        const ZNLContentTemplate& content, const ZNLPlaceholderProcessable& item) = 0;
    virtual ZNLContentTemplate substitutePlaceholderInWithExtMessageIdFromItem(
        const ZNLContentTemplate& content, const ZNLPlaceholderProcessable& item) = 0;
    virtual ZNLContentTemplate substitutePlaceholderInWithMsgValidDateFromItem(
        const ZNLContentTemplate& content, const ZNLPlaceholderProcessable& item) = 0;
    /// "@date@", then "@DATE@".
    virtual ZNLContentTemplate substitutePlaceholderInWithMsgCreateDateFromItem(
        const ZNLContentTemplate& content, const ZNLPlaceholderProcessable& item) = 0;
    virtual ZNLContentTemplate substitutePlaceholderInWithP2PPhoneNoFromItem(const ZNLContentTemplate& content,
                                                                             const ZNLPlaceholderProcessable& item) = 0;
    virtual ZNLContentTemplate substitutePlaceholderInWithP2PTrxValueFromItem(
        const ZNLContentTemplate& content, const ZNLPlaceholderProcessable& item) = 0;
};

/// The library's processor. An absent or empty value leaves its token; a count is always written.
class ZNLPlaceholderDefaultProcessor final : public ZNLPlaceholderProcessing {
public:
    ZNLPlaceholderDefaultProcessor();

    /// Raises "ZNLInternalInconsistencyException" when the item's SAS message is no JSON.
    ZNLContentTemplate substituteAllPlaceholdersIn(const ZNLContentTemplate& content,
                                                   ZNLPlaceholderProcessable& item) override;

    ZNLContentTemplate substitutePlaceholderInWithMsgTextFromItem(const ZNLContentTemplate& content,
                                                                  const ZNLPlaceholderProcessable& item);
    ZNLContentTemplate substitutePlaceholderInWithStmpTotalFromItem(const ZNLContentTemplate& content,
                                                                    const ZNLPlaceholderProcessable& item) override;
    ZNLContentTemplate substitutePlaceholderInWithCurBalanceFromItem(const ZNLContentTemplate& content,
                                                                     const ZNLPlaceholderProcessable& item) override;
    ZNLContentTemplate substitutePlaceholderInWithStmpCurrentFromItem(const ZNLContentTemplate& content,
                                                                      const ZNLPlaceholderProcessable& item) override;
    ZNLContentTemplate substitutePlaceholderInWithStmpMissingFromItem(const ZNLContentTemplate& content,
                                                                      const ZNLPlaceholderProcessable& item) override;
    ZNLContentTemplate substitutePlaceholderInWithIndvDiscountFromItem(const ZNLContentTemplate& content,
                                                                       const ZNLPlaceholderProcessable& item) override;
    ZNLContentTemplate substitutePlaceholderInWithExtMessageIdFromItem(const ZNLContentTemplate& content,
                                                                       const ZNLPlaceholderProcessable& item) override;
    ZNLContentTemplate substitutePlaceholderInWithMsgValidDateFromItem(const ZNLContentTemplate& content,
                                                                       const ZNLPlaceholderProcessable& item) override;
    ZNLContentTemplate substitutePlaceholderInWithMsgCreateDateFromItem(const ZNLContentTemplate& content,
                                                                        const ZNLPlaceholderProcessable& item) override;
    ZNLContentTemplate substitutePlaceholderInWithP2PPhoneNoFromItem(const ZNLContentTemplate& content,
                                                                     const ZNLPlaceholderProcessable& item) override;
    ZNLContentTemplate substitutePlaceholderInWithP2PTrxValueFromItem(const ZNLContentTemplate& content,
                                                                      const ZNLPlaceholderProcessable& item) override;

private:
    const std::shared_ptr<NumberFormatter> variablePlaceholdersNumberFormatter_;
    const std::string_view LimitPercentageNumberPlaceholderName = "LIMIT_PERCENTAGE";
};

/// Every occurrence of `token` in the top-level texts, left to right, each search going on after the inserted text. A
/// text that would grow beyond a mebibyte keeps its tokens.
ZNLContentTemplate replacingToken(const ZNLContentTemplate& content, std::string_view token, std::string_view text);

}  // namespace zenop
