#include <algorithm>
#include <filesystem>
#include <fstream>
#include <future>
#include <set>
#include <thread>

#include <sys/resource.h>

#include <Platform/Core/Queues/Clock.h>
#include <Platform/Core/Queues/Queue.h>
#include <Tests/Fauxnet/MockWorld.h>
#include <Tests/Fauxnet/RawClient.h>

namespace tests {
namespace {

const std::string notFound = jsonHead("404 Not found", 0) + "\r\n";

std::string requestFor(std::string_view path, std::string_view method = "GET") {
    return fmt::format("{} {} HTTP/1.1\r\nHost: localhost\r\n\r\n", method, path);
}

bool machineHasIpv6Loopback() {
    const int probe = ::socket(AF_INET6, SOCK_STREAM, 0);
    const sockaddr_in6 address{.sin6_family = AF_INET6, .sin6_addr = in6addr_loopback};
    const bool bound = ::bind(probe, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(probe);
    return bound;
}

/// Lowers the process's limit of descriptors so that only `free` more can be opened, while it lives.
class DescriptorLimit {
public:
    explicit DescriptorLimit(int free) {
        ::getrlimit(RLIMIT_NOFILE, &saved_);
        std::set<int> open;
        for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
            open.insert(std::stoi(entry.path().filename().string()));
        }
        rlim_t limit = 0;
        for (int left = free; left > 0 || open.contains(int(limit)); ++limit) {
            if (!open.contains(int(limit))) --left;
        }
        rlimit lowered = saved_;
        lowered.rlim_cur = limit;
        ::setrlimit(RLIMIT_NOFILE, &lowered);
    }
    DescriptorLimit(const DescriptorLimit&) = delete;
    DescriptorLimit& operator=(const DescriptorLimit&) = delete;
    ~DescriptorLimit() { ::setrlimit(RLIMIT_NOFILE, &saved_); }

private:
    rlimit saved_{};
};

/// Lowers the process's limit of address space to what it uses now and `more` bytes, while it lives.
class AddressSpaceLimit {
public:
    explicit AddressSpaceLimit(rlim_t more) {
        ::getrlimit(RLIMIT_AS, &saved_);
        std::ifstream status("/proc/self/statm");
        rlim_t pages = 0;
        status >> pages;
        rlimit lowered = saved_;
        lowered.rlim_cur = pages * rlim_t(::sysconf(_SC_PAGESIZE)) + more;
        ::setrlimit(RLIMIT_AS, &lowered);
    }
    AddressSpaceLimit(const AddressSpaceLimit&) = delete;
    AddressSpaceLimit& operator=(const AddressSpaceLimit&) = delete;
    ~AddressSpaceLimit() { ::setrlimit(RLIMIT_AS, &saved_); }

private:
    rlimit saved_{};
};

/// A started server whose route "echo" answers every method with the body it was given.
class Server : public testing::Test {
protected:
    Server() {
        for (const Method method : {Method::get, Method::post, Method::put, Method::delete_}) {
            server.setHandler("echo", method,
                              [](const BackendRequest& request) { return jsonResponse(asText(request.data)); });
        }
        server.start();
    }

    bool isServing() { return Answer(RawClient(server.address()).exchange(requestFor("/echo"))).status == 200; }

    FauxnetServer server;
};

TEST_F(Server, SendsStatusAndHeadersExactlyAsGiven) {
    const HeaderPairs headers = {{"x-b", "1"}, {"content-TYPE", "text/plain"}, {"X-A", "2"}, {"x-b", "3"}};
    server.setHandler("odd", Method::get, [&](const BackendRequest&) {
        return std::make_shared<BackendResponse>(299, "", headers, "unused", toBytes("héllo"));
    });
    server.setHandler("long", Method::get, [](const BackendRequest&) {
        return std::make_shared<BackendResponse>(204, "Fine", HeaderPairs{{"content-length", "7"}}, "a/b", Bytes());
    });
    RawClient client(server.address());

    EXPECT_EQ(
        client.exchange(requestFor("/odd")),
        "HTTP/1.1 299 \r\nx-b: 1\r\ncontent-TYPE: text/plain\r\nX-A: 2\r\nx-b: 3\r\nContent-Length: 6\r\n\r\nhéllo");
    EXPECT_EQ(client.exchange(requestFor("/long")),
              "HTTP/1.1 204 Fine\r\ncontent-length: 7\r\nContent-Type: a/b\r\n\r\n");
    EXPECT_EQ(client.exchange(requestFor("/nothing")), notFound);
    EXPECT_EQ(client.exchange(requestFor("/odd", "PATCH")), notFound);
    EXPECT_EQ(client.exchange(requestFor("/odd", "get")), notFound);
}

TEST_F(Server, AHandlerSeesTheRawPathWithoutQueryAndTheLastValueOfEachHeader) {
    Locked<std::optional<BackendRequest>> seen;
    server.setHandler("a%20b", Method::get, [&](const BackendRequest& request) {
        seen.set(request);
        return statusResponse(200);
    });
    RawClient(server.address()).exchange("GET /a%20b?x=1?y HTTP/1.1\r\nA: 1\r\nhOsT: h\r\na: 2\r\nA: 3\r\n\r\n");

    const auto request = seen.get().value();
    EXPECT_EQ(request.path, "/a%20b");
    EXPECT_EQ(request.method, "GET");
    EXPECT_EQ(request.headers, (HeaderMap{{"A", "3"}, {"a", "2"}, {"hOsT", "h"}}));
}

TEST_F(Server, CollectsABodyHoweverItArrives) {
    RawClient client(server.address());
    const std::string piece(1000, 'x');

    client.send("POST /echo HTTP/1.1\r\nContent-Length: 3000\r\n\r\n");
    for (int sent = 0; sent < 2; ++sent) {
        client.send(piece);
        ASSERT_TRUE(isServing());
    }
    EXPECT_EQ(Answer(client.exchange(piece)).body, piece + piece + piece);

    const auto chunked = "PUT /echo HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n2\r\nab\r\n1\r\nc\r\n0\r\n\r\n";
    EXPECT_EQ(Answer(client.exchange(chunked)).body, "abc");

    EXPECT_EQ(client.exchange("PUT /echo HTTP/1.1\r\nExpect: 100-Continue\r\nContent-Length: 2\r\n\r\n"),
              "HTTP/1.1 100 Continue\r\n\r\n");
    EXPECT_EQ(Answer(client.exchange("ok")).body, "ok");

    const std::string large(3'000'000, 'y');
    EXPECT_TRUE(Answer(client.exchange("POST /echo HTTP/1.1\r\nContent-Length: 3000000\r\n\r\n" + large)).body ==
                large);
}

TEST_F(Server, DropsTheBodyOfADeleteAndAnswersTheRequestBehindIt) {
    RawClient client(server.address());
    client.send("DELETE /echo HTTP/1.1\r\nContent-Length: 4\r\n\r\nbody" + requestFor("/nothing"));

    EXPECT_EQ(client.receive(), jsonHead("200 OK", 0) + "\r\n");
    EXPECT_EQ(client.receive(), notFound);
}

TEST_F(Server, AnswersTheRequestsBehindABodyThatCameWithThem) {
    RawClient client(server.address());
    client.send("PUT /echo HTTP/1.1\r\nContent-Length: 4\r\n\r\nbody" + requestFor("/nothing") +
                "POST /echo HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n2\r\nab\r\n0\r\n\r\n" +
                requestFor("/nothing"));

    EXPECT_EQ(Answer(client.receive()).body, "body");
    EXPECT_EQ(client.receive(), notFound);
    EXPECT_EQ(Answer(client.receive()).body, "ab");
    EXPECT_EQ(client.receive(), notFound);
}

TEST_F(Server, ClosesAConnectionThatIsNotToBeKept) {
    for (const auto request : {"GET /echo HTTP/1.1\r\nConnection: close\r\n\r\n", "GET /echo HTTP/1.0\r\n\r\n"}) {
        RawClient client(server.address());
        EXPECT_EQ(Answer(client.exchange(request)).status, 200);
        EXPECT_TRUE(client.isClosedByServer());
    }
}

TEST_F(Server, RefusesMalformedRequestsAndGoesOn) {
    const std::string requests[] = {
        "nonsense\r\n\r\n",
        "\x16\x03\x01\x02\r\n\r\n",
        "GET /echo HTTP/9.9\r\n\r\n",
        "GET /echo HTTP/1.1\r\nno colon\r\n\r\n",
        "GET /echo HTTP/1.1\r\nA: " + std::string(100'000, 'a') + "\r\n\r\n",
        "POST /echo HTTP/1.1\r\nContent-Length: -1\r\n\r\n",
        "POST /echo HTTP/1.1\r\nContent-Length: 9000000000000\r\n\r\n",
        "POST /echo HTTP/1.1\r\nContent-Length: 9000000000000\r\n\r\nthe start",
        "POST /echo HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n",
        "POST /echo HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\nffffffffffff\r\nthe start",
        // Without "chunked" last the body has no end, and the request inside it must not be served.
        "POST /echo HTTP/1.1\r\nTransfer-Encoding: gzip\r\n\r\nGET /echo HTTP/1.1\r\n\r\n",
        "POST /echo HTTP/1.1\r\nTransfer-Encoding: chunked, gzip\r\n\r\n4\r\nbody\r\n0\r\n\r\n",
        "POST /echo HTTP/1.1\r\nTransfer-Encoding: chunked\r\nTransfer-Encoding: identity\r\n\r\nbody",
        "POST /echo HTTP/1.0\r\nTransfer-Encoding: gzip\r\n\r\nbody",
    };
    for (const auto& request : requests) {
        RawClient client(server.address());
        EXPECT_EQ(Answer(client.exchange(request)).status, 400) << request.substr(0, 80);
        EXPECT_TRUE(client.isClosedByServer());
    }
    EXPECT_TRUE(isServing());
}

TEST_F(Server, OutlivesIdleAndVanishedClients) {
    server.setService("large", Method::get, jsonService(std::string(16'000'000, ' ')));
    const RawClient idle(server.address());
    const RawClient neverReading(server.address());
    neverReading.send(requestFor("/large"));
    RawClient(server.address()).send("GET /ec");
    RawClient(server.address()).send("POST /echo HTTP/1.1\r\nContent-Length: 10\r\n\r\nhalf");
    RawClient(server.address()).send(requestFor("/large"));

    EXPECT_TRUE(isServing());
}

TEST_F(Server, DropsAClientThatStallsInsideARequestAndWatchesNothingWhenIdle) {
    ManualClock clock;
    RawClient betweenRequests(server.address());
    betweenRequests.exchange(requestFor("/echo"));
    RawClient stalled(server.address());
    stalled.send("GET /ec");
    RawClient slow(server.address());
    slow.send("POST /echo HTTP/1.1\r\nContent-Length: 8\r\n\r\nhalf");
    ASSERT_TRUE(eventually([&] { return clock.pendingTimers() == 1; }));
    EXPECT_TRUE(isServing());

    clock.advance(29s);
    EXPECT_EQ(Answer(slow.exchange("half")).body, "halfhalf");
    clock.advance(1s);
    EXPECT_TRUE(stalled.isClosedByServer());
    EXPECT_TRUE(eventually([&] { return clock.pendingTimers() == 0; }));

    clock.advance(60s);
    EXPECT_EQ(Answer(betweenRequests.exchange(requestFor("/echo"))).status, 200);
    EXPECT_EQ(Answer(slow.exchange(requestFor("/echo"))).status, 200);
}

TEST_F(Server, DropsTheQuietestOfTheRequestsThatHoldTooMuch) {
    constexpr std::size_t largestBody = 64 * 1024 * 1024;
    ManualClock clock;
    RawClient quieter(server.address());
    quieter.send("POST /echo HTTP/1.1\r\nContent-Length: 3000\r\n\r\nthe start");
    ASSERT_TRUE(eventually([&] { return clock.pendingTimers() == 1; }));
    RawClient later(server.address());
    later.send(fmt::format("POST /echo HTTP/1.1\r\nContent-Length: {}\r\n\r\n{}", largestBody,
                           std::string(largestBody - 1, 'a')));

    EXPECT_TRUE(quieter.isClosedByServer());
    EXPECT_TRUE(isServing());
}

TEST_F(Server, ADeclaredLengthHoldsNothingUntilTheBodyComes) {
    RawClient good(server.address());
    good.send("POST /echo HTTP/1.1\r\nContent-Length: 3000\r\n\r\n" + std::string(1000, 'a'));
    RawClient declaring(server.address());
    declaring.send("POST /echo HTTP/1.1\r\nContent-Length: 67108864\r\n\r\nx");
    // Answered after what the two sent before it has been read.
    ASSERT_TRUE(isServing());

    EXPECT_EQ(Answer(good.exchange(std::string(2000, 'b'))).body, std::string(1000, 'a') + std::string(2000, 'b'));
}

TEST_F(Server, MakesRoomForANewClientWhenDescriptorsRunOut) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    // The sanitizers' runtime opens descriptors of its own to check memory, and reports a fault where it cannot.
    GTEST_SKIP() << "Needs a process whose every descriptor is its own";
#endif
    ManualClock clock;
    RawClient stalled(server.address());
    stalled.send("GET /ec");
    ASSERT_TRUE(eventually([&] { return clock.pendingTimers() == 1; }));

    const DescriptorLimit limit(3);
    const RawClient silent(server.address());
    RawClient good(server.address());
    ASSERT_TRUE(good.isConnected());
    EXPECT_EQ(Answer(good.exchange(requestFor("/echo"))).status, 200);
    EXPECT_TRUE(stalled.isClosedByServer());
}

TEST_F(Server, ListensOnTheTwoLoopbackAddressesOnly) {
    EXPECT_TRUE(RawClient(server.address(), "127.0.0.1").isConnected());
    EXPECT_FALSE(RawClient(server.address(), "127.0.0.2").isConnected());
    if (machineHasIpv6Loopback()) {
        EXPECT_EQ(RawClient(server.address(), "::1").exchange(requestFor("/nothing")), notFound);
    }
}

TEST_F(Server, ADelayHoldsUpEveryRequest) {
    ManualClock clock;
    server.financialAccountsServices()->configureDelayedDefaultsAccountResponse();
    RawClient delayed(server.address());
    RawClient other(server.address());

    delayed.send(requestFor("/external/users/current/financialaccounts/defaults", "PUT"));
    ASSERT_TRUE(eventually([&] { return clock.pendingTimers() == 1; }));
    other.send(requestFor("/nothing"));
    clock.advance(4.9s);
    EXPECT_EQ(clock.pendingTimers(), 1);
    EXPECT_FALSE(delayed.hasInput() || other.hasInput());

    clock.advance(0.2s);
    EXPECT_EQ(Answer(delayed.receive()).body, R"({"zenopFinancialAccountId":"5d65d754-4ea0-4c7e-a20f-081dc4f7c054"})");
    EXPECT_EQ(other.receive(), notFound);
}

TEST_F(Server, ADelayEndsWhileTheHostsTasksFillThePool) {
    const BusyPool pool;
    ASSERT_TRUE(eventually([&] { return pool.isFull(); }));

    ManualClock clock;
    server.financialAccountsServices()->configureDelayedDefaultsAccountResponse();
    RawClient delayed(server.address());
    delayed.send(requestFor("/external/users/current/financialaccounts/defaults", "PUT"));
    ASSERT_TRUE(eventually([&] { return clock.pendingTimers() == 1; }));

    // The pool's tasks are still running, so the clock cannot wait for the queues to settle.
    clock.advance(5s, [] {});
    ASSERT_TRUE(eventually([&] { return delayed.hasInput(); }));
    EXPECT_EQ(Answer(delayed.receive()).body, R"({"zenopFinancialAccountId":"5d65d754-4ea0-4c7e-a20f-081dc4f7c054"})");
}

TEST_F(Server, ARequestWhoseRoomCannotBeHadIsRefusedAndTheServerGoesOn) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "The sanitizers' runtime takes more address space than the limit leaves";
#endif
    // In a process of its own, whose address space is limited: each request declares the largest body and sends a
    // little of it, so that the parser sets room aside for the rest until there is none.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            if (!isServing()) std::_Exit(4);
            const AddressSpaceLimit limit(640 * 1024 * 1024);
            std::vector<std::unique_ptr<RawClient>> clients;
            for (int client = 0; client < 40; ++client) {
                clients.push_back(std::make_unique<RawClient>(server.address()));
                clients.back()->send("POST /echo HTTP/1.1\r\nContent-Length: 67108864\r\n\r\n" +
                                     std::string(1024, 'a'));
            }
            const auto refused = [&] {
                return std::ranges::count_if(clients, [](const auto& client) { return client->hasInput(); });
            };
            if (!eventually([&] { return refused() >= 20; })) std::_Exit(1);
            for (const auto& client : clients) {
                if (client->hasInput() &&
                    (client->receive() != "HTTP/1.1 413 Content Too Large\r\nContent-Length: 0\r\nConnection: "
                                          "close\r\n\r\n" ||
                     !client->isClosedByServer())) {
                    std::_Exit(2);
                }
            }
            clients.clear();
            std::_Exit(isServing() ? 0 : 3);
        },
        testing::ExitedWithCode(0), "");
}

TEST_F(Server, DropsAStalledClientWhileTheHostsTasksFillThePool) {
    const BusyPool pool;
    ASSERT_TRUE(eventually([&] { return pool.isFull(); }));

    ManualClock clock;
    RawClient stalled(server.address());
    stalled.send("GET /ec");
    ASSERT_TRUE(eventually([&] { return clock.pendingTimers() == 1; }));
    clock.advance(30s, [] {});
    EXPECT_TRUE(eventually([&] { return stalled.hasEnded(); }));
}

TEST_F(Server, RoutesChangeWhileRequestsRun) {
    server.setHandler("once", Method::get, [this, text = std::string(64, 'a')](const BackendRequest&) {
        server.setService("once", Method::get, nullptr);
        return jsonResponse(text);
    });
    server.configureDefaultResponses();
    const std::jthread host([this](std::stop_token stop) {
        while (!stop.stop_requested()) {
            server.configureDefaultResponses();
        }
    });

    RawClient client(server.address());
    EXPECT_EQ(Answer(client.exchange(requestFor("/once"))).body, std::string(64, 'a'));
    EXPECT_EQ(client.exchange(requestFor("/once")), notFound);
    for (int round = 0; round < 100; ++round) {
        ASSERT_EQ(Answer(client.exchange(requestFor("/external/users/current/financialaccounts"))).status, 200);
        ASSERT_EQ(Answer(client.exchange("PUT /external/users/current HTTP/1.1\r\nContent-Length: 2\r\n\r\n{}")).status,
                  200);
    }
}

TEST_F(Server, KeepsAnsweringFromItsFirstRouteTable) {
    server.setRouter(std::make_shared<EndpointServiceRouter>());
    EXPECT_EQ(server.service("echo", Method::get), nullptr);
    EXPECT_TRUE(isServing());
}

TEST_F(Server, StoppingClosesThePortAndItsConnections) {
    RawClient client(server.address());
    client.exchange(requestFor("/echo"));
    EXPECT_THROW(server.start(), Exception);

    server.stop();
    server.stop();
    EXPECT_TRUE(client.isClosedByServer());
    EXPECT_FALSE(RawClient(server.address()).isConnected());
    EXPECT_THROW(server.start(), Exception);
}

TEST(UnstartedServer, HasPortZeroAndStopsAtOnce) {
    FauxnetServer server;
    EXPECT_EQ(server.address(), "http://localhost:0");
    server.stop();
}

}  // namespace
}  // namespace tests
