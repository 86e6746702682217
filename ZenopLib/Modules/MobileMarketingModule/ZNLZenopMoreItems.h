#pragma once

// The featured entries, the general list and the favourites that the backend offers besides campaign messages.

#include <string>
#include <variant>
#include <vector>

#include <Platform/Core/Json/Model.h>
#include <ZenopLib/Commons/Prelude.h>

namespace zenop {

struct ZNLZenopMoreFeaturedItem {
    /// The JSON key is "description".
    std::string _description;
    std::string iconPath;
    std::string inAppLink;
    bool isStaged = false;
    std::string label;
    std::string labelBackgroundColor;
    std::string messageTypeId;
    std::string title;
    std::optional<std::string> promotionalText;
};
void describe(Fields& fields, ZNLZenopMoreFeaturedItem& item);

struct ZNLZenopMoreListItem {
    std::string _description;
    std::string iconPath;
    std::string inAppLink;
    bool isStaged = false;
    std::string messageTypeId;
    std::string title;
};
void describe(Fields& fields, ZNLZenopMoreListItem& item);

struct ZNLZenopMoreFavoriteItem {
    std::string iconPath;
    std::string inAppLink;
    bool isStaged = false;
    std::string messageTypeId;
    std::string title;
};
void describe(Fields& fields, ZNLZenopMoreFavoriteItem& item);

/// What the three kinds share: a link, an icon and the message type that names them in status updates.
template <class T>
concept ZNLZenopMoreItemProtocol = requires(const T& item) {
    { item.inAppLink } -> std::convertible_to<std::string>;
    { item.iconPath } -> std::convertible_to<std::string>;
    { item.messageTypeId } -> std::convertible_to<std::string>;
};

/// Any of the three kinds.
using ZNLZenopMoreItem = std::variant<ZNLZenopMoreFeaturedItem, ZNLZenopMoreListItem, ZNLZenopMoreFavoriteItem>;

/// "/smartphone/camp/messages/zenopmore/" followed by the icon path as it stands.
template <ZNLZenopMoreItemProtocol Item>
std::string fullIconPath(const Item& item) {
    return "/smartphone/camp/messages/zenopmore/" + item.iconPath;
}

std::string inAppLink(const ZNLZenopMoreItem& item);
std::string fullIconPath(const ZNLZenopMoreItem& item);
std::string messageTypeId(const ZNLZenopMoreItem& item);
std::string debugDescription(const ZNLZenopMoreItem& item);
/// The plain description of the entry that the item holds: its type name and address.
std::string description(const ZNLZenopMoreItem& item);

/// The same entry, whatever its kind: equal link, icon path and message type id.
bool isSameZenopMoreItem(const ZNLZenopMoreItem& one, const ZNLZenopMoreItem& other);

struct ZNLFindZenopMoreItemsResponse {
    std::vector<ZNLZenopMoreFavoriteItem> favorites;
    std::vector<ZNLZenopMoreFeaturedItem> featured;
    std::vector<ZNLZenopMoreListItem> items;
};
void describe(Fields& fields, ZNLFindZenopMoreItemsResponse& response);

struct ZNLFindZenopMoreFavoriteItemsResponse {
    std::vector<ZNLZenopMoreFavoriteItem> items;
};
void describe(Fields& fields, ZNLFindZenopMoreFavoriteItemsResponse& response);

}  // namespace zenop
