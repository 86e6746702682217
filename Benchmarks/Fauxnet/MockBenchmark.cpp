/*
 * Times one HTTP exchange with the mock server against the same request to a server that does no
 * routing. The mock answers once before the timing, and that answer becomes the fixed reply of
 * BareServer. BareServer serves a single connection on one thread, where each finished step starts
 * the next.
 */
#include <string>
#include <thread>
#include <utility>

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/beast/http/string_body.hpp>

#include <Benchmarks/Support/Ratio.h>
#include <Fauxnet/Fauxnet.h>
#include <Platform/Core/Errors/Exception.h>
#include <Tests/Fauxnet/RawClient.h>

namespace benchmarks {
namespace {

namespace asio = boost::asio;
namespace http = boost::beast::http;

using asio::ip::tcp;
using boost::system::error_code;

/// Parses each request of one client and sends ready-made bytes back, until the client leaves.
class BareServer {
public:
    explicit BareServer(std::string answer) : answer_(std::move(answer)) {
        // The accept is queued before the thread starts, because run() returns at once when the
        // context has no work.
        acceptor_.async_accept(socket_, [this](error_code) {
            socket_.set_option(tcp::no_delay(true));
            serve();
        });
        thread_ = std::jthread([this] { context_.run(); });
    }

    std::string address() const { return address_; }

private:
    void serve() {
        // Emptied so that the headers of one request do not add to those of the last. input_ is
        // kept, as it may hold bytes read beyond that request.
        request_ = {};
        http::async_read(socket_, input_, request_, [this](error_code error, std::size_t) {
            if (!error) asio::async_write(socket_, asio::buffer(answer_), [this](error_code, std::size_t) { serve(); });
        });
    }

    const std::string answer_;
    asio::io_context context_{1};
    // Port 0 lets the system pick a free port, which address_ reads back, so the acceptor must be
    // declared before it.
    tcp::acceptor acceptor_{context_, {asio::ip::address_v4::loopback(), 0}};
    const std::string address_ = "http://localhost:" + std::to_string(acceptor_.local_endpoint().port());
    tcp::socket socket_{context_};
    boost::beast::flat_buffer input_;
    http::request<http::string_body> request_;
    // Declared last and so destroyed first: it joins while the context and socket still exist. The
    // join ends once a read fails and no work is left, so the client has to disconnect before the
    // server is destroyed.
    std::jthread thread_;
};

const Ratio mock("mock", 1.3, [] {
    // The PIN change is the route that the table's walk reaches last.
    constexpr std::string_view request =
        "PUT /v1/users/35ca44a0-a7e5-11e6-80f5-76304dec7eb7 HTTP/1.1\r\n"
        "Host: localhost\r\nAccept: application/json\r\nContent-Type: application/json\r\nContent-Length: 2\r\n\r\n{}";

    fauxnet::FauxnetServer server;
    server.configureDefaultResponses();
    server.start();
    tests::RawClient mockClient(server.address());
    const std::string answer = mockClient.exchange(request);
    if (!answer.starts_with("HTTP/1.1 200")) throw platform::Exception("The route did not match", answer);

    const BareServer bare(answer);
    tests::RawClient bareClient(bare.address());
    return compare({[&] { DoNotOptimize(mockClient.exchange(request)); }},
                   {[&] { DoNotOptimize(bareClient.exchange(request)); }});
});

}  // namespace
}  // namespace benchmarks
