#include <ZenopLib/Models/P2P/ZNLContentReference.h>

#include <Platform/Core/Json/Coding.h>

namespace zenop {

const WireNames& wireNames(ZNLContentReferenceSourceType) {
    using enum ZNLContentReferenceSourceType;
    static const WireNames names("ZNLContentReferenceSourceType",
                                 {{giftContentId, "GIFT_CONTENT_ID"}, {none, "NONE"}, {tenorGifId, "TENOR_GIF_ID"}});
    return names;
}

void describe(Fields& fields, ZNLContentReference& content) {
    fields.type("ZNLContentReference");
    fields.required("reference", content.reference);
    fields.required("source", content.source);
}

}  // namespace zenop
