/*
 * The default backend service is driven against scripted servers, from the header fields it sends
 * to the way it reports answers, failures, timeouts and cancellations. In TransportTest a request
 * goes through start, which returns a handle for the reply, or through send, which waits for it;
 * replyTo and headersSentFor script the answer first. Two observers write start and end
 * notifications into one string that tests compare. Settings read at the service's creation take
 * effect after reconfigure, which replaces the service. PinningTest builds on this with TLS
 * servers, and the last tests check how the factory keeps configurations and services.
 */
#include <thread>

#include <Platform/Core/Notifications/NotificationCenter.h>
#include <Platform/Http/UrlCache.h>
#include <Platform/Http/UrlError.h>
#include <Simulators/Backend/Certificate.h>
#include <Tests/Support/Backend/BackendFixture.h>
#include <ZenopLib/Commons/Logging/ZNLLogging.h>
#include <ZenopLib/Commons/Time/ServerTimeSyncManager.h>
#include <ZenopLib/Commons/Version.h>
#include <ZenopLib/Modules/BackendCommunicationModule/ZNLBackendRequestError.h>
#include <ZenopLib/Modules/BackendCommunicationModule/ZNLRequestLogData.h>
#include <ZenopLib/ZNLZenopLibraryFactory.h>

namespace tests {
namespace {

using namespace zenop;
using simulators::Certificate;
using Request = std::shared_ptr<ZNLBackendRequest>;

// What the completion handler received, copied so that it outlives the call. A code of 0 stands
// for no error, which lets a test compare a single number for success and failure.
struct Reply {
    ZNLBackendResponse response;
    std::optional<Error> error;

    int code() const { return error ? error->code() : 0; }
};

Request get(std::string_view path) {
    return ZNLBackendRequest::jsonRequestWithRestMethod(RestMethodGet, path);
}

// The expected body for an answer that gave no dictionary. For instance "[1]" read as JSON becomes
// the list under "data" plus this note, while an empty raw body becomes the note alone.
Dictionary withNote(Dictionary body = {}) {
    body.set("note", ZNLBackendServiceNoDictionaryResponseAnnotationMessage);
    return body;
}

class TransportTest : public BackendTest {
protected:
    Awaited<Reply> start(const Request& request) const {
        Awaited<Reply> reply;
        // The handler holds a copy of the handle, and both copies refer to the same pending reply,
        // so the one returned here sees the result. The response is dereferenced without a check:
        // it has to be present on failure too.
        service->executeRequest(request,
                                [reply](const auto& response, const auto& error) { reply({*response, error}); });
        return reply;
    }

    Reply send(const Request& request) const { return start(request).get(); }

    // The request is made as a JSON one and then given the wanted type before it is sent, so the
    // reader under test is chosen by the type and not by the factory.
    Reply replyTo(Answer answer, ZNLBackendResponseType type = ZNLBackendResponseType::json) {
        backend.expect("GET /call", std::move(answer));
        const Request request = get("/call");
        request->setResponseType(type);
        return send(request);
    }

    // Sending also rebuilds the URL request inside the given object, and some tests look at that
    // afterwards.
    HttpHeaders headersSentFor(const Request& request) {
        const Exchange call = backend.expect("GET /*", Answer::json("{}"));
        send(request);
        return call.request().headers;
    }

    /// For what the transport reads only at its creation.
    void reconfigure() { service = ZNLBackendDefaultService::create(configuration); }

    // The observer captures this fixture, so the returned subscription must not outlive it.
    Subscription record(std::string_view name, std::string word) {
        return NotificationCenter::defaultCenter().addObserver(name,
                                                               [this, word](const Notification&) { events += word; });
    }

    // It begins as the fixture's transport, but after reconfigure the two differ, so tests that
    // reconfigure must go through this member.
    std::shared_ptr<ZNLBackendDefaultService> service = transport;
    // Declared before the subscriptions, whose observers write into it: members are destroyed in
    // reverse order, so the observers are gone before the string is.
    std::string events;
    // Not const, unlike its neighbour, because the test with several threads cancels it.
    Subscription starts = record(ZNL_REQUEST_DID_START_NOTIFICATION, "start ");
    const Subscription ends = record(ZNL_REQUEST_DID_END_NOTIFICATION, "end ");
};

TEST_F(TransportTest, LaterHeaderFieldsWin) {
    const Request request = get("smartphone/info");
    UrlRequest own = *request->urlRequest();
    // Neighbouring layers share a name, so each clash shows one step of the order. The reader's
    // Accept beats the request's own, additional fields beat own ones, global fields beat
    // additional ones, and the library version and the token beat global ones. Names that differ
    // in case still clash.
    own.headers = {{"X-Own", "own"}, {"accept", "own"}, {"X-Additional", "own"}};
    request->setUrlRequest(own);
    request->setAdditionalHeaders({{{"x-additional", "additional"}, {"X-Global", "additional"}}});
    // The service already exists at this point and still sends these fields, so they are read for
    // the request and not at creation.
    configuration->values.globalHttpHeaders = {
        {"X-Global", "global"}, {"x-zenop-satchel-lib-version", "global"}, {"Authorization", "global"}};
    service->setAuthenticationToken("secret");

    const HttpHeaders sent = headersSentFor(request);

    EXPECT_EQ(sent["X-Own"], "own");
    EXPECT_EQ(sent["Accept"], "application/json, text/json");
    EXPECT_EQ(sent["X-Additional"], "additional");
    EXPECT_EQ(sent["X-Global"], "global");
    EXPECT_EQ(sent["X-ZENOP-SATCHEL-LIB-VERSION"], znlVersion());
    EXPECT_EQ(sent["Authorization"], "Bearer secret");
    // The path was given without a leading slash; it is joined to the endpoint with one, and the
    // complete URL is stored in the request.
    EXPECT_EQ(request->urlRequest()->url->toString(), backend.url().toString() + "/smartphone/info");
    EXPECT_EQ(events, "start end ");
    // The fields stand in the order of their layers, the request's own first.
    const HttpHeaders& built = request->urlRequest()->headers;
    EXPECT_EQ(std::vector(built.begin(), built.end()),
              (std::vector<HttpHeaders::Field>{{"X-Own", "own"},
                                               {"Accept", "application/json, text/json"},
                                               {"x-additional", "additional"},
                                               {"X-Global", "global"},
                                               {"X-ZENOP-SATCHEL-LIB-VERSION", znlVersion()},
                                               {"Authorization", "Bearer secret"}}));
}

TEST_F(TransportTest, FieldsThatARequestCarriesBothAsItsOwnAndAsAdditionalOnesWinOverTheReadersAccept) {
    // A transformed request carries its additional fields as its own too.
    const Request request = get("/call");
    // The two spellings of X-Twice are separate lines of one field. Both must remain, and giving
    // the same fields a second time as additional ones must not turn two lines into four.
    const HttpHeaders fields{{"Accept", "text/plain"}, {"X-Twice", "1"}, {"x-twice", "2"}};
    UrlRequest own = *request->urlRequest();
    own.headers = fields;
    request->setUrlRequest(own);
    request->setAdditionalHeaders(fields);

    headersSentFor(request);

    const HttpHeaders& built = request->urlRequest()->headers;
    // The own Accept would lose to the reader's, as the test before shows; being an additional
    // field as well makes it win.
    EXPECT_EQ(std::vector(built.begin(), built.end()),
              (std::vector<HttpHeaders::Field>{{"Accept", "text/plain"},
                                               {"X-Twice", "1"},
                                               {"x-twice", "2"},
                                               {"X-ZENOP-SATCHEL-LIB-VERSION", znlVersion()}}));
}

TEST_F(TransportTest, TokenAndCookieExcludeEachOtherAndLeaveNothingInARequestThatIsSentAgain) {
    // Observing is limited to notifications sent by this transport.
    const Subscription tokens = NotificationCenter::defaultCenter().addObserver(
        ZNL_SETTOKEN_SUCCESSFUL_NOTIFICATION, transport.get(), [this](const Notification&) { events += "token "; });
    // The same request object is sent again throughout. Credentials that an earlier send had left
    // in its own fields would show up in a later one.
    const Request poll = get("/poll");
    // Gives the token's field to the left of the bar and the cookie's to the right, so "|" means
    // that neither was sent.
    const auto credentials = [&] {
        const HttpHeaders sent = headersSentFor(poll);
        return sent["Authorization"].value_or("") + "|" + sent["Cookie"].value_or("");
    };
    const HttpCookie session{"session", "1", "127.0.0.1"};

    service->setAuthenticationToken("t");
    // Checked before the first send, since the start and end words go into the same string.
    EXPECT_EQ(events, "token ");
    EXPECT_EQ(credentials(), "Bearer t|");
    // Setting the cookie drops the token, and setting a token further down drops the cookie.
    service->setSessionCookie(session);
    EXPECT_EQ(credentials(), "|session=1");
    service->setAuthenticationToken("u");
    EXPECT_EQ(credentials(), "Bearer u|");
    service->removeSessionAndAuthenticationData();
    EXPECT_EQ(credentials(), "|");
    // The removal above had a token to clear. The cookie is set once more so that its own removal
    // is checked as well.
    service->setSessionCookie(session);
    service->removeSessionAndAuthenticationData();
    EXPECT_EQ(credentials(), "|");
}

TEST_F(TransportTest, NoTextBehindAFixedPrefixTakesTheTokenToAnotherServer) {
    const std::string other = addBackend().url().toString();
    // Cuts off the scheme and leaves host and port, for the texts that bring their own slashes or
    // "@".
    const std::string authority = other.substr(other.rfind('/') + 1);
    service->setAuthenticationToken("secret");

    for (const std::string prefix : {"/gifts/", "gifts/"}) {
        // Resolved as URL references, such texts could lead to the other server: as a complete
        // URL, by climbing out of the path up to a "//", or by turning what stands before "@" into
        // user information. The request has to arrive at the fixture's own backend, where
        // headersSentFor waits for it.
        for (const std::string& text : {other, "../" + other, "..//" + authority, "../../@" + authority}) {
            EXPECT_EQ(headersSentFor(get(prefix + text))["Authorization"], "Bearer secret") << prefix << text;
        }
    }
}

TEST_F(TransportTest, KeepsTheBackendsCookiesUnlessThePolicyForbids) {
    // Cookies count even when the answer is an error, and both lines of the field are kept.
    replyTo(Answer::status(500).withHeader("Set-Cookie", "a=1").withHeader("Set-Cookie", "b=2"));
    // The policy governs what is taken in. Cookies stored earlier are still sent, as the last line
    // shows.
    service->setCookiePolicy(CookieAcceptPolicy::never);
    replyTo(Answer::status(200).withHeader("Set-Cookie", "c=3"));

    EXPECT_EQ(headersSentFor(get("/next"))["Cookie"], "a=1; b=2");
}

TEST_F(TransportTest, ValidatesOnlyWithTheHostsCache) {
    const Answer tagged = Answer::json(R"({"a": 1})").withHeader("ETag", "v1");
    replyTo(tagged);
    // Without a cache from the host the tag of the first answer is not remembered.
    EXPECT_FALSE(headersSentFor(get("/call")).contains("If-None-Match"));

    // The policy asks to ignore local data, yet a stored answer is still used for validation: its
    // tag goes out with the next request.
    configuration->values.sessionConfiguration = {CachePolicy::reloadIgnoringLocalCacheData,
                                                  std::make_shared<UrlCache>(1000)};
    reconfigure();
    replyTo(tagged);
    // A 304 brings no body, so the dictionary checked below comes from the stored answer.
    const Reply unchanged = replyTo(Answer::status(304));

    EXPECT_EQ(backend.requests().back().headers["If-None-Match"], "v1");
    EXPECT_EQ(unchanged.code(), 0);
    EXPECT_EQ(unchanged.response.body, (Dictionary{{"a", 1}}));
}

TEST_F(TransportTest, EveryReadableDateMovesTheServerClock) {
    // Neither the error status nor the lower-case name keeps this date from counting.
    replyTo(Answer::status(500).withHeader("date", "Thu, 15 Jan 2026 13:00:00 GMT"));
    replyTo(Answer::status(200).withHeader("Date", "tomorrow"));
    // The 60th second is refused; read leniently it would have moved the clock to 13:01.
    replyTo(Answer::status(200).withHeader("Date", "Thu, 15 Jan 2026 13:00:60 GMT"));
    // 14:00 at an offset of one hour is 13:00 GMT, so ignoring the offset would show up as an hour
    // too many.
    replyTo(Answer::status(200).withHeader("Date", "Thu, 15 Jan 2026 14:00:00 GMT+0100"));
    replyTo(Answer::status(200).withHeader("Date", "Sat, 15 Jan 0000 13:00:00 GMT"));
    // Two lines are read as one field, their values joined, which is no date.
    const std::string later = "Fri, 16 Jan 2026 13:00:00 GMT";
    replyTo(Answer::status(200).withHeader("Date", later).withHeader("date", later));

    EXPECT_EQ(ServerTimeSyncManager::shared().serverTime(), date("2026-01-15T13:00:00Z"));

    // Before the Gregorian reform the formatter counts in the Julian calendar.
    replyTo(Answer::status(200).withHeader("Date", "Mon, 04 Oct 1582 12:00:00 GMT"));
    // 4 October 1582 in the Julian calendar is 14 October in the Gregorian one, ten days on, which
    // is how the expected date is written.
    EXPECT_EQ(ServerTimeSyncManager::shared().serverTime(), date("1582-10-14T12:00:00Z"));
}

TEST_F(TransportTest, NormalisesBodies) {
    using enum ZNLBackendResponseType;
    // Stands for a type that the reader does not know. Its bytes are not handed over: the body is
    // the note alone, without an error.
    const auto unknown = static_cast<ZNLBackendResponseType>(9);
    std::string deepXml;
    for (int level = 0; level < 20'000; ++level) {
        // An element has 7 characters, 3 of them in the opening tag. With n elements the text is
        // 7n long and 3n is its middle, so the new one lands inside the innermost: "<a></a>"
        // becomes "<a><a></a></a>". The result is nested 20,000 deep, which a reader that recurses
        // per level might not survive.
        deepXml.insert(deepXml.size() / 7 * 3, "<a></a>");
    }
    const struct {
        ZNLBackendResponseType type;
        std::string sent;
        // Unreadable input differs by type: JSON that does not parse gives an empty dictionary,
        // XML that does not parse gives no body at all, and neither is an error. From XML,
        // prefixes and namespace declarations vanish, attributes become keys, repeated elements
        // become a list, and text is trimmed.
        std::optional<Dictionary> body;
    } cases[] = {
        {json, R"({"a": 1})", Dictionary{{"a", 1}}},
        {json, "[1]", withNote({{"data", List{1}}})},
        {json, "", Dictionary()},
        {json, "<html>", Dictionary()},
        {rawData, "abc", Dictionary{{"data", toBytes("abc")}}},
        // No bytes are no data, whatever reads them.
        {rawData, "", withNote()},
        {xml, "", withNote()},
        {xml, R"(<s:a xmlns:s="u" id="1"><b> x &amp; y </b><b/></s:a>)",
         *tests::json(R"({"a": {"id": "1", "b": [{"text": "x & y"}, {}]}})").dictionary()},
        {xml, "<a>", std::nullopt},
        {xml, deepXml, std::nullopt},
        {unknown, "abc", withNote()},
    };
    for (const auto& [type, sent, body] : cases) {
        const Reply reply = replyTo(Answer::data(sent), type);
        // The message shows 40 characters at most, because the nested document has 140,000.
        EXPECT_EQ(reply.response.body, body) << sent.substr(0, 40);
        EXPECT_EQ(reply.code(), 0);
        // Raw data is offered just for the raw type, and an empty body counts as none.
        EXPECT_EQ(reply.response.getRawData().has_value(), type == rawData && !sent.empty());
    }
}

TEST_F(TransportTest, ClassifiesAnswers) {
    const std::string prefix = "qvapp_zenoplibrary_network_error_";
    // The key is what the error gives for the library, the backend key what the answer itself
    // said. They differ for 401 and 503, where the library's own key stands beside the backend's
    // text, while a 400 passes that text on as both. With an empty message, as for 499, both fall
    // back to the library's key.
    const struct {
        Answer answer;
        int code;
        std::string key;
        std::string backendKey;
    } cases[] = {
        {Answer::status(210), 0},
        {Answer::status(211), 107, prefix + "technicalErrorLibrary", prefix + "technicalErrorLibrary"},
        {Answer::status(301).withHeader("Location", "/other"), 107, prefix + "technicalErrorLibrary",
         prefix + "technicalErrorLibrary"},
        {Answer::status(302).withHeader("Location", "/login"), 104, prefix + "unauthorized", prefix + "unauthorized"},
        {Answer::error(401, "locked"), 104, prefix + "unauthorized", "locked"},
        {Answer::error(400, "refused"), 105, "refused", "refused"},
        {Answer::error(499, ""), 106, prefix + "unexpectedResponse", prefix + "unexpectedResponse"},
        {Answer::error(503, "maintenance"), 107, prefix + "technicalErrorLibrary", "maintenance"},
    };
    for (const auto& [answer, code, key, backendKey] : cases) {
        SCOPED_TRACE(answer.statusCode);
        // The extra header is what the authentication status checked at the end of the loop is
        // read from.
        const Reply reply = replyTo(answer.withHeader("x-status", "LOCKED"));
        // A redirect's own status is reported, so it was not followed to its location.
        EXPECT_EQ(reply.response.statusCode, answer.statusCode);
        ASSERT_EQ(reply.code(), code);
        if (!reply.error) continue;
        EXPECT_TRUE(reply.error->is<ZNLBackendRequestError>());
        EXPECT_EQ(zenopErrorKey(*reply.error), key);
        EXPECT_EQ(backendErrorMessageKey(*reply.error), backendKey);
        EXPECT_EQ(statusCode(*reply.error), answer.statusCode);
        EXPECT_EQ(status(*reply.error), AuthenticationErrorStatus::locked);
    }
    // A body that does not parse is still kept in the error as the bytes received.
    EXPECT_EQ(responseRawData(replyTo(Answer::json("<html>", 400)).error.value()), toBytes("<html>"));
    // The body claims to be compressed and is not, which is reported as an unexpected response.
    EXPECT_EQ(replyTo(Answer::json("no gzip").withHeader("Content-Encoding", "gzip")).code(), 106);

    // What a technical error ended is told by the failing URL that it carries, also under a body that does not read.
    for (Answer answer : {Answer::status(500), Answer::json("<html>", 502), Answer::status(226)}) {
        SCOPED_TRACE(answer.statusCode);
        // The search starts one level below the reported error and goes down until a cause carries
        // the URL.
        std::optional<Error> cause = replyTo(std::move(answer)).error.value().cause();
        while (cause && !cause->userInfo().contains(failingUrlErrorKey))
            cause = cause->cause();
        // If no cause has it, the comparison is with an empty value, so the check fails without
        // reading from an absent error.
        EXPECT_EQ(cause ? cause->userInfo()[failingUrlErrorKey] : Value(), backend.url().toString() + "/call");
    }
}

TEST_F(TransportTest, ReportsFailuresWithoutAnAnswer) {
    // The temporary server is gone at the end of this statement, which leaves an address where
    // nothing listens.
    const std::string closedPort = ScriptedBackend().url().toString();
    // A complete URL given in place of a path is used as it is.
    const Reply refused = send(ZNLBackendRequest::downloadDataRequestWithRestMethod(RestMethodGet, closedPort));
    EXPECT_EQ(refused.code(), 102);
    EXPECT_EQ(refused.response.statusCode, 0);
    EXPECT_FALSE(refused.response.headers);
    EXPECT_EQ(refused.response.body, withNote());

    // No request can be built from this text, yet the handler is still called, and the JSON type
    // gives an empty dictionary as the body.
    const Reply unbuilt = send(get("not a URL"));
    EXPECT_EQ(unbuilt.code(), 107);
    EXPECT_EQ(unbuilt.response.body, Dictionary());
}

TEST_F(TransportTest, TimesOutAfterTheRequestsOwnTimeOrElseTheConfigurations) {
    // Neither request is answered, so the test clock alone decides when they end.
    backend.hold("GET /plain");
    backend.hold("GET /patient");
    const Request patient = get("/patient");
    patient->setOptionalTimeout(30s);
    const auto plainReply = start(get("/plain"));
    const auto patientReply = start(patient);

    advance(10s);
    ASSERT_TRUE(plainReply.hasArrived());
    EXPECT_EQ(plainReply.get().code(), 101);
    EXPECT_EQ(plainReply.get().error->userInfo()[failingUrlErrorKey], backend.url().toString() + "/plain");
    // 29 seconds have passed after this step and 30 after the next, which pins the limit to the
    // second.
    advance(19s);
    EXPECT_FALSE(patientReply.hasArrived());
    advance(1s);
    EXPECT_EQ(patientReply.get().code(), 101);
}

TEST_F(TransportTest, SendsALostGetTwiceAndAPostOnce) {
    service->setAuthenticationToken("first");
    // The two scripts for the same path are used in order: the first takes the lost attempt, the
    // second its repeat.
    const Exchange lost = backend.hold("GET /call");
    const Exchange again = backend.expect("GET /call", Answer::json("{}"));
    const auto reply = start(get("/call?a=1"));
    // The token changes between the two attempts. The repeat must still equal the first attempt,
    // so it is not built anew with the new token.
    service->setAuthenticationToken("second");
    lost.answer(Answer::reset());
    EXPECT_EQ(reply.get().code(), 0);
    EXPECT_EQ(again.request().headers, lost.request().headers);
    EXPECT_EQ(again.request().target, "/call?a=1");
    // The repeat is not announced: observers see one request.
    EXPECT_EQ(events, "start end ");

    // A POST may have taken effect before the connection was lost, so it is not repeated and the
    // loss is reported.
    const Exchange payment = backend.expect("POST /pay", Answer::drop());
    EXPECT_EQ(send(ZNLBackendRequest::jsonRequestWithRestMethod(RestMethodPost, "/pay", {{{"a", 1}}})).code(), 102);
    // The POST travelled on the connection that the GET had left open, so even the loss of a
    // reused connection does not lead to a repeat.
    EXPECT_EQ(payment.request().connection, again.request().connection);

    backend.expect("GET /call", Answer::drop());
    // Here the repeat fails too, with a body that breaks off. There is no third attempt, and the
    // loss is reported.
    EXPECT_EQ(replyTo(Answer::json("[1]").cut()).code(), 102);
}

TEST_F(TransportTest, CancelsARequest) {
    const Exchange held = backend.hold("GET /poll");
    const Request request = get("/poll");
    const auto reply = start(request);
    // The URL is asked for in capitals although the request uses small letters, so case does not
    // matter for the match. The task that is found must be the request's own.
    const auto isRequesting = [&] {
        Awaited<bool> answer;
        service->isRequestingURL(*Url::parse(backend.url().toString() + "/POLL"),
                                 [=](auto task, bool isFound) { answer(isFound && task == request->dataTask()); });
        return answer.get();
    };
    // Getting the received request first makes sure that it is under way before the question is
    // asked.
    held.request();
    EXPECT_TRUE(isRequesting());

    service->cancelRequest(request, false);

    // The reply is not delivered inside cancelRequest but after it has returned.
    EXPECT_FALSE(reply.hasArrived());
    EXPECT_EQ(reply.get().code(), 108);
    // A cancellation has no key of the library's own, while the backend key still names it.
    EXPECT_EQ(zenopErrorKey(*reply.get().error), std::nullopt);
    EXPECT_EQ(backendErrorMessageKey(*reply.get().error), "qvapp_zenoplibrary_network_error_cancelled");
    EXPECT_FALSE(isRequesting());
    // Gives the closing of the connection time to reach the server.
    settle();
    EXPECT_TRUE(held.wasAbandoned());
}

TEST_F(TransportTest, ARunningRequestThatIsOnlyMarkedGoesOnButIsNotSentAgain) {
    // With true as the second argument the running request is left alone: an answer that arrives
    // still counts as success. A lost connection would normally lead to a repeat of a GET; the
    // mark prevents that and gives 108.
    for (const auto& [answer, code] : {std::pair{Answer::json("{}"), 0}, {Answer::drop(), 108}}) {
        const Exchange held = backend.hold("GET /pair");
        const Request request = get("/pair");
        const auto reply = start(request);
        service->cancelRequest(request, true);
        held.answer(answer);
        EXPECT_EQ(reply.get().code(), code);
        EXPECT_TRUE(request->isCanceled());
    }
}

TEST_F(TransportTest, CompletesEveryRequestOnceWhateverThreadsSendAndCancel) {
    backend.always("GET /call", Answer::json("{}"));
    // Four threads send at once here, and the observer appends to a plain string that has no lock.
    starts.cancel();
    std::vector<Awaited<Reply>> replies(80);
    {
        // The threads join when this block ends, so the replies are complete as handles before
        // they are read.
        std::vector<std::jthread> threads;
        for (std::size_t first = 0; first < replies.size(); first += 20) {
            // The loop variable is copied because it changes while the thread runs. Each thread
            // fills its own 20 places, so the vector needs no lock.
            threads.emplace_back([&, first] {
                for (std::size_t index = first; index < first + 20; ++index) {
                    const Request request = get("/call");
                    service->setAuthenticationToken("t");
                    replies[index] = start(request);
                    if (index % 2 == 0) service->cancelRequest(request, false);
                }
            });
        }
    }
    settle();
    for (std::size_t index = 0; index < replies.size(); ++index) {
        const int code = replies[index].get().code();
        // A cancelled request may have finished before the cancellation took hold, so even places
        // allow both codes; odd ones were not cancelled and must succeed.
        EXPECT_TRUE(code == 0 || (code == 108 && index % 2 == 0)) << code;
    }
}

TEST_F(TransportTest, DownloadsAnImageOnceAndThenRemembersIt) {
    const Bytes jpeg = valueOf(Image::filled(6, 4, {255, 0, 0}).encodeJpeg(1));
    // Scripted once, so the second send has to be served from memory.
    backend.expect("GET /logo", Answer::data(jpeg, "image/jpeg"));
    const Request request = ZNLBackendRequest::assetDownloadRequestFromPath("/logo");

    const Reply fetched = send(request);
    EXPECT_EQ(fetched.response.getImage().value().width(), 6);
    EXPECT_TRUE(fetched.response.body->contains("image"));
    EXPECT_FALSE(request->dataTask());

    const Reply remembered = send(request);
    EXPECT_EQ(remembered.response.getImage(), fetched.response.getImage());
    EXPECT_EQ(remembered.response.statusCode, 200);
    // A remembered image comes with status 200 but without header fields, as there was no answer
    // to take them from.
    EXPECT_FALSE(remembered.response.headers || remembered.error);
    // Two sends give one end and no start: image requests do not announce their start, and a
    // remembered one is silent.
    EXPECT_EQ(events, "end ");
}

TEST_F(TransportTest, AReloadedImageStaysOffTheDisk) {
    const UrlCache::Disk disk{Path(testDirectory()) / "images", 100'000};
    const Bytes jpeg = valueOf(Image::filled(6, 4, {255, 0, 0}).encodeJpeg(1));
    // Both rounds share one directory, so the order matters: a file written under the protocol's
    // policy would still be there when the other round checks that the disk is empty.
    for (const auto policy : {CachePolicy::reloadIgnoringLocalCacheData, CachePolicy::useProtocolCachePolicy}) {
        const auto cache = std::make_shared<UrlCache>(100'000, disk);
        configuration->values.assetsSessionConfiguration = {policy, cache};
        reconfigure();
        replyTo(Answer::data(jpeg, "image/jpeg"), ZNLBackendResponseType::image);
        // Writing to the disk has to be finished before the directory is read below.
        settle();

        const UrlRequest sent{Url::parse(backend.url().toString() + "/call")};
        EXPECT_TRUE(cache->cachedResponse(sent));
        // A second cache without memory can find just what was written to the disk.
        EXPECT_EQ(UrlCache(0, disk).cachedResponse(sent) != nullptr, policy == CachePolicy::useProtocolCachePolicy);
    }
}

TEST_F(TransportTest, ClassifiesFailedImages) {
    // Data that claims to be an image but cannot be decoded is no error, merely a reply without an
    // image, whereas another content type is an unexpected response.
    const std::pair<Answer, int> cases[] = {{Answer::error(404, "gone"), 106},
                                            {Answer::status(500), 107},
                                            {Answer::data("<html>", "text/html"), 106},
                                            {Answer::data("junk", "image/png"), 0},
                                            {Answer::drop(), 102}};
    for (const auto& [answer, code] : cases) {
        const Reply reply = replyTo(answer, ZNLBackendResponseType::image);
        EXPECT_EQ(reply.code(), code);
        EXPECT_EQ(reply.response.body, withNote());
        EXPECT_FALSE(reply.response.getImage());
    }
}

class PinningTest : public TransportTest {
protected:
    /// The code of one request to a server with that identity, which sees it only when it succeeds.
    int codeFor(const simulators::TlsIdentity& identity, std::optional<PinningMode> mode, std::vector<Bytes> pins) {
        // A new server for each call lets the count of its requests below speak for this call
        // alone.
        ScriptedBackend& server = addBackend(identity);
        server.always("GET /call", Answer::json("{}"));
        // The values are replaced as a whole, so nothing set for an earlier call remains.
        configuration->values = {.endpoint = server.url(), .certificatesToPin = std::move(pins)};
        // Images have a session configuration of their own, so both must trust the test's root.
        configuration->values.sessionConfiguration =
            configuration->values.assetsSessionConfiguration = {.trustAnchors = {root.der()}};
        // Without a mode the default policy stays in force, which one of the tests relies on.
        if (mode) configuration->values.networkingSecurityPolicy = {*mode};
        reconfigure();

        const int code = send(get("/call")).code();
        // The certificate is judged during the handshake, so a refused server must not have
        // received a request.
        EXPECT_EQ(server.requests().size(), code == 0 ? 1 : 0);
        return code;
    }

    // The order of these members matters: each certificate is issued by the one above it.
    const Certificate root = Certificate::root("Root");
    const Certificate intermediate = root.issueAuthority("Intermediate");
    const simulators::TlsIdentity genuine = intermediate.issueServer().identity();
};

TEST_F(PinningTest, AcceptsOnlyAValidChainThroughThePin) {
    const Bytes pin = intermediate.der();
    // A mode with an unnamed value and the default one must be as strict as the two named here.
    for (const std::optional<PinningMode> mode :
         {std::optional(PinningMode::publicKey), {PinningMode::certificate}, {PinningMode{7}}, {}}) {
        EXPECT_EQ(codeFor(genuine, mode, {pin}), 0);
        // This authority comes from the same root, but the server's chain does not run through it.
        EXPECT_EQ(codeFor(genuine, mode, {root.issueAuthority("Other").der()}), 103);
        // Pinning without pins refuses the server instead of letting it pass.
        EXPECT_EQ(codeFor(genuine, mode, {}), 103);
        // The pin is in the chain here and in the next case, so the name, and then the expiry,
        // must be what fails.
        EXPECT_EQ(codeFor(intermediate.issueServer("bank.test").identity(), mode, {pin}), 103);
        EXPECT_EQ(
            codeFor(intermediate.issueServer("127.0.0.1", Certificate::Validity::expired).identity(), mode, {pin}),
            103);
    }
    // With pinning off, the chain to the trusted root is enough.
    EXPECT_EQ(codeFor(genuine, PinningMode::none, {}), 0);
}

TEST_F(PinningTest, CancelsAndLogsARequestForAClientCertificate) {
    const ZNLLogging logging;
    const CapturedLog log;
    // A copy, so that the fixture's identity keeps its setting.
    auto asking = genuine;
    asking.asksForClientCertificate = true;

    // Chain and pin are both right, so the request for a client certificate is what ends the
    // connection.
    EXPECT_EQ(codeFor(asking, PinningMode::certificate, {intermediate.der()}), 103);
    EXPECT_TRUE(log.contains("Cancelling server authentication challenge for ClientCertificate, domain: 127.0.0.1"));
}

TEST_F(PinningTest, ImagesAreNotPinnedAndTheirConnectionServesNoOtherRequest) {
    // This leaves the service set to pin with no pins, a state in which an ordinary request is
    // refused.
    ASSERT_EQ(codeFor(genuine, PinningMode::certificate, {}), 103);

    // The answer is not an image, so the status is checked here to show that the server was
    // reached.
    EXPECT_EQ(send(ZNLBackendRequest::assetDownloadRequestFromPath("/call")).response.statusCode, 200);
    // The image's connection was made without the pin check. Reusing it would let this request
    // through, so it has to open its own.
    EXPECT_EQ(send(get("/call")).code(), 103);
}

using FactoryTest = BackendTest;

TEST_F(FactoryTest, TakesEachConfigurationOnce) {
    ZNLZenopLibraryFactory factory;
    // Asking for a service before its configuration is set is an error.
    EXPECT_EQ(thrownBy([&] { factory.getBackendServiceScheme(); }).name(), "BackendModule.exception.invalidConfig");

    using Factory = ZNLZenopLibraryFactory;
    // Setting null first does not use up the one chance: the real configuration is still taken
    // after it, and the next one is refused.
    for (const auto set :
         {&Factory::setBackendServiceSchemeConfiguration, &Factory::setBackendServiceUnauthorizedSchemeConfiguration,
          &Factory::setBackendServiceIssuerConfiguration}) {
        (factory.*set)(nullptr);
        (factory.*set)(configurationFor(backend));
        EXPECT_EQ(thrownBy([&] { (factory.*set)(configuration); }).name(), "BackendModule.configurationAlreadySet");
    }
    // The cast to a reference throws if the service is of another type, so a wrong one cannot pass
    // unnoticed.
    const auto configurationOf = [](const std::shared_ptr<ZNLBackendService>& service) {
        return dynamic_cast<ZNLBackendDefaultService&>(*service).configuration();
    };
    // The refused configuration must not have replaced the one already set.
    EXPECT_NE(factory.backendServiceSchemeConfiguration(), configuration);
    EXPECT_EQ(configurationOf(factory.getBackendServiceScheme()), factory.backendServiceSchemeConfiguration());
    EXPECT_EQ(configurationOf(factory.getUnauthorizedBackendServiceScheme()),
              factory.backendServiceUnauthorizedSchemeConfiguration());
    EXPECT_EQ(configurationOf(factory.getBackendServiceIssuer()), factory.backendServiceIssuerConfiguration());
}

TEST_F(FactoryTest, KeepsOneTransportPerConfiguration) {
    ZNLZenopLibraryFactory factory;
    const CapturedLog log;
    configuration->values.endpoint = *Url::parse("https://bank.test/api");
    const auto first = factory.getCustomBackendServiceForConfiguration(configuration);
    // An endpoint with a path is noted in the log but still gets its service.
    EXPECT_TRUE(log.contains(R"(Specified endpoint contains relative path: "/api".)"));
    EXPECT_EQ(factory.getCustomBackendServiceForConfiguration(configuration), first);

    factory.removeBackendServiceWithConfiguration(configuration);
    // The first service is still held here, so the new one cannot have its address and the
    // comparison means something.
    EXPECT_NE(factory.getCustomBackendServiceForConfiguration(configuration), first);

    factory.setCustomBackendService(transport, configuration);
    // The first service no longer belongs to this configuration, so removing it must leave the one
    // just set in place.
    factory.removeBackendService(first);
    EXPECT_EQ(factory.getCustomBackendServiceForConfiguration(configuration), transport);
    factory.removeBackendService(transport);
    EXPECT_TRUE(factory.backendServices().empty());
}

}  // namespace
}  // namespace tests
