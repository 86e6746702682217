#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <thread>

#include <Simulators/Backend/ScriptedBackend.h>

namespace simulators {

/// The sockets under the scripted backend: it reads requests and writes whatever it is told. Any thread.
class Server {
public:
    /// The way back to one client. Both may be called on any thread, even after the server is gone.
    struct Reply {
        std::function<void(const Answer&)> send;
        std::function<bool()> wasAbandoned;
    };

    /// Runs on the server's thread.
    using Handler = std::function<void(ReceivedRequest, Reply)>;

    /// Speaks TLS when there is an identity.
    Server(const TlsIdentity* identity, Handler handler);
    ~Server();

    std::uint16_t port() const;

    /// How many clients are still there and waiting for an answer.
    std::size_t waitingCount() const;

private:
    class Connection;
    class Loop;

    const std::shared_ptr<Loop> loop_;
    std::thread thread_;
};

}  // namespace simulators
