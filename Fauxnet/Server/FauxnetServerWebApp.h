#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include <Fauxnet/Routes/BackendMessage.h>
#include <Platform/Core/Utilities/Locked.h>

namespace fauxnet {

class EndpointServiceRouter;

/// Stands between the HTTP server and the route table: finds each request's service and writes out its answer. The
/// server calls it on its own thread.
class FauxnetServerWebApp {
public:
    /// A request that has arrived whole.
    struct Environment {
        std::string requestMethod;
        /// The request target up to the first "?".
        std::string pathInfo;
        /// In the order received, kept by the server until `app` returns.
        HeaderViews headers;
        Bytes body;
    };

    /// Takes a status such as "200 OK" and the headers, both to be sent as they are.
    using StartResponse = std::function<void(std::string_view status, const HeaderViews& headers)>;

    /// Takes a piece of the body. An empty one ends the response.
    using SendBody = std::function<void(ByteView piece)>;

    void setup(std::shared_ptr<EndpointServiceRouter> router) { router_.set(std::move(router)); }
    std::shared_ptr<EndpointServiceRouter> router() const { return router_.get(); }

    /// Answers before it returns; without a matching route, with "404 Not found". Only the body of a PUT or a POST
    /// reaches the service.
    void app(Environment environment, const StartResponse& startResponse, const SendBody& sendBody) const;

private:
    std::shared_ptr<BackendResponse> responseTo(const BackendRequest& request) const;

    Locked<std::shared_ptr<EndpointServiceRouter>> router_;
};

}  // namespace fauxnet
