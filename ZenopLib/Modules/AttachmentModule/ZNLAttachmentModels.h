#pragma once

// The answers of the GIF gateway and the list of gift wrappings.

#include <optional>
#include <string>
#include <vector>

#include <Platform/Core/Json/Model.h>
#include <ZenopLib/Commons/Prelude.h>

namespace zenop {

/// One GIF of a result page.
struct ZNLGifSearchResult {
    /// For `gifContentWithGifId`. Travels as "id".
    std::string _id;
    /// The id of the GIF's rendition, for `gifContentWithGifMediaId`.
    std::string gifMediaId;
    int height = 0;
    int width = 0;
};
void describe(Fields& fields, ZNLGifSearchResult& result);

struct ZNLGifSearchResultsResponse {
    /// The position of the following page, which goes back as `startingFrom`.
    std::string next;
    std::vector<ZNLGifSearchResult> results;
};
void describe(Fields& fields, ZNLGifSearchResultsResponse& page);

/// A wrapping that a gift can be sent in; a locked one says how to unlock it.
struct ZNLGiftWrappingItem {
    /// The reference of the gift's content, by which its pictures and animations are fetched.
    std::string contentId;
    /// Handed on unread.
    bool isStaged = false;
    std::string title;
    bool unlocked = false;
    std::optional<std::string> unlockingDescription;
    std::optional<std::string> unlockingInAppLink;
    std::optional<std::string> unlockingInAppLinkLabel;
    std::optional<std::string> unlockingTitle;
};
void describe(Fields& fields, ZNLGiftWrappingItem& item);

struct ZNLListGiftWrappingItem {
    /// In the backend's order.
    std::vector<ZNLGiftWrappingItem> items;
};
void describe(Fields& fields, ZNLListGiftWrappingItem& list);

}  // namespace zenop
