/*
 * Binds the three kinds of entry and the two responses to their JSON keys, and answers questions
 * about an entry whose kind is known only at run time. The functions on `ZNLZenopMoreItem` visit
 * the variant with one generic lambda, so a further kind has to offer the same members to compile.
 * `isSameZenopMoreItem` is built on three of them.
 */
#include <ZenopLib/Modules/MobileMarketingModule/ZNLZenopMoreItems.h>

#include <Platform/Core/Json/Coding.h>

namespace zenop {

void describe(Fields& fields, ZNLZenopMoreFeaturedItem& item) {
    fields.type("ZNLZenopMoreFeaturedItem");
    fields.required({"description", "_description"}, item._description);
    fields.required("iconPath", item.iconPath);
    fields.required("inAppLink", item.inAppLink);
    fields.required("isStaged", item.isStaged);
    fields.required("label", item.label);
    fields.required("labelBackgroundColor", item.labelBackgroundColor);
    fields.required("messageTypeId", item.messageTypeId);
    fields.required("title", item.title);
    fields.optional("promotionalText", item.promotionalText);
}

void describe(Fields& fields, ZNLZenopMoreListItem& item) {
    fields.type("ZNLZenopMoreListItem");
    fields.required({"description", "_description"}, item._description);
    fields.required("iconPath", item.iconPath);
    fields.required("inAppLink", item.inAppLink);
    fields.required("isStaged", item.isStaged);
    fields.required("messageTypeId", item.messageTypeId);
    fields.required("title", item.title);
}

void describe(Fields& fields, ZNLZenopMoreFavoriteItem& item) {
    fields.type("ZNLZenopMoreFavoriteItem");
    fields.required("iconPath", item.iconPath);
    fields.required("inAppLink", item.inAppLink);
    fields.required("isStaged", item.isStaged);
    fields.required("messageTypeId", item.messageTypeId);
    fields.required("title", item.title);
}

std::string inAppLink(const ZNLZenopMoreItem& item) {
    // The lambda returns the string by value, so the result stays valid after the item is gone.
    return std::visit([](const auto& entry) { return entry.inAppLink; }, item);
}

std::string fullIconPath(const ZNLZenopMoreItem& item) {
    // For a concrete entry the header's template is the better match, so this call does not come
    // back to this function.
    return std::visit([](const auto& entry) { return fullIconPath(entry); }, item);
}

std::string messageTypeId(const ZNLZenopMoreItem& item) {
    return std::visit([](const auto& entry) { return entry.messageTypeId; }, item);
}

std::string debugDescription(const ZNLZenopMoreItem& item) {
    // The qualification matters: an entry converts implicitly to the variant, so an unqualified
    // call could choose this very function and recurse without end. The same holds for
    // `description` below.
    return std::visit([](const auto& entry) { return platform::debugDescription(entry); }, item);
}

std::string description(const ZNLZenopMoreItem& item) {
    return std::visit([](const auto& entry) { return platform::description(entry); }, item);
}

bool isSameZenopMoreItem(const ZNLZenopMoreItem& one, const ZNLZenopMoreItem& other) {
    // Title, description and `isStaged` are not compared, so entries that differ only in these
    // count as the same.
    return inAppLink(one) == inAppLink(other) && fullIconPath(one) == fullIconPath(other) &&
           messageTypeId(one) == messageTypeId(other);
}

void describe(Fields& fields, ZNLFindZenopMoreItemsResponse& response) {
    fields.type("ZNLFindZenopMoreItemsResponse");
    fields.required("favorites", response.favorites);
    fields.required("featured", response.featured);
    fields.required("items", response.items);
}

void describe(Fields& fields, ZNLFindZenopMoreFavoriteItemsResponse& response) {
    fields.type("ZNLFindZenopMoreFavoriteItemsResponse");
    // The key is the same as in the larger response, but there `items` holds list entries and here
    // favourites.
    fields.required("items", response.items);
}

}  // namespace zenop
