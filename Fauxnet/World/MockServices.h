#pragma once

#include <atomic>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

#include <Fauxnet/World/MockServer.h>

namespace fauxnet {

/// The base of the feature groups. Each `configure…` operation of a group registers its routes with the root, in place
/// of what answered them before. Any thread, but only while the root lives.
class MockServices {
public:
    explicit MockServices(MockServer& server) : server_(&server) {}
    virtual ~MockServices() = default;

    MockServer& server() const { return *server_; }
    void setServer(MockServer& server) { server_ = &server; }

    /// The text of one of the library's JSON resources, such as "mock_userInformation". Throws for any other name.
    static std::string loadJSON(std::string_view name);

protected:
    using Method = MockServer::Method;

    void route(Method method, std::string_view pattern, std::shared_ptr<EndpointService> service);
    void route(Method method, std::string_view pattern, EndpointResponseService::Handler handler);
    void route(Method method, std::initializer_list<std::string_view> patterns,
               const std::shared_ptr<EndpointService>& service);

private:
    std::atomic<MockServer*> server_;
};

}  // namespace fauxnet
