#include <Simulators/Backend/Internal/Server.h>

#include <algorithm>
#include <atomic>
#include <future>
#include <utility>

#include <boost/asio/dispatch.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http/parser.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/beast/http/string_body.hpp>
#include <poll.h>

#include <Platform/Core/Utilities/Weak.h>
#include <Simulators/Backend/Certificate.h>

namespace simulators {
namespace {

namespace asio = boost::asio;
namespace http = boost::beast::http;
using asio::ip::tcp;
using ErrorCode = boost::system::error_code;

constexpr std::uint64_t maximumBodySize = 256 * 1024 * 1024;

asio::ssl::context tlsContextFor(const TlsIdentity& identity) {
    asio::ssl::context context(asio::ssl::context::tls_server);
    context.use_certificate(asio::buffer(identity.chain.front()), asio::ssl::context::asn1);
    context.use_private_key(asio::buffer(identity.privateKey), asio::ssl::context::asn1);
    for (const platform::Bytes& der : std::span(identity.chain).subspan(1)) {
        const unsigned char* cursor = der.data();
        SSL_CTX_add_extra_chain_cert(context.native_handle(), d2i_X509(nullptr, &cursor, std::ssize(der)));
    }
    if (identity.asksForClientCertificate) context.set_verify_mode(asio::ssl::verify_peer);
    return context;
}

}  // namespace

/// Apart from `post`, everything here and in `Connection` happens on the server's thread.
class Server::Loop {
public:
    Loop(const TlsIdentity* identity, Handler handler) : handler(std::move(handler)) {
        if (identity) tls = tlsContextFor(*identity);
    }

    /// Runs `task` on the server's thread: at once when already there.
    void post(std::function<void()> task) { asio::dispatch(context, std::move(task)); }

    void acceptNext(const std::weak_ptr<Loop>& self);

    const Handler handler;
    std::optional<asio::ssl::context> tls;
    asio::io_context context{1};
    tcp::acceptor acceptor{context, tcp::endpoint(asio::ip::address_v4::loopback(), 0)};
    const std::uint16_t port = acceptor.local_endpoint().port();
    platform::WeakList<Connection> connections;
    std::size_t connectionCount = 0;
};

/// It lives as long as an operation on its socket is pending.
class Server::Connection : public std::enable_shared_from_this<Connection> {
public:
    Connection(Loop& loop, std::weak_ptr<Loop> weakLoop, tcp::socket socket)
        : loop_(loop), weakLoop_(std::move(weakLoop)), number_(++loop.connectionCount), socket_(std::move(socket)) {}

    void start() {
        ErrorCode ignored;
        socket_.set_option(tcp::no_delay(true), ignored);
        if (!loop_.tls) return readRequest();
        tls_.emplace(socket_, *loop_.tls);
        tls_->async_handshake(asio::ssl::stream_base::server, then(&Connection::readRequest));
    }

    /// A waiting client sends nothing, so anything to read is its farewell.
    bool isWaiting() {
        pollfd descriptor{socket_.native_handle(), POLLIN, 0};
        if (isWaiting_ && ::poll(&descriptor, 1, 0) > 0) noteAbandoned();
        return isWaiting_;
    }

private:
    /// A completion handler that goes on with `step`, or on a failure lets the connection end.
    struct Continuation {
        std::shared_ptr<Connection> self;
        void (Connection::*step)();

        void operator()(ErrorCode error, std::size_t = 0) const {
            if (!error) (self.get()->*step)();
        }
    };

    Continuation then(void (Connection::*step)()) { return {shared_from_this(), step}; }

    void withStream(const auto& operation) {
        if (tls_) return operation(*tls_);
        operation(socket_);
    }

    void readRequest() {
        parser_.emplace().body_limit(maximumBodySize);
        withStream([this](auto& stream) { http::async_read(stream, buffer_, *parser_, then(&Connection::handOver)); });
    }

    void handOver() {
        auto message = parser_->release();
        ReceivedRequest request{std::string(message.method_string()),
                                std::string(message.target()),
                                {},
                                std::move(message.body()),
                                number_};
        for (const auto& field : message) {
            request.headers.add(std::string(field.name_string()), std::string(field.value()));
        }
        isWaiting_ = true;
        wasAbandoned_ = std::make_shared<std::atomic<bool>>(false);
        loop_.handler(std::move(request), reply());
        if (isWaiting_) watchClient();
    }

    Reply reply() {
        const auto send = [weakLoop = weakLoop_, weak = weak_from_this()](const Answer& answer) {
            const auto loop = weakLoop.lock();
            if (!loop) return;
            loop->post([weak, answer] {
                if (const auto self = weak.lock()) self->write(answer);
            });
        };
        return {send, [flag = wasAbandoned_] { return flag->load(); }};
    }

    void watchClient() {
        if (isWaiting()) socket_.async_wait(tcp::socket::wait_read, then(&Connection::watchClient));
    }

    void noteAbandoned() {
        isWaiting_ = false;
        *wasAbandoned_ = true;
    }

    void write(const Answer& answer) {
        if (!std::exchange(isWaiting_, false)) return;
        ErrorCode ignored;
        socket_.cancel(ignored);

        output_ = answer.wireText();
        ending_ = answer.ending;
        if (output_.empty()) return didWrite();
        withStream(
            [this](auto& stream) { asio::async_write(stream, asio::buffer(output_), then(&Connection::didWrite)); });
    }

    void didWrite() {
        if (ending_ == Answer::Ending::keepAlive) return readRequest();
        ErrorCode ignored;
        if (ending_ == Answer::Ending::reset) socket_.set_option(tcp::socket::linger(true, 0), ignored);
        socket_.close(ignored);
    }

    Loop& loop_;
    const std::weak_ptr<Loop> weakLoop_;
    const std::size_t number_;
    tcp::socket socket_;
    std::optional<asio::ssl::stream<tcp::socket&>> tls_;

    boost::beast::flat_buffer buffer_;
    std::optional<http::request_parser<http::string_body>> parser_;
    bool isWaiting_ = false;
    std::shared_ptr<std::atomic<bool>> wasAbandoned_;
    std::string output_;
    Answer::Ending ending_ = Answer::Ending::keepAlive;
};

void Server::Loop::acceptNext(const std::weak_ptr<Loop>& self) {
    acceptor.async_accept([this, self](ErrorCode error, tcp::socket socket) {
        if (!error) {
            const auto connection = std::make_shared<Connection>(*this, self, std::move(socket));
            connections.add(connection);
            connection->start();
        }
        acceptNext(self);
    });
}

Server::Server(const TlsIdentity* identity, Handler handler)
    : loop_(std::make_shared<Loop>(identity, std::move(handler))) {
    loop_->acceptNext(loop_);
    thread_ = std::thread([this] { loop_->context.run(); });
}

Server::~Server() {
    loop_->context.stop();
    thread_.join();
}

std::uint16_t Server::port() const {
    return loop_->port;
}

std::size_t Server::waitingCount() const {
    const auto count = std::make_shared<std::promise<std::size_t>>();
    std::future<std::size_t> result = count->get_future();
    loop_->post([this, count] {
        count->set_value(std::ranges::count_if(loop_->connections.snapshot(), &Connection::isWaiting));
    });
    return result.get();
}

}  // namespace simulators
