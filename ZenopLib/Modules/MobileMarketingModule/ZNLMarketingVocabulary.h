#pragma once

// The small shared values of the marketing items: template suffixes, cache page names, content languages and the
// sources of the coupon queries.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <Platform/Core/Values/Uuid.h>
#include <ZenopLib/Commons/Prelude.h>
#include <ZenopLib/Models/Marketing/ZNLMarketingContent.h>

namespace zenop {

/// What follows a content UUID in the key of its content template.
class ZNLEnumeratedMarketingMessageContentTemplateSuffix {
public:
    static const ZNLEnumeratedMarketingMessageContentTemplateSuffix homeStream;
    static const ZNLEnumeratedMarketingMessageContentTemplateSuffix overview;
    static const ZNLEnumeratedMarketingMessageContentTemplateSuffix detailView;

    const std::string_view rawValue;

private:
    constexpr explicit ZNLEnumeratedMarketingMessageContentTemplateSuffix(std::string_view rawValue)
        : rawValue(rawValue) {}
};

/// The `cachePageName` of the items of each screen.
class ZNLEnumeratedMarketingCachePageName {
public:
    static const ZNLEnumeratedMarketingCachePageName homeStream;
    static const ZNLEnumeratedMarketingCachePageName marketplace;
    static const ZNLEnumeratedMarketingCachePageName wallet;

    const std::string_view rawValue;

private:
    constexpr explicit ZNLEnumeratedMarketingCachePageName(std::string_view rawValue) : rawValue(rawValue) {}
};

/// The languages of the asset folders.
enum class ZNLMarketingLanguage { german, french, italian, english };

std::string_view rawValue(ZNLMarketingLanguage language);

/// Only exactly "de", "fr", "it" or "en".
std::optional<ZNLMarketingLanguage> marketingLanguage(std::string_view text);

/// The host's form of a language.
class ZNLEnumeratedMarketingLanguage {
public:
    explicit ZNLEnumeratedMarketingLanguage(ZNLMarketingLanguage language) : language(language) {}

    static ZNLEnumeratedMarketingLanguage german() {
        return ZNLEnumeratedMarketingLanguage(ZNLMarketingLanguage::german);
    }
    static ZNLEnumeratedMarketingLanguage french() {
        return ZNLEnumeratedMarketingLanguage(ZNLMarketingLanguage::french);
    }
    static ZNLEnumeratedMarketingLanguage italian() {
        return ZNLEnumeratedMarketingLanguage(ZNLMarketingLanguage::italian);
    }
    static ZNLEnumeratedMarketingLanguage english() {
        return ZNLEnumeratedMarketingLanguage(ZNLMarketingLanguage::english);
    }

    std::string stringValue() const { return std::string(rawValue(language)); }
    bool operator==(const ZNLEnumeratedMarketingLanguage&) const = default;

    const ZNLMarketingLanguage language;
};

/// Where the coupon and stamp-card queries take their items from.
enum class ZNLMarketingItemSource { marketplace = 1, wallet = 2 };

std::optional<ZNLMarketingItemSource> marketingItemSource(std::int64_t rawValue);

/// "3f2504e0-4f89-11d3-9a0c-0305e82c3301_HomeStream": the key of a content template.
std::string contentIdentifier(const Uuid& contentId, const ZNLEnumeratedMarketingMessageContentTemplateSuffix& suffix);

/// One content id per element, in order, repeats included; none for no list.
template <ZNLMarketingContent Content>
std::vector<std::string> contentIdentifiers(const std::optional<std::vector<Content>>& contents,
                                            const ZNLEnumeratedMarketingMessageContentTemplateSuffix& suffix) {
    std::vector<std::string> identifiers;
    if (!contents) return identifiers;
    identifiers.reserve(contents->size());
    for (const Content& content : *contents) {
        identifiers.push_back(contentIdentifier(content.contentId, suffix));
    }
    return identifiers;
}

}  // namespace zenop
