#include <ZenopLib/Models/Orders/ZNLSmartphoneOrderDocument.h>

#include <ZenopLib/Commons/Coding/Coding.h>

namespace zenop {

void describe(Fields& fields, ZNLSmartphoneOrderDocument& document) {
    fields.type("ZNLSmartphoneOrderDocument");
    fields.defaulted({"id", "_id"}, document._id);
    fields.required("contentType", document.contentType);
    fields.required("data", document.data);
    fields.required("docName", document.docName);
    fields.required("docType", document.docType);
    fields.optional("ctlCreTs", document.ctlCreTs);
    fields.optional("ctlModTs", document.ctlModTs);
}

}  // namespace zenop
