#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

#include <Fauxnet/Commons/Prelude.h>
#include <Platform/Core/Errors/Error.h>

namespace fauxnet {

class FauxnetServerWebApp;

/// An HTTP/1.1 server that only this machine can reach. It hands each request to the web application, on a thread of
/// its own. Any other thread may start and stop it, once each.
class LoopbackServer {
public:
    explicit LoopbackServer(const FauxnetServerWebApp& application);
    ~LoopbackServer();

    Result<> start();
    void stop();

    /// 0 before the start.
    std::uint16_t port() const { return port_; }

private:
    class EventLoop;

    const FauxnetServerWebApp& application_;
    std::atomic<std::uint16_t> port_ = 0;

    std::mutex mutex_;
    std::unique_ptr<EventLoop> loop_;
    bool stopped_ = false;
};

}  // namespace fauxnet
