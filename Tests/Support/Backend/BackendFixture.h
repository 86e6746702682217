#pragma once

// The real transport over real sockets, with a script in the backend's place:
//
//     class OrderServiceTest : public BackendTest { ZNLOrderDefaultService service{transport}; };
//
//     const Exchange call = backend.expect("GET /orders", Answer::json(R"({"entries": []})"));
//     Awaited<Result<Orders>> orders;
//     service.fetchOrders(orders);
//     EXPECT_TRUE(valueOf(orders.get()).entries.empty());
//     EXPECT_EQ(call.request().query(), "limit=300");

#include <list>
#include <memory>
#include <ostream>

#include <Platform/Core/Queues/Clock.h>
#include <Simulators/Backend/ScriptedBackend.h>
#include <Tests/Support/TestSupport.h>
#include <ZenopLib/Modules/BackendCommunicationModule/ZNLBackendDefaultService.h>

namespace platform {

void PrintTo(const HttpHeaders& headers, std::ostream* out);

}  // namespace platform

namespace tests {

using simulators::Answer;
using simulators::Exchange;
using simulators::ReceivedRequest;
using simulators::ScriptedBackend;

/// A configuration for `backend` with a time-out of 10 seconds, which a test may change before it is used.
std::shared_ptr<zenop::ZNLBackendServiceDefaultConfiguration> configurationFor(const ScriptedBackend& backend);

/// A backend and the transport to it. At its end, a request that the script did not expect and an expected one that
/// did not come fail the test.
class BackendFixture {
public:
    BackendFixture();
    ~BackendFixture();

    /// Runs all queues until every request is either completed or held by the backend. After this, what has not
    /// happened will not happen until the test acts again.
    void settle();

    /// Moves the clock as if the network took no time: settles before, at each timer on the way, and after. Prefer it
    /// to `clock.advance`, under which a request that a timer sends may time out before its answer can arrive.
    void advance(platform::Seconds duration);

    /// One more backend that the fixture watches, such as one with TLS or one for a second configuration.
    template <class... Arguments>
    ScriptedBackend& addBackend(const Arguments&... arguments) {
        return backends_.emplace_back(arguments...);
    }

private:
    std::size_t heldCount() const;

    std::list<ScriptedBackend> backends_;

public:
    platform::ManualClock clock;
    ScriptedBackend& backend = addBackend();
    const std::shared_ptr<zenop::ZNLBackendServiceDefaultConfiguration> configuration;
    const std::shared_ptr<zenop::ZNLBackendDefaultService> transport;
};

class BackendTest : public testing::Test, public BackendFixture {};

}  // namespace tests
