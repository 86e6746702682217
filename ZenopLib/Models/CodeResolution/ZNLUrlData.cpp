/*
 * Ties the JSON of a resolved URL code to its struct and hands the link to ReturnAppUrlFormatter
 * on request.
 */
#include <ZenopLib/Models/CodeResolution/ZNLUrlData.h>

#include <Platform/Core/Json/Coding.h>
#include <ZenopLib/Models/CodeResolution/ReturnAppUrlFormatter.h>

namespace zenop {

void describe(Fields& fields, ZNLUrlData& data) {
    fields.type("ZNLUrlData");
    // Kept as text and not parsed here, so a malformed link shows only when returnAppScheme gives
    // nothing.
    fields.required("url", data.url);
    fields.optional("branchName", data.branchName);
    fields.optional("merchantLogoUuid", data.merchantLogoUuid);
    fields.optional("merchantName", data.merchantName);
    fields.optional("merchantUuid", data.merchantUuid);
}

std::optional<Url> ZNLUrlData::returnAppScheme(const BundleInfoProvider& bundle) const {
    return ReturnAppUrlFormatter::urlWithReturnAppScheme(url, bundle);
}

}  // namespace zenop
