/*
 * Drives a real URL session against a scripted backend and checks both what the caller receives
 * and what went over the wire. Time comes from a manual clock, so time-outs and cache ages are
 * reached by advancing it. The system's name lookup is replaced for the whole program by one that
 * finds nothing and can be made to hang through a shared flag. Most tests script an answer first,
 * then load a request, then inspect the exchange. A check after each test reports whatever the
 * backend found wrong.
 */
#include <atomic>
#include <cstdlib>

#include <gmock/gmock.h>
#include <netdb.h>

#include <Platform/Core/Queues/Clock.h>
#include <Platform/Core/Utilities/Subscription.h>
#include <Platform/Http/UrlCache.h>
#include <Platform/Http/UrlError.h>
#include <Platform/Http/UrlSession.h>
#include <Simulators/Backend/Certificate.h>
#include <Simulators/Backend/ScriptedBackend.h>
#include <Tests/Support/TestSupport.h>

namespace {

std::atomic<bool> nameServerIsSilent = false;
std::atomic<int> lookupCount = 0;

}  // namespace

/// Stands in for the system's resolver in this program, and knows no name.
[[gnu::visibility("default")]] int getaddrinfo(const char*, const char*, const addrinfo*, addrinfo**) {
    // Counted before the wait, so that a test can tell that a lookup has begun while it is still
    // blocked.
    ++lookupCount;
    // Returns at once while the flag is false. Otherwise the calling thread sleeps until the flag
    // is cleared and notified.
    nameServerIsSilent.wait(true);
    return EAI_NONAME;
}

namespace tests {
namespace {

using namespace platform;
using namespace simulators;

class UrlSessionTest : public testing::Test {
protected:
    // The body runs before the members are destroyed, so the backend can still be asked for its
    // problems here.
    ~UrlSessionTest() override {
        clock.settle();
        EXPECT_THAT(backend.problems(), testing::IsEmpty());
    }

    UrlRequest requestFor(std::string_view path, std::string method = "GET") const {
        return {Url::parse(path)->resolvedAgainst(backend.url()), std::move(method)};
    }

    // The outcome handed to the task and the one returned must share their result, since the
    // caller waits on the returned one.
    Awaited<TaskOutcome> start(UrlRequest request) const {
        Awaited<TaskOutcome> outcome;
        session->dataTask(std::make_shared<const UrlRequest>(std::move(request)), outcome)->resume();
        return outcome;
    }

    TaskOutcome load(UrlRequest request) const { return start(std::move(request)).get(); }
    std::string textAt(std::string_view path) const { return std::string(asText(load(requestFor(path)).data.value())); }

    // Also checks that a failed load carries no response and no data, not even a partial one. A
    // load without an error throws at value() and fails the test.
    static UrlErrorCode codeOf(const TaskOutcome& outcome) {
        EXPECT_FALSE(outcome.response || outcome.data);
        return static_cast<UrlErrorCode>(outcome.error.value().code());
    }

    ManualClock clock;
    ScriptedBackend backend;
    // Declared last, so it is destroyed first, while the backend and the clock still exist.
    std::shared_ptr<UrlSession> session = UrlSession::create({});
};

TEST_F(UrlSessionTest, CarriesLargeBodiesAndAddsNoFieldsOfAForm) {
    const std::string large(3'000'000, 'x');
    const Exchange call =
        backend.expect("PUT /file", Answer::data(large).withHeader("X-A", "1").withHeader("x-a", "2"));
    UrlRequest request = requestFor("/file", "PUT");
    // A field with an empty value must reach the server as an empty field, not be dropped.
    request.headers = {{"X-Empty", ""}};
    request.body = toBytes(large);

    const TaskOutcome outcome = load(request);

    EXPECT_TRUE(call.request().body == large && outcome.data == request.body);
    // Field names ignore case, so X-A and x-a are one field and their values are joined in order.
    EXPECT_EQ(outcome.response->headers["X-A"], "1, 2");
    EXPECT_EQ(call.request().headers["X-Empty"], "");
    EXPECT_FALSE(call.request().headers.contains("Content-Type") || call.request().headers.contains("Expect"));
}

TEST_F(UrlSessionTest, ReusesItsOwnConnectionsAndNoOthers) {
    backend.always("GET /", Answer::status(200));
    // Keeps the first session alive while the second one is in use; its connection must still be
    // open for the third request.
    const auto first = session;
    load(requestFor("/"));
    session = UrlSession::create({});
    load(requestFor("/"));
    session = first;
    load(requestFor("/"));

    const auto requests = backend.requests();
    EXPECT_NE(requests.at(1).connection, requests.at(0).connection);
    EXPECT_EQ(requests.at(2).connection, requests.at(0).connection);
}

TEST_F(UrlSessionTest, EachRequestSendsItsOwnMethodFieldsAndBodyAlone) {
    backend.always("HEAD /item", Answer::status(200).withHeader("X-Kind", "head"));
    for (const std::string method : {"GET", "PUT", "POST", "DELETE"}) {
        backend.always(method + " /item", Answer::data(method));
    }
    struct Step {
        std::string method;
        std::string body;
    };
    // The order makes each kind of request follow a different one on the same session. A body,
    // method or field left over from the step before would show up in the next: the GET after PUT
    // "changed" must send no body, and the GET after HEAD must read one.
    const std::vector<Step> steps{{"PUT", "changed"}, {"GET", ""},   {"HEAD", ""},   {"GET", ""}, {"POST", ""},
                                  {"HEAD", ""},       {"POST", "b"}, {"DELETE", ""}, {"GET", ""}};

    for (std::size_t index = 0; index < steps.size(); ++index) {
        const auto& [method, body] = steps[index];
        UrlRequest request = requestFor("/item", method);
        // The index makes the name unique to the step. Exactly one X-Step- field may arrive, and
        // it must be this step's own.
        request.headers = {{"X-Step-" + std::to_string(index), "1"}};
        request.body = toBytes(body);
        const TaskOutcome outcome = load(request);

        const ReceivedRequest sent = backend.requests().back();
        EXPECT_EQ(sent.method, method) << index;
        EXPECT_EQ(sent.body, body) << index;
        EXPECT_EQ(
            std::ranges::count_if(sent.headers, [](const auto& field) { return field.first.starts_with("X-Step-"); }),
            1)
            << index;
        EXPECT_TRUE(sent.headers.contains("X-Step-" + std::to_string(index))) << index;
        // An empty PUT or POST still states its length of 0, while GET, HEAD and DELETE have no
        // body to announce.
        EXPECT_EQ(sent.headers.contains("Content-Length"), method == "PUT" || method == "POST") << index;
        ASSERT_TRUE(outcome.response && outcome.data) << index;
        EXPECT_EQ(outcome.response->headers["X-Kind"],
                  method == "HEAD" ? std::optional<std::string>("head") : std::nullopt)
            << index;
        EXPECT_EQ(asText(*outcome.data), method == "HEAD" ? "" : method) << index;
    }
    // Proves that the steps shared a connection, without which leftovers would be less likely to
    // show.
    EXPECT_EQ(backend.requests().back().connection, backend.requests().front().connection);
}

TEST_F(UrlSessionTest, NeverRepeatsARequestOrPassesHalfAnAnswer) {
    backend.always("GET /warm", Answer::status(200));
    Answer cutHeaders = Answer::json("{}");
    cutHeaders.byteLimit = 28;
    cutHeaders.ending = Answer::Ending::close;

    for (const std::string method : {"GET", "POST", "PUT", "DELETE"}) {
        for (const Answer& answer : {Answer::drop(), Answer::reset(), Answer::json("[1, 2]").cut(), cutHeaders}) {
            // Leaves an idle connection for the next request to reuse. HTTP clients commonly
            // resend by themselves when a reused connection breaks, and a payment sent twice would
            // be the result.
            load(requestFor("/warm"));
            const Exchange call = backend.expect(method + " /pay", answer);
            EXPECT_EQ(codeOf(load(requestFor("/pay", method))), UrlErrorCode::networkConnectionLost) << method;
            // Confirms that the request did go out on the warmed connection; on a new one the case
            // would prove little.
            EXPECT_EQ(call.request().connection, backend.requests("GET /warm").back().connection);
        }
    }
}

TEST_F(UrlSessionTest, RefusesOtherSchemesAndSmuggledLines) {
    EXPECT_EQ(codeOf(load({})), UrlErrorCode::badUrl);
    EXPECT_EQ(codeOf(load({Url::parse("file:///etc/hostname")})), UrlErrorCode::unsupportedUrl);
    EXPECT_EQ(codeOf(load(requestFor("/", "GET / HTTP/1.1\r\nX:"))), UrlErrorCode::badUrl);
    // A line break in the value, a bare newline at its end, and a colon in the name could each
    // alter the fields that the server reads.
    for (const HttpHeaders::Field& field : {HttpHeaders::Field{"X", "1\r\nY: 2"}, {"X", "1\n"}, {"X: 1", "2"}}) {
        UrlRequest request = requestFor("/");
        request.headers = {field};
        EXPECT_EQ(codeOf(load(request)), UrlErrorCode::badUrl);
    }
}

TEST_F(UrlSessionTest, ACookieWithACarriageReturnDoesNotSpoilLaterRequests) {
    session = UrlSession::create({.cookieStorage = std::make_shared<CookieStorage>()});
    backend.expect("GET /", Answer::status(200).withHeader("Set-Cookie", "a=1\r2"));
    load(requestFor("/"));

    const Exchange next = backend.expect("GET /", Answer::status(200));
    ASSERT_FALSE(load(requestFor("/")).error);
    // The carriage return has become a space. Kept as it was, it would make every later Cookie
    // field one that the session refuses to send.
    EXPECT_EQ(next.request().headers["Cookie"], "a=1 2");
}

TEST_F(UrlSessionTest, ANameLookupThatHangsHoldsNoOtherRequestUp) {
    // Turns off any proxy set in the environment, so that the name looked up is the host's own.
    setenv("no_proxy", "*", true);
    EXPECT_EQ(codeOf(load({Url::parse("http://unknown.test/")})), UrlErrorCode::cannotFindHost);

    // The lookup of unknown.test has already been counted, so the count starts again.
    lookupCount = 0;
    nameServerIsSilent = true;
    // Held until the test ends, so the lookup stays blocked during the second request as well.
    // Clearing the flag is not enough: a thread waiting on an atomic has to be notified.
    const Subscription wakeNameServer([] {
        nameServerIsSilent = false;
        nameServerIsSilent.notify_all();
    });
    const auto stuck = start({Url::parse("http://silent.test/")});
    // The clock may move only once the lookup is really hanging, or the test would not cover that
    // state.
    ASSERT_TRUE(eventually([] { return lookupCount > 0; }));
    clock.advance(60s);
    EXPECT_EQ(codeOf(stuck.get()), UrlErrorCode::timedOut);

    backend.expect("GET /other", Answer::data("served"));
    EXPECT_EQ(textAt("/other"), "served");
}

TEST_F(UrlSessionTest, TimesOutOnTheClockAndHangsUp) {
    const Exchange silent = backend.hold("GET /slow");
    const auto outcome = start(requestFor("/slow"));
    // Waits for the request to reach the backend, so that the clock moves while an answer is
    // awaited.
    silent.request();

    // The default limit is 60 s: at 59 s the task is still listed, and one second later it has
    // failed.
    clock.advance(59s);
    EXPECT_EQ(session->tasks().size(), 1);
    clock.advance(1s);

    ASSERT_TRUE(outcome.hasArrived());
    EXPECT_EQ(codeOf(outcome.get()), UrlErrorCode::timedOut);
    EXPECT_EQ(outcome.get().error->userInfo()[failingUrlErrorKey], backend.url().toString() + "/slow");
    EXPECT_TRUE(eventually([&] { return silent.wasAbandoned(); }));
    EXPECT_TRUE(session->tasks().empty());
    EXPECT_EQ(clock.pendingTimers(), 0);
}

TEST_F(UrlSessionTest, ProgressPutsTheTimeOutOff) {
    const Exchange slow = backend.hold("GET /slow");
    const auto outcome = start(requestFor("/slow"));
    slow.request();
    // The bytes arrive at 40 s and start the 60 s anew. At 99 s the task is still running, and at
    // 100 s it times out.
    clock.advance(40s);

    Answer beginning = Answer::json("[1, 2]").cut();
    // The connection stays open after the partial body; closing it would end the task with a lost
    // connection instead of a time-out.
    beginning.ending = Answer::Ending::keepAlive;
    slow.answer(beginning);
    // Once a later request has its answer, the earlier bytes have been read too.
    backend.expect("GET /later", Answer::status(200));
    load(requestFor("/later"));

    clock.advance(59s);
    EXPECT_FALSE(outcome.hasArrived());
    clock.advance(1s);
    EXPECT_EQ(codeOf(outcome.get()), UrlErrorCode::timedOut);
}

TEST_F(UrlSessionTest, GoesPastAProxyOnlyToThisMachine) {
    // No name is found here, so a request that goes to the proxy fails to find it.
    setenv("http_proxy", "http://proxy.test:8080", true);
    // Another test sets no_proxy to "*", and that would bypass the proxy for every host.
    unsetenv("no_proxy");
    const Subscription unsetProxy([] { unsetenv("http_proxy"); });
    backend.always("GET /here", Answer::status(200));
    const std::string port = std::to_string(backend.url().port().value());
    const auto loadFrom = [&](std::string_view host) {
        return load({Url::parse("http://" + std::string(host) + ":" + port + "/here")});
    };

    for (const std::string_view host : {"127.0.0.1", "localhost", "%6Cocalhost", "%31%32%37.0.0.1"}) {
        EXPECT_TRUE(loadFrom(host).response) << host;
    }
    // The backend listens on IPv4 alone: the request only shows that it went straight to the address.
    EXPECT_NE(codeOf(loadFrom("[::1]")), UrlErrorCode::cannotFindHost);
    EXPECT_EQ(codeOf(loadFrom("192.0.2.1")), UrlErrorCode::cannotFindHost);
    // One request for each of the four spellings in the loop; the other two hosts never reached
    // the backend.
    EXPECT_EQ(backend.requests().size(), 4);
}

TEST_F(UrlSessionTest, NeedsAValidCertificateByDefault) {
    const auto root = Certificate::root("Root");
    ScriptedBackend secure(root.issueServer().identity());
    secure.always("GET /", Answer::status(204));

    EXPECT_EQ(codeOf(load({secure.url()})), UrlErrorCode::serverCertificateUntrusted);
    // The session gave up during the handshake, before it sent any request.
    EXPECT_TRUE(secure.requests().empty());

    session = UrlSession::create({.trustAnchors = {root.der()}});
    EXPECT_EQ(load({secure.url()}).response.value().statusCode, 204);
}

TEST_F(UrlSessionTest, UsesItsCacheWhileFreshAndThenAsksWhetherItChanged) {
    session = UrlSession::create({.urlCache = std::make_shared<UrlCache>(1000)});
    backend.expect("GET /a",
                   Answer::data("one").withHeader("Cache-Control", "private, max-age=60").withHeader("ETag", "\"1\""));
    EXPECT_EQ(textAt("/a"), "one");
    // The backend was told to expect one GET, so this second text has to come from the cache.
    EXPECT_EQ(textAt("/a"), "one");

    // With max-age=60 the answer is stale at exactly 60 s, and the session asks again with the
    // stored ETag.
    clock.advance(60s);
    const Exchange check = backend.expect("GET /a", Answer::status(304));
    EXPECT_EQ(textAt("/a"), "one");
    EXPECT_EQ(check.request().headers["If-None-Match"], "\"1\"");
    // The 304 made the stored answer fresh again, so no further exchange is needed.
    EXPECT_EQ(textAt("/a"), "one");

    // A successful POST drops the stored answer for its URL; otherwise the next GET would still
    // give "one". The answers after it say no-store, which outweighs their max-age, so "three" is
    // fetched too.
    backend.expect("POST /a", Answer::status(200));
    load(requestFor("/a", "POST"));
    for (const char* text : {"two", "three"}) {
        backend.expect("GET /a", Answer::data(text).withHeader("Cache-Control", "no-store, max-age=60"));
        EXPECT_EQ(textAt("/a"), text);
    }
}

TEST_F(UrlSessionTest, CacheKeepsVariantsApartAndOnlyWhatMayGoToDisk) {
    const UrlCache::Disk disk{Path(testDirectory()) / "cache", 10'000};
    const auto store = [&](UrlCache& cache, const UrlRequest& request, CacheStoragePolicy policy, std::size_t size) {
        const HttpHeaders headers{{"Vary", "Authorization"}, {"Set-Cookie", "a=1"}};
        cache.storeCachedResponse({{*request.url, 200, headers}, Bytes(size, '\n'), Clock::now(), policy}, request);
        clock.settle();
    };
    UrlRequest mine = requestFor("/kept");
    mine.headers = {{"Authorization", "me"}};
    // Memory holds 1000 bytes, so two bodies of 600 do not fit together.
    UrlCache cache(1000, disk);
    store(cache, mine, CacheStoragePolicy::allowed, 600);
    store(cache, requestFor("/memory"), CacheStoragePolicy::allowedInMemoryOnly, 600);
    EXPECT_TRUE(cache.cachedResponse(requestFor("/memory")));

    // A second cache over the same directory starts with empty memory and shows what reached the
    // disk.
    const UrlCache reopened(1000, disk);
    const auto kept = reopened.cachedResponse(mine);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->data, Bytes(600, '\n'));
    EXPECT_FALSE(kept->response.headers.contains("Set-Cookie"));
    // The stored answer varies by Authorization, so a request without that field must not get the
    // answer meant for "me".
    EXPECT_FALSE(reopened.cachedResponse(requestFor("/kept")));
    EXPECT_FALSE(reopened.cachedResponse(requestFor("/memory")));

    // Another 600 bytes push /memory out, and it has no copy on disk to return from. The 20,000
    // bytes of /huge exceed both limits, so it is not kept at all.
    store(cache, requestFor("/newer"), CacheStoragePolicy::allowedInMemoryOnly, 600);
    store(cache, requestFor("/huge"), CacheStoragePolicy::allowed, 20'000);
    EXPECT_FALSE(cache.cachedResponse(requestFor("/memory")));
    EXPECT_FALSE(cache.cachedResponse(requestFor("/huge")));
}

}  // namespace
}  // namespace tests
