#pragma once

#include <Platform/Core/Json/Model.h>
#include <Platform/Core/Values/Bytes.h>
#include <ZenopLib/Commons/Prelude.h>

namespace zenop {

/// Where the content of an attachment comes from. The order history stores the raw value.
enum class ZNLContentReferenceSourceType {
    /// One of the backend's gift wrappings.
    giftContentId = 0,
    /// No outside content.
    none = 1,
    /// The outside GIF service.
    tenorGifId = 2,
};
const WireNames& wireNames(ZNLContentReferenceSourceType);

/// Names the gift or GIF that travels with a transfer.
struct ZNLContentReference {
    /// The content's id at its source.
    std::string reference;
    ZNLContentReferenceSourceType source{};
};
void describe(Fields& fields, ZNLContentReference& content);

/// A GIF or gift that the host hands over with a transfer, with its bytes when it already has them. The bytes never
/// travel in the reference.
struct P2PContentReference {
    std::string reference;
    ZNLContentReferenceSourceType source{};
    std::optional<Bytes> data;
};
using ZNLP2PContentReference = P2PContentReference;

}  // namespace zenop
