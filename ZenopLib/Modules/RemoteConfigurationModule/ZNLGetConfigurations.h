#pragma once

// The call that asks whether the installed app may or must be updated.

#include <Platform/Core/Json/Model.h>
#include <ZenopLib/Commons/Prelude.h>
#include <ZenopLib/Wallet/Networking/HTTPRequest.h>

namespace zenop {

enum class ZNLOSType {
    android = 0,
    iOS = 1,
};
const WireNames& wireNames(ZNLOSType);

/// All its values are the host's.
struct ZNLGetConfigurationsHTTPRequest : JSONRequest {
    ZNLGetConfigurationsHTTPRequest(std::string clientAppVersion, ZNLOSType clientOSName, std::string clientZnlVersion,
                                    std::string issuerAppId, std::optional<std::string> clientOSVersion);

    std::optional<QueryItems> queryItems() const override;
    std::string description() const;

    const std::string clientAppVersion;
    const ZNLOSType clientOSName;
    /// This library's version.
    const std::string clientZnlVersion;
    const std::string issuerAppId;
    const std::optional<std::string> clientOSVersion;
};

enum class ZNLClientUpdateType {
    none = 0,
    okNoUpdate = 1,
    updateOptional = 2,
    updateRequired = 3,
};
const WireNames& wireNames(ZNLClientUpdateType);

struct ZNLConfigsResponse {
    ZNLClientUpdateType clientUpdateType{};
};
void describe(Fields& fields, ZNLConfigsResponse& response);

}  // namespace zenop
