#pragma once

#include <Platform/Core/Json/Model.h>
#include <ZenopLib/Commons/Prelude.h>
#include <ZenopLib/Models/Loyalty/ZNLMerchantLoyaltyResponse.h>
#include <ZenopLib/Wallet/Networking/HTTPRequest.h>

namespace zenop {

/// The merchant behind a checkout beacon. For an unknown beacon it may be empty.
struct ZNLMerchantInformationResponse {
    std::optional<std::string> branchName;
    std::optional<Uuid> logoUuid;
    std::optional<std::vector<ZNLMerchantLoyaltyResponse>> merchantLoyalties;
    std::optional<std::string> merchantName;
    std::optional<Uuid> merchantUuid;
};
void describe(Fields& fields, ZNLMerchantInformationResponse& merchant);

/// Asks for the merchant behind a beacon. `profileUuid` is the beacon's service UUID.
struct ZNLFindMerchantInfoHTTPRequest final : JSONRequest {
    ZNLFindMerchantInfoHTTPRequest(std::int64_t major, std::int64_t minor, Uuid profileUuid);

    std::optional<QueryItems> queryItems() const override;

    const std::int64_t major;
    const std::int64_t minor;
    const Uuid profileUuid;
};

}  // namespace zenop
