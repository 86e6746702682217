/*
 * Ties the JSON of a campaign answer to its struct and names the operation statuses.
 */
#include <ZenopLib/Models/CodeResolution/ZNLCampaigningResponse.h>

#include <Platform/Core/Json/Coding.h>

namespace zenop {

const WireNames& wireNames(ZNLCampaigningResponseOperationStatus) {
    using enum ZNLCampaigningResponseOperationStatus;
    static const WireNames names("ZNLCampaigningResponseOperationStatus",
                                 {{error, "ERROR"}, {success, "SUCCESS"}, {warning, "WARNING"}});
    return names;
}

// The status is a plain enum that starts as none, a value without a wire name. The three texts are
// optionals, so each can be absent on its own.
void describe(Fields& fields, ZNLCampaigningResponse& response) {
    fields.type("ZNLCampaigningResponse");
    fields.defaulted("operationStatus", response.operationStatus);
    fields.optional("campaignLink", response.campaignLink);
    fields.optional("campaignLinkText", response.campaignLinkText);
    fields.optional("message", response.message);
}

}  // namespace zenop
