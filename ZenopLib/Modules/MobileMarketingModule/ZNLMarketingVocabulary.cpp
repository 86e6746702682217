/*
 * Defines the fixed texts of the marketing items and converts languages and item sources to and
 * from their raw values. Raw input that matches no known value gives an empty result, not a
 * default.
 */
#include <ZenopLib/Modules/MobileMarketingModule/ZNLMarketingVocabulary.h>

namespace zenop {

// constinit requires initialisation at compile time, so other static initialisers can use these
// constants in any order. The suffix carries its own underscore, because contentIdentifier adds no
// separator.
constinit const ZNLEnumeratedMarketingMessageContentTemplateSuffix
    ZNLEnumeratedMarketingMessageContentTemplateSuffix::homeStream("_HomeStream");
constinit const ZNLEnumeratedMarketingMessageContentTemplateSuffix
    ZNLEnumeratedMarketingMessageContentTemplateSuffix::overview("_Overview");
constinit const ZNLEnumeratedMarketingMessageContentTemplateSuffix
    ZNLEnumeratedMarketingMessageContentTemplateSuffix::detailView("_DetailView");

constinit const ZNLEnumeratedMarketingCachePageName ZNLEnumeratedMarketingCachePageName::homeStream("HomeStream");
constinit const ZNLEnumeratedMarketingCachePageName ZNLEnumeratedMarketingCachePageName::marketplace("Marketplace");
constinit const ZNLEnumeratedMarketingCachePageName ZNLEnumeratedMarketingCachePageName::wallet("Wallet");

std::string_view rawValue(ZNLMarketingLanguage language) {
    switch (language) {
        case ZNLMarketingLanguage::german: return "de";
        case ZNLMarketingLanguage::french: return "fr";
        case ZNLMarketingLanguage::italian: return "it";
        case ZNLMarketingLanguage::english: return "en";
    }
    // Reached only by a value outside the enumeration. With no default case above, compilers can
    // warn about an enumerator that was left out.
    return "en";
}

std::optional<ZNLMarketingLanguage> marketingLanguage(std::string_view text) {
    // Searching through rawValue keeps both directions on one table. The match is exact, so "DE"
    // and "de-CH" find nothing. A new language must be added to this list too.
    for (const auto language : {ZNLMarketingLanguage::german, ZNLMarketingLanguage::french,
                                ZNLMarketingLanguage::italian, ZNLMarketingLanguage::english}) {
        if (rawValue(language) == text) return language;
    }
    return std::nullopt;
}

std::optional<ZNLMarketingItemSource> marketingItemSource(std::int64_t rawValue) {
    // The check precedes the cast because a cast alone would accept any number; 0 and 3 give
    // nothing.
    if (rawValue == 1 || rawValue == 2) return static_cast<ZNLMarketingItemSource>(rawValue);
    return std::nullopt;
}

std::string contentIdentifier(const Uuid& contentId, const ZNLEnumeratedMarketingMessageContentTemplateSuffix& suffix) {
    return contentId.toString().append(suffix.rawValue);
}

}  // namespace zenop
