#include <Fauxnet/Server/FauxnetServer.h>

#include <Fauxnet/Commons/Internal/Diagnostics.h>
#include <Fauxnet/Server/Internal/LoopbackServer.h>

namespace fauxnet {

FauxnetServer::FauxnetServer(MockSettings settings)
    : MockServer(std::move(settings)), server_(std::make_unique<LoopbackServer>(webApp_)) {
    webApp_.setup(router());
}

FauxnetServer::~FauxnetServer() {
    stop();
}

void FauxnetServer::start() {
    if (const auto started = server_->start(); !started) fatalError(started.error().localizedDescription());
}

void FauxnetServer::stop() {
    server_->stop();
}

std::string FauxnetServer::address() const {
    return fmt::format("http://localhost:{}", server_->port());
}

}  // namespace fauxnet
