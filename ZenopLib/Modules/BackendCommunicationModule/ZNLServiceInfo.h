#pragma once

// The call that tells which version of the backend answers. It is for the host: the library never sends it.

#include <Platform/Core/Json/Model.h>
#include <ZenopLib/Wallet/Networking/HTTPRequest.h>

namespace zenop {

struct ZNLServiceInfoHTTPRequest final : JSONRequest {
    ZNLServiceInfoHTTPRequest() : JSONRequest(RestMethodGet, "/smartphone/service/v22/info") {}
};

struct ZNLServiceInfoResponse {
    std::string version;

    /// What stands before the last ".", when the version begins with a digit.
    std::optional<std::string> baseVersion() const;
};

void describe(Fields& fields, ZNLServiceInfoResponse& info);

}  // namespace zenop
