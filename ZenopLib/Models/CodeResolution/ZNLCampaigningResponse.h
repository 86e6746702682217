#pragma once

#include <Platform/Core/Json/Model.h>
#include <ZenopLib/Commons/Prelude.h>

namespace zenop {

enum class ZNLCampaigningResponseOperationStatus {
    none = 0,
    error = 1,
    success = 2,
    warning = 3,
};
const WireNames& wireNames(ZNLCampaigningResponseOperationStatus);

/// What the host shows when a code stood for a marketing campaign.
struct ZNLCampaigningResponse {
    ZNLCampaigningResponseOperationStatus operationStatus{};
    std::optional<std::string> campaignLink;
    std::optional<std::string> campaignLinkText;
    std::optional<std::string> message;
};
void describe(Fields& fields, ZNLCampaigningResponse& response);

}  // namespace zenop
