#include <ZenopLib/Models/Payment/ZNLMerchantInformation.h>

#include <Platform/Core/Json/Coding.h>

namespace zenop {

void describe(Fields& fields, ZNLMerchantInformationResponse& merchant) {
    fields.type("ZNLMerchantInformationResponse");
    fields.optional("branchName", merchant.branchName);
    fields.optional("logoUuid", merchant.logoUuid);
    fields.optional("merchantLoyalties", merchant.merchantLoyalties);
    fields.optional("merchantName", merchant.merchantName);
    fields.optional("merchantUuid", merchant.merchantUuid);
}

ZNLFindMerchantInfoHTTPRequest::ZNLFindMerchantInfoHTTPRequest(std::int64_t major, std::int64_t minor, Uuid profileUuid)
    : JSONRequest(RestMethodGet, "/smartphone/service/v22/merchants"),
      major(major),
      minor(minor),
      profileUuid(profileUuid) {}

std::optional<QueryItems> ZNLFindMerchantInfoHTTPRequest::queryItems() const {
    return QueryItems{
        {"major", std::to_string(major)},
        {"minor", std::to_string(minor)},
        {"profileUuid", profileUuid.toString()},
    };
}

}  // namespace zenop
