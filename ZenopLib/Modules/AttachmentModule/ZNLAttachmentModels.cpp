/*
 * Maps the GIF result pages and the gift wrappings to their JSON names, one `describe` overload
 * for each model; the two list models name a vector whose elements have an overload of their own.
 */
#include <ZenopLib/Modules/AttachmentModule/ZNLAttachmentModels.h>

#include <Platform/Core/Json/Coding.h>

namespace zenop {

void describe(Fields& fields, ZNLGifSearchResult& result) {
    fields.type("ZNLGifSearchResult");
    // One member with two accepted names, "id" and "_id".
    fields.required({"id", "_id"}, result._id);
    fields.required("gifMediaId", result.gifMediaId);
    fields.required("height", result.height);
    fields.required("width", result.width);
}

void describe(Fields& fields, ZNLGifSearchResultsResponse& page) {
    fields.type("ZNLGifSearchResultsResponse");
    fields.required("next", page.next);
    fields.required("results", page.results);
}

void describe(Fields& fields, ZNLGiftWrappingItem& item) {
    fields.type("ZNLGiftWrappingItem");
    fields.required("contentId", item.contentId);
    fields.required("isStaged", item.isStaged);
    fields.required("title", item.title);
    fields.required("unlocked", item.unlocked);
    // The four unlocking texts are optional whatever `unlocked` says: a locked item without them
    // is still accepted, so readers must check each one.
    fields.ifPresent("unlockingDescription", item.unlockingDescription);
    fields.ifPresent("unlockingInAppLink", item.unlockingInAppLink);
    fields.ifPresent("unlockingInAppLinkLabel", item.unlockingInAppLinkLabel);
    fields.ifPresent("unlockingTitle", item.unlockingTitle);
}

void describe(Fields& fields, ZNLListGiftWrappingItem& list) {
    fields.type("ZNLListGiftWrappingItem");
    fields.required("items", list.items);
}

}  // namespace zenop
