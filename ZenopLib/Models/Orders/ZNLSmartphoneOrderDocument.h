#pragma once

#include <Platform/Core/Json/Model.h>
#include <ZenopLib/Commons/Prelude.h>
#include <ZenopLib/Models/Orders/ZNLOrderEnumerations.h>

namespace zenop {

/// A document attached to an order, such as the picture of a transfer. Neither enumeration has an empty case, so both
/// are required.
struct ZNLSmartphoneOrderDocument {
    /// 0 for a document made on the device. Travels as "id".
    std::int64_t _id = 0;
    ZNLDocContentType contentType{};
    /// The content as Base64 text, which is not checked.
    std::string data;
    std::string docName;
    ZNLOrderDocType docType{};
    std::optional<Date> ctlCreTs;
    std::optional<Date> ctlModTs;
};
void describe(Fields& fields, ZNLSmartphoneOrderDocument& document);

}  // namespace zenop
