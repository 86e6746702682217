#include <Fauxnet/Server/Internal/LoopbackServer.h>

#include <iterator>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http/parser.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/beast/http/vector_body.hpp>
#include <fcntl.h>

#include <Fauxnet/Server/FauxnetServerWebApp.h>

namespace fauxnet {
namespace {

namespace asio = boost::asio;
namespace http = boost::beast::http;

using asio::ip::tcp;
using boost::system::error_code;
using Parser = http::request_parser<http::vector_body<std::uint8_t>>;
using Request = Parser::value_type;

constexpr std::uint32_t maximumHeaderSize = 60 * 1024;
constexpr std::uint64_t maximumBodySize = 64 * 1024 * 1024;
constexpr std::size_t discardedPieceSize = 16 * 1024;
constexpr unsigned http11 = 11;

constexpr int listenAttempts = 32;
constexpr std::chrono::milliseconds pauseAfterFailedAccept(50);

constexpr std::string_view continueAnswer = "HTTP/1.1 100 Continue\r\n\r\n";
constexpr std::string_view malformedAnswer =
    "HTTP/1.1 400 Bad Request\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";

/// A program that the host launches must not keep the port or a connection open.
void closeOnExec(int descriptor) {
    ::fcntl(descriptor, F_SETFD, FD_CLOEXEC);
}

/// Whether the client sent something that is not a request, rather than going away between two.
bool isMalformed(error_code error) {
    return error.category() == make_error_code(http::error::bad_method).category() &&
           error != http::error::end_of_stream;
}

bool expectsContinue(const Request& request) {
    return request.version() >= http11 && boost::beast::iequals(request[http::field::expect], "100-continue");
}

std::string_view asStandard(boost::beast::string_view text) {
    return {text.data(), text.size()};
}

/// Takes the body; the headers stay in `request`.
FauxnetServerWebApp::Environment environmentOf(Request& request) {
    const auto target = request.target();
    FauxnetServerWebApp::Environment environment{
        .requestMethod = std::string(request.method_string()),
        .pathInfo = std::string(target.substr(0, target.find('?'))),
        .body = std::move(request.body()),
    };
    environment.headers.reserve(static_cast<std::size_t>(std::distance(request.begin(), request.end())));
    for (const auto& field : request) {
        environment.headers.emplace_back(asStandard(field.name_string()), asStandard(field.value()));
    }
    return environment;
}

/// One client's connection. It lives as long as a read or a write is pending on it.
class Connection : public std::enable_shared_from_this<Connection> {
public:
    Connection(tcp::socket socket, const FauxnetServerWebApp& application)
        : socket_(std::move(socket)), application_(application) {
        closeOnExec(socket_.native_handle());
        error_code ignored;
        socket_.set_option(tcp::no_delay(true), ignored);
    }

    void readHeader() {
        parser_.emplace();
        parser_->header_limit(maximumHeaderSize);
        parser_->body_limit(maximumBodySize);
        http::async_read_header(socket_, input_, *parser_, Then{shared_from_this(), &Connection::didReadHeader});
    }

private:
    using Step = void (Connection::*)();

    /// Goes on with `step` once a read or a write has succeeded.
    struct Then {
        std::shared_ptr<Connection> connection;
        Step step;

        void operator()(error_code error, std::size_t) const {
            if (!error) {
                std::invoke(step, connection);
            } else if (isMalformed(error)) {
                connection->send(malformedAnswer, &Connection::close);
            }
        }
    };

    void didReadHeader() {
        if (parser_->is_done()) return answer();
        if (expectsContinue(parser_->get())) return send(continueAnswer, &Connection::readBody);
        readBody();
    }

    void readBody() {
        error_code error;
        if (parseReadInput(error)) return answer();
        if (error) return send(malformedAnswer, &Connection::close);
        http::async_read(socket_, input_, *parser_, Then{shared_from_this(), &Connection::answer});
    }

    /// Whether the input read so far ends the request. A body that came with its header is most often in already, and
    /// reading it through the loop would take one more turn of it for nothing.
    bool parseReadInput(error_code& error) {
        parser_->eager(true);
        while (input_.size() > 0 && !parser_->is_done()) {
            const auto used = parser_->put(input_.data(), error);
            input_.consume(used);
            if (error == http::error::need_more) error = {};
            if (error || used == 0) break;
        }
        return !error && parser_->is_done();
    }

    // Written by hand, since a serializer would regroup the headers and fill in an empty status message.
    void answer() {
        Request request = parser_->release();
        const bool staysOpen = request.version() >= http11 && request.keep_alive();
        const bool wantsBody = request.method() != http::verb::head;

        const auto startResponse = [&](std::string_view status, const HeaderViews& headers) {
            output_.assign("HTTP/1.1 ").append(status).append("\r\n");
            for (const auto& [name, value] : headers) {
                output_.append(name).append(": ").append(value).append("\r\n");
            }
            output_.append("\r\n");
        };
        const auto sendBody = [&](ByteView piece) {
            if (wantsBody) output_.append(asText(piece));
        };
        application_.app(environmentOf(request), startResponse, sendBody);
        send(output_, staysOpen ? &Connection::readHeader : &Connection::close);
    }

    void send(std::string_view bytes, Step next) {
        asio::async_write(socket_, asio::buffer(bytes.data(), bytes.size()), Then{shared_from_this(), next});
    }

    // Closing with unread input would reset the connection, and the client could lose its answer.
    void close() {
        error_code ignored;
        socket_.shutdown(tcp::socket::shutdown_send, ignored);
        discardInput();
    }

    void discardInput() {
        socket_.async_read_some(input_.prepare(discardedPieceSize),
                                Then{shared_from_this(), &Connection::discardInput});
    }

    tcp::socket socket_;
    const FauxnetServerWebApp& application_;
    boost::beast::flat_buffer input_;
    std::optional<Parser> parser_;
    std::string output_;
};

error_code listenAt(tcp::acceptor& acceptor, const tcp::endpoint& endpoint) {
    error_code error;
    if (acceptor.open(endpoint.protocol(), error)) return error;
    closeOnExec(acceptor.native_handle());
    if (acceptor.bind(endpoint, error)) return error;
    return acceptor.listen(tcp::acceptor::max_listen_connections, error);
}

bool isMissingInterface(error_code error) {
    return error == boost::system::errc::address_family_not_supported ||
           error == boost::system::errc::address_not_available;
}

}  // namespace

/// The sockets and the thread that serves them. Destroying it stops the thread and closes them all.
class LoopbackServer::EventLoop {
public:
    explicit EventLoop(const FauxnetServerWebApp& application) : application_(application) {}

    ~EventLoop() {
        context_.stop();
        if (thread_.joinable()) thread_.join();
    }

    /// Gives the port.
    Result<std::uint16_t> listen() {
        // The port that is free on one address may be taken on the other.
        error_code error = openAcceptors();
        for (int attempt = 1; error == asio::error::address_in_use && attempt < listenAttempts; ++attempt) {
            error = openAcceptors();
        }
        if (error) return Failure(Error::posix(error.value(), "Listening on the loopback interface"));
        return port();
    }

    void run() {
        for (tcp::acceptor& acceptor : acceptors_) {
            accept(acceptor);
        }
        thread_ = std::thread([this] { context_.run(); });
    }

private:
    std::uint16_t port() const { return acceptors_.empty() ? 0 : acceptors_.front().local_endpoint().port(); }

    // "localhost" means either loopback address, depending on the machine, so both get the same port.
    error_code openAcceptors() {
        acceptors_.clear();
        const asio::ip::address addresses[] = {asio::ip::address_v6::loopback(), asio::ip::address_v4::loopback()};
        for (const auto& address : addresses) {
            tcp::acceptor acceptor(context_);
            const error_code error = listenAt(acceptor, {address, port()});
            if (isMissingInterface(error)) continue;
            if (error) return error;
            acceptors_.push_back(std::move(acceptor));
        }
        return acceptors_.empty() ? make_error_code(boost::system::errc::address_not_available) : error_code();
    }

    void accept(tcp::acceptor& acceptor) {
        acceptor.async_accept([this, &acceptor](error_code error, tcp::socket socket) {
            if (error) return acceptAfterPause(acceptor);
            std::make_shared<Connection>(std::move(socket), application_)->readHeader();
            accept(acceptor);
        });
    }

    // While the process is out of descriptors, trying again at once would spin.
    void acceptAfterPause(tcp::acceptor& acceptor) {
        const auto pause = std::make_shared<asio::steady_timer>(context_, pauseAfterFailedAccept);
        pause->async_wait([this, &acceptor, pause](error_code) { accept(acceptor); });
    }

    const FauxnetServerWebApp& application_;
    asio::io_context context_{1};
    std::vector<tcp::acceptor> acceptors_;
    std::thread thread_;
};

LoopbackServer::LoopbackServer(const FauxnetServerWebApp& application) : application_(application) {}

LoopbackServer::~LoopbackServer() = default;

Result<> LoopbackServer::start() {
    const std::lock_guard lock(mutex_);
    if (loop_ || stopped_)
        return Failure(Error::posix(EALREADY, "Starting a server that was started or stopped before"));

    auto loop = std::make_unique<EventLoop>(application_);
    const auto port = loop->listen();
    if (!port) return Failure(port.error());

    // A handler may ask for the address, so the port is known before the first request is served.
    port_ = *port;
    loop->run();
    loop_ = std::move(loop);
    return {};
}

void LoopbackServer::stop() {
    std::unique_lock lock(mutex_);
    stopped_ = true;
    auto loop = std::move(loop_);
    lock.unlock();
    loop.reset();
}

}  // namespace fauxnet
