/*
 * Runs the typed send and execute calls of a backend transport against scripted answers and checks
 * what reaches the caller: a decoded model, a parsed number or an error. Each test scripts the
 * route before it makes the call, then collects the outcome in an Awaited and reads it with get().
 * Failures are mostly compared as a pair, the wrapping error's code first and its cause's second,
 * which shows both who wrapped the error and what went wrong. The last test swaps the scripted
 * transport for a stub that reports nothing at all.
 */
#include <mutex>

#include <Platform/Core/Notifications/NotificationCenter.h>
#include <Tests/Support/Backend/BackendFixture.h>
#include <ZenopLib/Modules/BackendCommunicationModule/ZNLRequestLogData.h>
#include <ZenopLib/Modules/BackendCommunicationModule/ZNLServiceInfo.h>

namespace tests {
namespace {

using namespace zenop;
using Info = ZNLServiceInfoResponse;

constexpr std::string_view route = "GET /smartphone/service/v22/info";

/// A host's transport that completes with neither a response nor an error.
class SilentService final : public ZNLBackendService {
    // The typed calls come from the base class, and executeRequest is the only override here that
    // ever completes anything.
    void setAuthenticationToken(std::string) override {}
    void setSessionCookie(HttpCookie) override {}
    void setCookiePolicy(CookieAcceptPolicy) override {}
    void removeSessionAndAuthenticationData() override {}
    void isRequestingURL(const Url&, std::function<void(std::shared_ptr<DataTask>, bool)>) override {}
    void cancelRequest(const std::shared_ptr<ZNLBackendRequest>&, bool) override {}
    void executeRequest(std::shared_ptr<ZNLBackendRequest>, RequestCompletion completion) override {
        // Posted rather than called inline, so the completion runs after executeRequest has
        // returned.
        Queue::main().post([completion] { completion(nullptr, std::nullopt); });
    }
};

/// The error's code and that of its parent.
template <class T>
std::pair<int, int> codesOf(const Awaited<Result<T>>& result) {
    // Suits wrapped failures only: the result must hold an error, and that error must have a
    // cause.
    const Error error = errorOf(result.get());
    return {error.code(), error.cause().value().code()};
}

// Taken as a number so that it can stand in the int pairs that codesOf returns.
constexpr int keyNotFound = std::to_underlying(DecodingFailure::keyNotFound);

using TypedExecutionTest = BackendTest;

TEST_F(TypedExecutionTest, SendDecodesAndTranslatesEachKindOfFailure) {
    // The two translations carry different codes, so the outer code tells which stage failed: 1101
    // for the transport, 1 for decoding.
    const auto send = [&](Answer answer) {
        backend.expect(route, std::move(answer));
        Awaited<Result<Info>> info;
        transport->send<Info>(ZNLServiceInfoHTTPRequest(), info,
                              {.transportError = wrappedIn(1101), .decodingError = wrappedIn(1)});
        return info;
    };
    EXPECT_EQ(valueOf(send(Answer::json(R"({"version": "22.3"})")).get()).version, "22.3");
    // The body is the one that just succeeded, so the status alone causes the failure. In the next
    // check the JSON is valid but has no version, which gets past the transport and fails in
    // decoding.
    EXPECT_EQ(codesOf(send(Answer::json(R"({"version": "22.3"})", 500))), std::pair(1101, 107));
    EXPECT_EQ(codesOf(send(Answer::json("{}"))), std::pair(1, keyNotFound));
}

TEST_F(TypedExecutionTest, SendWithoutAModelIgnoresTheBodyAndTakesATimeOut) {
    std::string calls;
    // Both requests are in flight together under a time-out of 30s. The answer at 25s arrives in
    // time, the one at 35s does not, and advancing by 40s covers both. The string records order
    // and number of callbacks: "success " first, then 101, with nothing called twice.
    backend.expect(route, Answer::json("not JSON").after(25s));
    backend.expect(route, Answer::status(200).after(35s));
    for (int call = 0; call < 2; ++call) {
        transport->send(
            ZNLServiceInfoHTTPRequest(), [&] { calls += "success "; },
            [&](const Error& error) { calls += std::to_string(error.code()); }, {.timeout = 30s});
    }
    advance(40s);
    EXPECT_EQ(calls, "success 101");
}

TEST_F(TypedExecutionTest, ExecuteParsesInTheBackgroundAndMapsEveryFailure) {
    backend.expect(route, Answer::status(201));
    Awaited<int> status;
    const auto parse = [](const ZNLBackendResponse& response) -> Result<int> {
        // Parsing must stay off the main queue. The status code it returns is what the success
        // callback receives, hence the 201 below.
        EXPECT_FALSE(Queue::main().isCurrent());
        return response.statusCode;
    };
    transport->execute<int>(ZNLServiceInfoHTTPRequest(), parse, nullptr, status, nullptr);
    EXPECT_EQ(status.get(), 201);

    // This form takes a single translation, so the outer code is 7 whether the transport or the
    // decoder failed. Only the cause tells them apart: 105 for the refused request, keyNotFound
    // for the empty object.
    for (const auto& [answer, cause] : {std::pair{Answer::error(400, "no"), 105}, {Answer::json("{}"), keyNotFound}}) {
        backend.expect(route, answer);
        Awaited<Result<Info>> info;
        transport->execute<Info>(ZNLServiceInfoHTTPRequest(), wrappedIn(7), info);
        EXPECT_EQ(codesOf(info), std::pair(7, cause));
    }

    // A body that could not be decoded still counts as success, because this call never decodes
    // it.
    backend.expect(route, Answer::json("not JSON"));
    Awaited<Result<>> ignored;
    transport->executeIgnoringResponse(ZNLServiceInfoHTTPRequest(), wrappedIn(7), ignored);
    EXPECT_TRUE(ignored.get());
}

TEST_F(TypedExecutionTest, CallbackFormsSendInTheBackgroundAfterReturningAndInTheOrderOfTheCalls) {
    // Eight requests use this route, two in each of four rounds, so the answer is a standing one.
    backend.always(route, Answer::json(R"({"version": "22.3"})"));
    // The requests in the order they were started, and whether one started on the main queue, where the calls are made.
    struct Starts {
        std::mutex mutex;
        std::vector<const ZNLBackendRequest*> requests;
        bool onMainQueue = false;
    };
    const auto starts = std::make_shared<Starts>();
    const Subscription observer = NotificationCenter::defaultCenter().addObserver(
        ZNL_REQUEST_DID_START_NOTIFICATION, [starts](const Notification& notification) {
            // Requests are expected to start off the main queue while the test's own thread reads
            // the record, so both sides take the lock.
            const std::lock_guard lock(starts->mutex);
            starts->requests.push_back(notification.objectAs<ZNLRequestStartLogData>()->request.get());
            // Once true it stays true, so a single start on the main queue is enough to fail the
            // test.
            starts->onMainQueue = starts->onMainQueue || Queue::main().isCurrent();
        });
    const auto parse = [](const ZNLBackendResponse& response) -> Result<int> { return response.statusCode; };

    // Both callback forms, one after the other.
    std::vector<const ZNLBackendRequest*> sent;
    std::vector<Awaited<int>> statuses(4);
    std::vector<Awaited<Result<Info>>> infos(4);
    for (std::size_t call = 0; call < statuses.size(); ++call) {
        // The requests are built by hand so that their addresses are known and can be compared
        // with those in the notifications.
        auto status = HTTPRequestTransformer::znlRawBackendRequest(ZNLServiceInfoHTTPRequest());
        auto info = HTTPRequestTransformer::znlRawBackendRequest(ZNLServiceInfoHTTPRequest());
        // The addresses must be taken before the moves below hand the requests over. The expected
        // order is status, info, status, info and so on.
        sent.insert(sent.end(), {status.get(), info.get()});
        transport->execute<int>(std::move(status), parse, wrappedIn(7), statuses[call], nullptr);
        transport->execute<Info>(std::move(info), wrappedIn(7), infos[call], infos[call].onFailure());
    }

    // Waiting for all eight outcomes first means that every request has started by the time the
    // record is compared.
    for (std::size_t call = 0; call < statuses.size(); ++call) {
        EXPECT_EQ(statuses[call].get(), 200);
        EXPECT_EQ(valueOf(infos[call].get()).version, "22.3");
    }
    const std::lock_guard lock(starts->mutex);
    EXPECT_FALSE(starts->onMainQueue) << "A request was sent inside the call.";
    EXPECT_EQ(starts->requests, sent);
}

TEST_F(TypedExecutionTest, CallbackFormKeepsATransportThatIsLetGoRightAfterTheCall) {
    backend.expect(route, Answer::json(R"({"version": "22.3"})"));
    auto own = ZNLBackendDefaultService::create(configuration);
    Awaited<Result<Info>> info;
    own->execute<Info>(ZNLServiceInfoHTTPRequest(), nullptr, info, info.onFailure());
    // Drops the test's only reference while the call is still to be answered, so the outcome can
    // come only if the call keeps what it needs alive.
    own.reset();
    EXPECT_EQ(valueOf(info.get()).version, "22.3");
}

TEST_F(TypedExecutionTest, ExecuteAnswersWhileTheHostsTasksFillThePool) {
    const BusyPool pool;
    // An assertion that ends the test, since an answer that came while the pool still had room
    // would prove nothing.
    ASSERT_TRUE(eventually([&] { return pool.isFull(); }));

    backend.expect(route, Answer::json(R"({"version": "22.3"})"));
    Awaited<Result<Info>> info;
    transport->execute<Info>(ZNLServiceInfoHTTPRequest(), nullptr, info);
    EXPECT_EQ(valueOf(info.get()).version, "22.3");
}

TEST_F(TypedExecutionTest, NeitherResponseNorErrorIsAFailure) {
    SilentService service;
    Awaited<Result<>> executed;
    // The missing outcome is turned into an error of code 3, which is then wrapped like any other
    // failure.
    service.executeIgnoringResponse(ZNLServiceInfoHTTPRequest(), wrappedIn(7), executed);
    EXPECT_EQ(codesOf(executed), std::pair(7, 3));

    Awaited<Result<Info>> sent;
    // No translation is passed, so the message is checked on the error itself and not on a cause.
    service.send<Info>(ZNLServiceInfoHTTPRequest(), sent);
    EXPECT_EQ(errorOf(sent.get()).localizedDescription(), "Unable to instantiate ZNLServiceInfoResponse with nil data");
}

}  // namespace
}  // namespace tests
