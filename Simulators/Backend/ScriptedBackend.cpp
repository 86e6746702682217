/*
 * Finds a place in the script for each incoming request and sends the answer back through the
 * server. The server calls Script::receive, which picks an Exchange::State, stores the request in
 * it and then runs the standing route's handler, if there is one. Callers hold the same state
 * through an Exchange, so request and answer may meet in either order and on different threads.
 * One mutex guards the script's lists, and each exchange has another for its own request and
 * answer.
 */
#include <Simulators/Backend/ScriptedBackend.h>

#include <algorithm>
#include <mutex>
#include <ranges>

#include <fmt/core.h>

#include <Platform/Core/Errors/Exception.h>
#include <Platform/Core/Json/Json.h>
#include <Platform/Core/Queues/MainLoop.h>
#include <Platform/Core/Queues/Queue.h>
#include <Simulators/Backend/Internal/Server.h>

namespace simulators {

using namespace platform;
using namespace std::chrono_literals;

namespace {

constexpr int notImplementedStatus = 501;

// A plain "GET /orders" matches "GET /orders?limit=3" because the line is cut at its "?". A route
// with a query is compared as text, so the order of its items counts. A final "*" is a prefix test
// on the whole line: "GET /orders*" takes "GET /orders/1" and "GET /orders?limit=3" alike.
bool matches(std::string_view route, const ReceivedRequest& request) {
    const std::string line = request.line();
    if (route.ends_with('*')) return line.starts_with(route.substr(0, route.size() - 1));
    return route == (route.contains('?') ? line : line.substr(0, line.find('?')));
}

}  // namespace

std::string ReceivedRequest::path() const {
    return target.substr(0, target.find('?'));
}

std::string ReceivedRequest::query() const {
    return target.contains('?') ? target.substr(target.find('?') + 1) : "";
}

// Absent when the target does not parse or has no such item.
std::optional<std::string> ReceivedRequest::queryValue(std::string_view name) const {
    const auto url = Url::parse(target);
    const auto items = url ? url->queryItems() : std::vector<QueryItem>();
    const auto item = std::ranges::find(items, name, &QueryItem::name);
    return item != items.end() ? item->value : std::nullopt;
}

Value ReceivedRequest::json() const {
    return parseJson(body).value_or(Value());
}

Answer Answer::json(std::string_view text, int statusCode) {
    Answer answer = data(text, "application/json");
    answer.statusCode = statusCode;
    return answer;
}

Answer Answer::data(std::string_view body, std::string contentType) {
    return {.headers = {{"Content-Type", std::move(contentType)}}, .body = std::string(body)};
}

Answer Answer::data(ByteView body, std::string contentType) {
    return data(asText(body), std::move(contentType));
}

Answer Answer::status(int statusCode) {
    return {.statusCode = statusCode};
}

// Goes through json, so the answer carries the JSON content type as well as the status.
Answer Answer::error(int statusCode, std::string_view messageKey) {
    return json(writeJson(Dictionary{{"messageKey", messageKey}}), statusCode);
}

Answer Answer::drop() {
    return {.byteLimit = 0, .ending = Ending::close};
}

Answer Answer::reset() {
    return {.byteLimit = 0, .ending = Ending::reset};
}

Answer Answer::withHeader(std::string name, std::string value) const {
    Answer answer = *this;
    answer.headers.add(std::move(name), std::move(value));
    return answer;
}

Answer Answer::after(Seconds time) const {
    Answer answer = *this;
    answer.delay = time;
    return answer;
}

// Withholds half of the body, rounded up: of 5 bytes the client gets 2, of 1 byte none. The limit
// is a fixed count that includes the headers, so add headers first; one added later would eat into
// the body that is still sent.
Answer Answer::cut() const {
    Answer answer = *this;
    answer.byteLimit = wireText().size() - (body.size() + 1) / 2;
    answer.ending = Ending::close;
    return answer;
}

std::string Answer::wireText() const {
    std::string text = fmt::format("HTTP/1.1 {} Scripted\r\n", statusCode);
    for (const auto& [name, value] : headers) {
        text += fmt::format("{}: {}\r\n", name, value);
    }
    // The length is that of the full body even when the text is cut below, which is how the client
    // can tell that something is missing.
    text += fmt::format("Content-Length: {}\r\n\r\n{}", body.size(), body);
    if (byteLimit && *byteLimit < text.size()) text.resize(*byteLimit);
    return text;
}

/// The answer leaves when both it and the request are there, in whichever order they come.
struct Exchange::State {
    // Runs once for each exchange, because assign takes an expectation off the list as it hands it
    // out.
    void arrive(ReceivedRequest received, Server::Reply wayBack) {
        const std::lock_guard lock(mutex);
        request = std::move(received);
        reply = std::move(wayBack);
        if (answer) send();
    }

    void give(Answer given) {
        const std::lock_guard lock(mutex);
        // An exchange from `expect` has its answer from the start, so a later one is ignored. Only
        // those from `hold` and `serve` are still open.
        if (answer) return;
        answer = std::move(given);
        if (request) send();
    }

    // Call with the mutex held and both sides present. The delay runs from the moment they meet:
    // an expected answer with a delay of 2 s leaves 2 s after the request arrives, however long
    // ago it was scripted.
    void send() const {
        if (answer->delay <= Seconds()) return reply.send(*answer);
        // The task gets its own copies of the callback and the answer, so it does not need this
        // state to live on.
        Queue::global().postAfter(answer->delay, std::bind_front(reply.send, *answer));
    }

    std::string route;
    std::mutex mutex;
    std::optional<ReceivedRequest> request;
    std::optional<Answer> answer;
    Server::Reply reply;
};

// The reference points into the shared state, so keep an Exchange for as long as the request is
// used.
const ReceivedRequest& Exchange::request() const {
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    while (!hasArrived()) {
        if (std::chrono::steady_clock::now() > deadline)
            throw Exception("Timed out", "no request for " + state_->route);
        // Code under test may need the main queue to get its request out, so blocking here without
        // running the queue could wait for a request that never comes.
        if (!MainLoop::runPending()) MainLoop::waitForTask(200us);
    }
    return *state_->request;
}

bool Exchange::hasArrived() const {
    const std::lock_guard lock(state_->mutex);
    return state_->request.has_value();
}

void Exchange::answer(Answer answer) const {
    state_->give(std::move(answer));
}

bool Exchange::wasAbandoned() const {
    const std::lock_guard lock(state_->mutex);
    // Until the request arrives `reply` holds empty functions, and calling one would throw.
    return state_->request && state_->reply.wasAbandoned();
}

class ScriptedBackend::Script {
public:
    using Expectation = std::shared_ptr<Exchange::State>;

    // The request is stored before the handler runs, so the handler finds it at once and its
    // answer can leave immediately. The script's lock is released by then, which lets a handler
    // add expectations or routes.
    void receive(ReceivedRequest request, Server::Reply reply) {
        const auto [exchange, handler] = assign(request);
        exchange->arrive(std::move(request), std::move(reply));
        if (handler) (*handler)(Exchange(exchange));
    }

    Expectation expect(std::string_view route, std::optional<Answer> answer) {
        const auto expectation = std::make_shared<Exchange::State>();
        // Route and answer are filled in before the expectation joins the list, where the server's
        // thread can find it.
        expectation->route = route;
        expectation->answer = std::move(answer);
        const std::lock_guard lock(mutex_);
        return expectations_.emplace_back(expectation);
    }

    void serve(std::string_view route, Handler handler) {
        const std::lock_guard lock(mutex_);
        // Shared ownership lets receive call the handler without the lock, even if the list grows
        // meanwhile.
        standingRoutes_.emplace_back(route, std::make_shared<const Handler>(std::move(handler)));
    }

    std::vector<ReceivedRequest> requests() const {
        const std::lock_guard lock(mutex_);
        return requests_;
    }

    // Keeps what was collected so far. Unexpected requests are still noted for `problems`.
    void stopRecording() {
        const std::lock_guard lock(mutex_);
        isRecording_ = false;
    }

    std::vector<std::string> problems() const {
        const std::lock_guard lock(mutex_);
        std::vector<std::string> lines = unexpected_;
        for (const Expectation& expectation : expectations_) {
            lines.push_back("Missing request: " + expectation->route);
        }
        return lines;
    }

private:
    /// Finds the request's place in the script.
    std::pair<Expectation, std::shared_ptr<const Handler>> assign(const ReceivedRequest& request) {
        const std::lock_guard lock(mutex_);
        if (isRecording_) requests_.push_back(request);

        // The search runs from the oldest, so two expectations for one route serve the first and
        // the second request in turn, and a third goes on to the standing routes.
        const auto expected = std::ranges::find_if(
            expectations_, [&](const Expectation& expectation) { return matches(expectation->route, request); });
        if (expected != expectations_.end()) {
            Expectation expectation = std::move(*expected);
            expectations_.erase(expected);
            return {std::move(expectation), nullptr};
        }

        const auto exchange = std::make_shared<Exchange::State>();
        // Newest first, so a later route overrides an earlier one that matches the same request.
        for (const auto& [route, handler] : standingRoutes_ | std::views::reverse) {
            if (matches(route, request)) return {exchange, handler};
        }
        unexpected_.push_back("Unexpected request: " + request.line());
        // Set before receive calls arrive, which then sends it straight away.
        exchange->answer = Answer::status(notImplementedStatus);
        return {exchange, nullptr};
    }

    mutable std::mutex mutex_;
    std::vector<Expectation> expectations_;
    std::vector<std::pair<std::string, std::shared_ptr<const Handler>>> standingRoutes_;
    std::vector<ReceivedRequest> requests_;
    std::vector<std::string> unexpected_;
    bool isRecording_ = true;
};

ScriptedBackend::ScriptedBackend() : ScriptedBackend(nullptr) {}

ScriptedBackend::ScriptedBackend(const TlsIdentity& identity) : ScriptedBackend(&identity) {}

// The members are built in the order of their declaration: the server needs the script, and the
// URL needs the server's port. The bound handler shares ownership of the script, so requests have
// somewhere to go for as long as the server keeps the handler.
ScriptedBackend::ScriptedBackend(const TlsIdentity* identity)
    : script_(std::make_shared<Script>()),
      server_(std::make_unique<Server>(identity, std::bind_front(&Script::receive, script_))),
      url_(Url::parse(fmt::format("{}://127.0.0.1:{}", identity ? "https" : "http", server_->port())).value()) {}

// Defined here because Script and Server are incomplete types in the header.
ScriptedBackend::~ScriptedBackend() = default;

Exchange ScriptedBackend::expect(std::string_view route, Answer answer) {
    return Exchange(script_->expect(route, std::move(answer)));
}

Exchange ScriptedBackend::hold(std::string_view route) {
    return Exchange(script_->expect(route, std::nullopt));
}

void ScriptedBackend::always(std::string_view route, Answer answer) {
    serve(route, [answer = std::move(answer)](const Exchange& exchange) { exchange.answer(answer); });
}

void ScriptedBackend::serve(std::string_view route, Handler handler) {
    script_->serve(route, std::move(handler));
}

// Filters a copy, so the recorded list stays whole.
std::vector<ReceivedRequest> ScriptedBackend::requests(std::string_view route) const {
    std::vector<ReceivedRequest> requests = script_->requests();
    if (!route.empty())
        std::erase_if(requests, [&](const ReceivedRequest& request) { return !matches(route, request); });
    return requests;
}

void ScriptedBackend::stopRecording() {
    script_->stopRecording();
}

std::size_t ScriptedBackend::heldCount() const {
    return server_->waitingCount();
}

std::vector<std::string> ScriptedBackend::problems() const {
    return script_->problems();
}

}  // namespace simulators
