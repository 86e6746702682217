#pragma once

#include <memory>
#include <string>

#include <Fauxnet/Server/FauxnetServerWebApp.h>
#include <Fauxnet/World/MockServer.h>

namespace fauxnet {

class LoopbackServer;

/// A mock root that serves its routes over HTTP, on "::1" and 127.0.0.1 and a port of the system's choice. One thread
/// of its own answers the requests, one at a time. Routes may change before and after the start.
///
/// It answers from the route table it was made with, whatever `setRouter` is given later.
class FauxnetServer : public MockServer {
public:
    explicit FauxnetServer(MockSettings settings = {});

    /// Stops the server.
    ~FauxnetServer() override;

    /// Requests are served when this returns. Throws when the system refuses to listen, and when the server was
    /// already started or stopped.
    void start();

    /// Waits for the request that is being answered, then closes the port and all connections. Later calls do nothing.
    /// Never call it from a service.
    void stop();

    /// "http://localhost:" and the port, which is 0 before the start.
    std::string address() const override;

private:
    FauxnetServerWebApp webApp_;
    const std::unique_ptr<LoopbackServer> server_;
};

}  // namespace fauxnet
