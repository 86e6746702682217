#pragma once

// A backend on the loopback interface that does what a script says:
//
//     const Exchange order = backend.expect("GET /orders/1", Answer::json(R"({"amount": 5})"));
//     backend.expect("POST /payments", Answer::error(400, "qvapp_refused"));
//     const Exchange poll = backend.hold("GET /monitor");
//     ...
//     EXPECT_EQ(order.request().headers["Accept"], "application/json");
//     poll.answer(Answer::json("{}"));

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <Platform/Core/Values/Value.h>
#include <Platform/Http/Messages.h>

namespace simulators {

class Server;
struct TlsIdentity;

/// A request as it came over the wire.
struct ReceivedRequest {
    std::string method;
    /// Path and query, still percent-encoded.
    std::string target;
    platform::HttpHeaders headers;
    std::string body;
    /// Counts the backend's connections from 1.
    std::size_t connection = 0;

    /// Still percent-encoded, as is the query, which is empty when there is none.
    std::string path() const;
    std::string query() const;

    /// The decoded value of the first query item of that name.
    std::optional<std::string> queryValue(std::string_view name) const;

    /// Null when the body is not JSON.
    platform::Value json() const;

    /// "GET /orders?limit=3"
    std::string line() const { return method + " " + target; }
};

/// What the backend does with a request.
struct Answer {
    enum class Ending { keepAlive, close, reset };

    static Answer json(std::string_view text, int statusCode = 200);
    static Answer data(std::string_view body, std::string contentType = "application/octet-stream");
    static Answer data(platform::ByteView body, std::string contentType = "application/octet-stream");

    /// No body.
    static Answer status(int statusCode);

    /// The backend's error body with that message key.
    static Answer error(int statusCode, std::string_view messageKey);

    /// Closes the connection without a word, politely or with a reset. A client sends a GET again after either.
    static Answer drop();
    static Answer reset();

    Answer withHeader(std::string name, std::string value) const;

    /// Leaves this long after it is given, on the platform's clock.
    Answer after(platform::Seconds delay) const;

    /// Closes the connection in the middle of the body.
    Answer cut() const;

    /// What is written to the socket.
    std::string wireText() const;

    int statusCode = 200;
    platform::HttpHeaders headers;
    std::string body;
    platform::Seconds delay{};

    /// How many bytes of the answer, counted from its status line, are written; all when absent.
    std::optional<std::size_t> byteLimit;
    Ending ending = Ending::keepAlive;
};

/// One request, which may be still to come, and its answer. A cheap handle for any thread.
class Exchange {
public:
    /// Waits for the request, running the main queue meanwhile. Throws when it does not come.
    const ReceivedRequest& request() const;
    bool hasArrived() const;

    /// Answers now, or as soon as the request arrives. Only the first answer counts.
    void answer(Answer answer) const;

    /// Whether the client hung up before it had the answer.
    bool wasAbandoned() const;

    struct State;
    explicit Exchange(std::shared_ptr<State> state) : state_(std::move(state)) {}

private:
    std::shared_ptr<State> state_;
};

/// An HTTP server with a thread of its own and a port of the system's choice. Any thread.
///
/// A route is a method and a path, as in "GET /orders". With a "?" the query must match too, and a final "*" stands for
/// any rest. A request takes the oldest expectation that matches, or else the newest standing route. One that finds
/// neither is noted as unexpected and answered with 501.
class ScriptedBackend {
public:
    /// Runs on the backend's thread. It may keep the exchange and answer later.
    using Handler = std::function<void(const Exchange&)>;

    ScriptedBackend();

    /// Speaks TLS.
    explicit ScriptedBackend(const TlsIdentity& identity);
    ~ScriptedBackend();

    /// "http://127.0.0.1:PORT", or the same with "https".
    const platform::Url& url() const { return url_; }

    /// Expects one request and answers it.
    Exchange expect(std::string_view route, Answer answer);

    /// Expects one request and holds it until the exchange is answered.
    Exchange hold(std::string_view route);

    /// A standing route, for any number of requests.
    void always(std::string_view route, Answer answer);
    void serve(std::string_view route, Handler handler);

    /// Every request so far, in the order of arrival; only those of `route` when one is given.
    std::vector<ReceivedRequest> requests(std::string_view route = {}) const;

    /// Stops collecting `requests`, for a backend that runs for long.
    void stopRecording();

    /// How many clients are waiting for an answer that is held or delayed.
    std::size_t heldCount() const;

    /// One line for each unexpected request and each expectation that no request met.
    std::vector<std::string> problems() const;

private:
    class Script;
    explicit ScriptedBackend(const TlsIdentity* identity);

    std::shared_ptr<Script> script_;
    std::unique_ptr<Server> server_;
    platform::Url url_;
};

}  // namespace simulators
