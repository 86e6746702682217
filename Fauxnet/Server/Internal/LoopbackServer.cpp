#include <Fauxnet/Server/Internal/LoopbackServer.h>

#include <iterator>
#include <list>
#include <new>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/read_size.hpp>
#include <boost/beast/http/parser.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/beast/http/vector_body.hpp>
#include <fcntl.h>

#include <Fauxnet/Server/FauxnetServerWebApp.h>
#include <Platform/Core/Queues/Clock.h>
#include <Platform/Core/Queues/Timer.h>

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
constexpr std::size_t largestReadSize = 64 * 1024;

/// What the requests that are still coming in may hold together. One of them alone may always grow to its limits.
constexpr std::size_t heldRequestBudget = maximumBodySize;

/// How long a client may send nothing once it has begun a request. A client between requests may wait for ever.
constexpr Seconds stalledRequestTimeout(30);
constexpr unsigned http11 = 11;

constexpr int listenAttempts = 32;
constexpr std::chrono::milliseconds pauseAfterFailedAccept(50);

constexpr std::string_view continueAnswer = "HTTP/1.1 100 Continue\r\n\r\n";
constexpr std::string_view malformedAnswer =
    "HTTP/1.1 400 Bad Request\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
constexpr std::string_view tooLargeAnswer =
    "HTTP/1.1 413 Content Too Large\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";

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

class Connection;

/// The connections of one server, with the quietest first. It drops a client that stalls inside a request, and the
/// quietest ones when the requests coming in hold too much or the descriptors run out, so that the others are still
/// answered. Its timer runs only while some request is coming in. The server's thread only, but for `stop`.
class Connections {
public:
    Connections() = default;
    Connections(const Connections&) = delete;
    Connections& operator=(const Connections&) = delete;

    void start(asio::io_context& context) { wakeUp_->context = &context; }

    /// Once the loop has stopped, before it goes: the timer no longer posts to it.
    void stop();

    std::list<Connection*>::iterator add(Connection& connection);
    void remove(Connection& connection);

    /// The connection waits for a request, holding nothing.
    void waitsForRequest(Connection& connection);

    /// The connection waits for more of a request that holds `bytes`.
    void waitsInsideRequest(Connection& connection, std::size_t bytes);

    /// The connection has its request and answers it.
    void answers(Connection& connection);

    /// Drops the quietest connection that is not answering. Whether there was one.
    bool dropQuietest();

private:
    struct WakeUp {
        std::mutex mutex;
        asio::io_context* context = nullptr;
    };

    void leaveRequest(Connection& connection);
    void drop(Connection& connection);
    void wakeUpAfter(Seconds delay);
    void dropStalled();

    std::list<Connection*> quietestFirst_;
    std::size_t insideRequest_ = 0;
    std::size_t held_ = 0;
    const std::shared_ptr<WakeUp> wakeUp_ = std::make_shared<WakeUp>();
    /// Not the shared pool, whose threads may all wait for this server's answers.
    const Queue timerQueue_ = Queue::serial("fauxnet.stalledRequests");
    platform::Timer timer_;
};

/// One client's connection. It lives as long as a read or a write is pending on it.
class Connection : public std::enable_shared_from_this<Connection> {
public:
    enum class State { waiting, insideRequest, answering, dropped };

    Connection(tcp::socket socket, const FauxnetServerWebApp& application, Connections& connections)
        : socket_(std::move(socket)), application_(application), connections_(connections) {
        closeOnExec(socket_.native_handle());
        error_code ignored;
        socket_.set_option(tcp::no_delay(true), ignored);
        place = connections_.add(*this);
    }
    ~Connection() { connections_.remove(*this); }

    void readRequest() {
        parser_.emplace();
        parser_->header_limit(maximumHeaderSize);
        parser_->body_limit(maximumBodySize);
        readHeader();
    }

    /// Closes at once; the pending read or write ends, and with it the connection.
    void drop() {
        state = State::dropped;
        error_code ignored;
        socket_.close(ignored);
    }

    /// Whether bytes that the loop has not read yet are waiting.
    bool hasUnreadInput() {
        error_code error;
        return socket_.available(error) > 0 && !error;
    }

    // Kept by `Connections`.
    State state = State::waiting;
    /// When the last input of the request that is coming in was read.
    Seconds quietSince{};
    /// What the request that is coming in holds.
    std::size_t held = 0;
    std::list<Connection*>::iterator place;

private:
    using Step = void (Connection::*)();

    /// Goes on with `step` once a write has succeeded.
    struct Then {
        std::shared_ptr<Connection> connection;
        Step step;

        void operator()(error_code error, std::size_t) const {
            if (!error) {
                std::invoke(step, connection);
            } else if (isMalformed(error)) {
                connection->refuse();
            }
        }
    };

    /// Goes on with `step` once more input has come in.
    struct ThenParse {
        std::shared_ptr<Connection> connection;
        Step step;

        void operator()(error_code error, std::size_t size) const {
            if (!error) {
                connection->input_.commit(size);
                return std::invoke(step, connection);
            }
            if (error != asio::error::eof || connection->state == State::dropped) return;
            // As at the end of any read: an end in the middle of a request is a malformed one.
            if (!connection->parser_->got_some()) return;
            connection->parser_->put_eof(error);
            if (!error && connection->parser_->is_done()) return connection->answer();
            if (error && isMalformed(error)) connection->refuse();
        }
    };

    void readHeader() {
        error_code error;
        parseHeader(error);
        if (error) return refuse();
        if (!parser_->is_header_done()) return readMore(&Connection::readHeader);
        didReadHeader();
    }

    void didReadHeader() {
        // Without "chunked" last, the body's end cannot be told, and what follows it would pass for a request.
        const Request& request = parser_->get();
        if (request.count(http::field::transfer_encoding) > 0 && !parser_->chunked()) return refuse();
        if (parser_->is_done()) return answer();
        if (expectsContinue(request)) return send(continueAnswer, &Connection::readBody);
        readBody();
    }

    void readBody() {
        error_code error;
        bool isComplete = false;
        try {
            isComplete = parseReadInput(error);
        } catch (const std::bad_alloc&) {
            // The parser sets room aside for a declared length at the body's first byte. Where the process cannot
            // give it, this request goes, not the server.
            return refuse(tooLargeAnswer);
        }
        if (isComplete) return answer();
        if (error) return refuse();
        readMore(&Connection::readBody);
    }

    void parseHeader(error_code& error) {
        parser_->eager(false);
        while (input_.size() > 0 && !parser_->is_header_done()) {
            const auto used = parser_->put(input_.data(), error);
            input_.consume(used);
            if (error == http::error::need_more) error = {};
            if (error || used == 0) break;
        }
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

    void readMore(Step next) {
        if (input_.size() > 0 || parser_->got_some()) {
            // What has come in, not the room set aside for a declared length: that stays untouched until the body
            // arrives, and counting it would let one header crowd out every other request.
            connections_.waitsInsideRequest(*this, input_.capacity() + parser_->get().body().size());
        } else {
            connections_.waitsForRequest(*this);
        }
        const auto size = boost::beast::read_size(input_, largestReadSize);
        socket_.async_read_some(input_.prepare(size), ThenParse{shared_from_this(), next});
    }

    void refuse(std::string_view answer = malformedAnswer) { send(answer, &Connection::close); }

    // Written by hand, since a serializer would regroup the headers and fill in an empty status message.
    void answer() {
        connections_.answers(*this);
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
        send(output_, staysOpen ? &Connection::readRequest : &Connection::close);
    }

    void send(std::string_view bytes, Step next) {
        if (state != State::dropped) connections_.answers(*this);
        asio::async_write(socket_, asio::buffer(bytes.data(), bytes.size()), Then{shared_from_this(), next});
    }

    // Closing with unread input would reset the connection, and the client could lose its answer.
    void close() {
        error_code ignored;
        socket_.shutdown(tcp::socket::shutdown_send, ignored);
        discardInput();
    }

    void discardInput() {
        connections_.waitsForRequest(*this);
        socket_.async_read_some(input_.prepare(discardedPieceSize),
                                Then{shared_from_this(), &Connection::discardInput});
    }

    tcp::socket socket_;
    const FauxnetServerWebApp& application_;
    Connections& connections_;
    boost::beast::flat_buffer input_;
    std::optional<Parser> parser_;
    std::string output_;
};

void Connections::stop() {
    {
        const std::lock_guard lock(wakeUp_->mutex);
        wakeUp_->context = nullptr;
    }
    timer_.cancel();
}

std::list<Connection*>::iterator Connections::add(Connection& connection) {
    return quietestFirst_.insert(quietestFirst_.end(), &connection);
}

void Connections::remove(Connection& connection) {
    leaveRequest(connection);
    quietestFirst_.erase(connection.place);
}

void Connections::waitsForRequest(Connection& connection) {
    if (connection.state == Connection::State::dropped) return;
    leaveRequest(connection);
    connection.state = Connection::State::waiting;
    quietestFirst_.splice(quietestFirst_.end(), quietestFirst_, connection.place);
}

void Connections::waitsInsideRequest(Connection& connection, std::size_t bytes) {
    if (connection.state == Connection::State::dropped) return;
    if (connection.state != Connection::State::insideRequest) {
        connection.state = Connection::State::insideRequest;
        if (insideRequest_++ == 0) wakeUpAfter(stalledRequestTimeout);
    }
    connection.quietSince = Clock::uptime();
    quietestFirst_.splice(quietestFirst_.end(), quietestFirst_, connection.place);
    held_ += bytes - connection.held;
    connection.held = bytes;

    // The connection that just sent something is the last to go.
    for (auto each = quietestFirst_.begin(); held_ > heldRequestBudget && *each != &connection;) {
        Connection& quiet = **each++;
        if (quiet.state == Connection::State::insideRequest) drop(quiet);
    }
}

void Connections::answers(Connection& connection) {
    leaveRequest(connection);
    connection.state = Connection::State::answering;
}

bool Connections::dropQuietest() {
    for (Connection* each : quietestFirst_) {
        if (each->state == Connection::State::waiting || each->state == Connection::State::insideRequest) {
            drop(*each);
            return true;
        }
    }
    return false;
}

void Connections::leaveRequest(Connection& connection) {
    held_ -= connection.held;
    connection.held = 0;
    if (connection.state != Connection::State::insideRequest) return;
    // An idle server keeps no timer.
    if (--insideRequest_ == 0) timer_.cancel();
}

void Connections::drop(Connection& connection) {
    leaveRequest(connection);
    connection.drop();
}

void Connections::wakeUpAfter(Seconds delay) {
    timer_ = platform::Timer::once(timerQueue_, delay, [this, wakeUp = std::weak_ptr(wakeUp_)] {
        const auto alive = wakeUp.lock();
        if (!alive) return;
        const std::lock_guard lock(alive->mutex);
        if (alive->context) asio::post(*alive->context, [this] { dropStalled(); });
    });
}

void Connections::dropStalled() {
    if (insideRequest_ == 0) return;
    const Seconds now = Clock::uptime();
    std::optional<Seconds> nextDue;
    std::vector<Connection*> stalled;
    for (Connection* each : quietestFirst_) {
        if (each->state != Connection::State::insideRequest) continue;
        if (now - each->quietSince >= stalledRequestTimeout) {
            // Input that came while the loop was busy answering is news that it has not read yet.
            if (!each->hasUnreadInput()) {
                stalled.push_back(each);
                continue;
            }
            each->quietSince = now;
        }
        const Seconds due = each->quietSince + stalledRequestTimeout;
        if (!nextDue || due < *nextDue) nextDue = due;
    }
    for (Connection* each : stalled) {
        leaveRequest(*each);
    }
    if (nextDue && insideRequest_ > 0) wakeUpAfter(*nextDue - now);
    for (Connection* each : stalled) {
        each->drop();
    }
}

error_code listenAt(tcp::acceptor& acceptor, const tcp::endpoint& endpoint) {
    error_code error;
    if (acceptor.open(endpoint.protocol(), error)) return error;
    closeOnExec(acceptor.native_handle());
    if (acceptor.bind(endpoint, error)) return error;
    return acceptor.listen(tcp::acceptor::max_listen_connections, error);
}

bool isOutOfDescriptors(error_code error) {
    return error == boost::system::errc::too_many_files_open ||
           error == boost::system::errc::too_many_files_open_in_system;
}

bool isMissingInterface(error_code error) {
    return error == boost::system::errc::address_family_not_supported ||
           error == boost::system::errc::address_not_available;
}

}  // namespace

/// The sockets and the thread that serves them. Destroying it stops the thread and closes them all.
class LoopbackServer::EventLoop {
public:
    explicit EventLoop(const FauxnetServerWebApp& application) : application_(application) {
        connections_.start(context_);
    }

    ~EventLoop() {
        context_.stop();
        if (thread_.joinable()) thread_.join();
        connections_.stop();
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
            if (error) {
                // Room for a new client, at the cost of the one that has been quiet for longest.
                if (isOutOfDescriptors(error) && connections_.dropQuietest()) return accept(acceptor);
                return acceptAfterPause(acceptor);
            }
            std::make_shared<Connection>(std::move(socket), application_, connections_)->readRequest();
            accept(acceptor);
        });
    }

    // While the process is out of descriptors, trying again at once would spin.
    void acceptAfterPause(tcp::acceptor& acceptor) {
        const auto pause = std::make_shared<asio::steady_timer>(context_, pauseAfterFailedAccept);
        pause->async_wait([this, &acceptor, pause](error_code) { accept(acceptor); });
    }

    const FauxnetServerWebApp& application_;
    // The connections that the context still holds go with it, and leave this list as they do.
    Connections connections_;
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
