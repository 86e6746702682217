#pragma once

#include <concepts>
#include <memory>
#include <string>
#include <vector>

#include <ZenopLib/Modules/BackendCommunicationModule/ZNLBackendRequest.h>
#include <ZenopLib/Wallet/Networking/HTTPRequest.h>

namespace zenop {

/// Turns the description of a call into a request of the transport whose answer comes back as raw data. Any thread.
struct HTTPRequestTransformer {
    using Names = std::vector<std::string>;

    /// Throws "ZNLInternalInconsistencyException" when the description gives no URL or no body.
    static std::shared_ptr<ZNLBackendRequest> znlRawBackendRequest(std::shared_ptr<const HTTPRequest> request,
                                                                   const Names& removingGETParameters = {});

    template <std::derived_from<HTTPRequest> Request>
    static std::shared_ptr<ZNLBackendRequest> znlRawBackendRequest(Request request,
                                                                   const Names& removingGETParameters = {}) {
        return znlRawBackendRequest(std::make_shared<const Request>(std::move(request)), removingGETParameters);
    }
};

}  // namespace zenop
