/*
 * Runs the attachment service against a test backend and looks at the requests it sends and at
 * what its closures receive. An `Outcome` serves as the success closure and its `onFailure()` as
 * the failure closure, so a test starts a call, lets the backend answer and then reads the result.
 * The first tests cover routes, decoding and errors. The later ones hold the backend's answers
 * back to watch the download queue: four places, cancelling by media id, and one report for each
 * download. `settle()` lets pending work run before requests are counted.
 */
#include <mutex>
#include <thread>

#include <gmock/gmock.h>

#include <Platform/Core/Json/Coding.h>
#include <Platform/Core/Text/Format.h>
#include <Tests/Support/Backend/BackendFixture.h>
#include <ZenopLib/Modules/AttachmentModule/ZNLAttachmentDefaultService.h>
#include <ZenopLib/Modules/BackendCommunicationModule/ZNLBackendRequestError.h>

namespace tests {
namespace {

using namespace zenop;

const std::string gifService = "GET /smartphone/gifservice/v1/";
const std::string gifts = "GET /smartphone/camp/messages/gifts/";
// Both `next` and `results` are there because the page does not decode without `next`, as the end
// of the first test shows.
const std::string page = R"({"next": "p-2", "results": [{"id": "g1", "gifMediaId": "m1", "height": 120,
                                                          "width": 200, "rating": "g"}]})";
const std::string gifBytes = "GIF89a and the rest of a GIF";

std::string downloadRoute(int index) {
    return fmt::format("{}byMediaId/m{}", gifService, index);
}

/// A host's transport that answers at once, inside `executeRequest`, as one with a cache of its own may: with no
/// response and the given error.
class ImmediateService final : public ZNLBackendService {
public:
    // With the default the request looks cancelled by the transport; with std::nullopt there is
    // neither a response nor an error.
    explicit ImmediateService(std::optional<Error> error = ZNLBackendRequestErrorFactory::cancelledError())
        : error_(std::move(error)) {}

    void setAuthenticationToken(std::string) override {}
    void setSessionCookie(HttpCookie) override {}
    void setCookiePolicy(CookieAcceptPolicy) override {}
    void removeSessionAndAuthenticationData() override {}
    void isRequestingURL(const Url&, std::function<void(std::shared_ptr<DataTask>, bool)>) override {}
    // There is nothing to stop, since `executeRequest` completes a request before it returns.
    void cancelRequest(const std::shared_ptr<ZNLBackendRequest>&, bool) override {}
    void executeRequest(std::shared_ptr<ZNLBackendRequest>, RequestCompletion completion) override {
        // Runs on the caller's stack, so the service gets the answer while it is still starting
        // the request.
        completion(nullptr, error_);
    }

private:
    std::optional<Error> error_;
};

class AttachmentTest : public BackendTest {
protected:
    using Bytes = platform::Bytes;
    using Outcome = Awaited<Result<Bytes>>;

    Outcome download(const std::string& mediaId) { return download(*service, mediaId); }

    static Outcome download(ZNLAttachmentService& through, const std::string& mediaId) {
        // Copies of an `Outcome` share one result, so the one returned still receives what the
        // closures deliver later.
        const Outcome outcome;
        through.gifContentWithGifMediaId(mediaId, outcome, outcome.onFailure());
        return outcome;
    }

    /// `count` downloads that the backend holds, from m0 on.
    std::vector<Outcome> heldDownloads(ZNLAttachmentService& through, int count, std::vector<Exchange>& held) {
        std::vector<Outcome> outcomes;
        for (int index = 0; index < count; ++index) {
            // The route is held before the download starts, so that the request finds it. `held`
            // and the returned outcomes have the same order, which lets a caller answer download 2
            // through held[2].
            held.push_back(backend.hold(downloadRoute(index)));
            outcomes.push_back(download(through, fmt::format("m{}", index)));
        }
        return outcomes;
    }

    // Started on the main queue, where every closure then comes.
    const std::shared_ptr<ZNLAttachmentDefaultService> service =
        std::make_shared<ZNLAttachmentDefaultService>(transport, platform::Queue::main());
};

TEST_F(AttachmentTest, PagesOfGifsAskForWhatTheCallerGave) {
    // A limit of 0 and an empty search text are sent as they are, while a missing position is left
    // out altogether. The "&" in "cats & dogs" has to become %26, or it would start another
    // parameter.
    const std::vector<std::pair<std::function<void(const Awaited<Result<ZNLGifSearchResultsResponse>>&)>, std::string>>
        cases{
            {[&](const auto& page) { service->trendingGifs(std::nullopt, 0, page, page.onFailure()); },
             "trending?limit=0"},
            {[&](const auto& page) { service->trendingGifs("p-2", 25, page, page.onFailure()); },
             "trending?limit=25&position=p-2"},
            {[&](const auto& page) { service->searchGifs("", std::nullopt, 10, page, page.onFailure()); },
             "search?limit=10&query="},
            {[&](const auto& page) { service->searchGifs("cats & dogs", "p-2", 10, page, page.onFailure()); },
             "search?limit=10&position=p-2&query=cats%20%26%20dogs"},
        };
    for (const auto& [call, target] : cases) {
        const Exchange exchange = backend.expect(gifService + target, Answer::json(page));
        const Awaited<Result<ZNLGifSearchResultsResponse>> outcome;
        call(outcome);
        const auto result = valueOf(outcome.get());
        EXPECT_EQ(result.next, "p-2");
        ASSERT_EQ(result.results.size(), 1U);
        EXPECT_EQ(result.results[0]._id, "g1");
        EXPECT_EQ(result.results[0].gifMediaId, "m1");
        EXPECT_EQ(exchange.request().headers["Accept"], "application/json");
    }

    // An empty list is fine, but `next` is required: without it the whole page is a decoding
    // error.
    backend.expect(gifService + "trending?limit=5", Answer::json(R"({"results": []})"));
    const Awaited<Result<ZNLGifSearchResultsResponse>> withoutNext;
    service->trendingGifs(std::nullopt, 5, withoutNext, withoutNext.onFailure());
    EXPECT_EQ(errorOf(withoutNext.get()).domain(), decodingErrorDomain);
}

TEST_F(AttachmentTest, GiftWrappingsComeInTheBackendsOrder) {
    const std::string route = "GET /smartphone/service/v22/privateCustomers/giftWrappings";
    const Exchange call = backend.expect(route, Answer::json(R"({"items": [
        {"contentId": "w1", "isStaged": false, "title": "Red", "unlocked": true},
        {"contentId": "w2", "isStaged": true, "title": "Gold", "unlocked": false, "unlockingTitle": null,
         "unlockingDescription": "Pay three times", "unlockingInAppLink": "zenop://shop"}]})"));
    const Awaited<Result<ZNLListGiftWrappingItem>> list;
    service->giftWrappings(list, list.onFailure());
    // Writing the expected JSON anew removes its spacing, so the texts can be compared. The null
    // `unlockingTitle` of w2 is left out when encoded, just like a key that was never there.
    EXPECT_EQ(encode(valueOf(list.get())), writeJson(json(R"({"items": [
                  {"contentId": "w1", "isStaged": false, "title": "Red", "unlocked": true},
                  {"contentId": "w2", "isStaged": true, "title": "Gold", "unlocked": false,
                   "unlockingDescription": "Pay three times", "unlockingInAppLink": "zenop://shop"}]})")));
    EXPECT_EQ(call.request().headers["Accept"], "application/json");

    // "true" as text is not a boolean, and one such item fails the whole list.
    backend.expect(route, Answer::json(R"({"items": [{"contentId": "w1", "isStaged": false, "title": "Red",
                                                      "unlocked": "true"}]})"));
    const Awaited<Result<ZNLListGiftWrappingItem>> mistyped;
    service->giftWrappings(mistyped, mistyped.onFailure());
    EXPECT_EQ(errorOf(mistyped.get()).domain(), decodingErrorDomain);
}

TEST_F(AttachmentTest, BytesComeOnlyWithoutAnError) {
    using Call = std::function<void(const Outcome&)>;
    const std::vector<std::pair<Call, std::string>> calls{
        {[&](const Outcome& out) { service->gifContentWithGifId("g1", out, out.onFailure()); },
         gifService + "byGifId/g1"},
        {[&](const Outcome& out) { service->gifContentWithGifMediaId("m1", out, out.onFailure()); },
         gifService + "byMediaId/m1"},
        {[&](const Outcome& out) { service->giftUnboxingAnimation("w1", out, out.onFailure()); },
         gifts + "w1/unboxinganimation.json"},
        {[&](const Outcome& out) { service->giftCardAnimation("w1", out, out.onFailure()); },
         gifts + "w1/cardanimation.json"},
    };
    // Each call runs three times on its route: once with content, then with a plain 404 and with a
    // JSON error of status 500. Both failures must arrive as the library's own errors, whatever
    // the type of the body.
    for (const auto& [call, route] : calls) {
        SCOPED_TRACE(route);
        const Exchange delivered = backend.expect(route, Answer::data(gifBytes, "image/gif"));
        const Outcome bytes;
        call(bytes);
        EXPECT_EQ(valueOf(bytes.get()), toBytes(gifBytes));

        // Bodies of errors are not content.
        Answer notFound = Answer::data("Not found", "text/plain");
        notFound.statusCode = 404;
        for (const Answer& answer : {notFound, Answer::json(R"({"messageKey": "x"})", 500)}) {
            backend.expect(route, answer);
            const Outcome failed;
            call(failed);
            EXPECT_EQ(errorOf(failed.get()).domain(), ZNLErrorDomain);
        }
    }
    // The first of the three requests for byGifId/g1, the one that was answered with the GIF.
    EXPECT_EQ(backend.requests(calls[0].second)[0].headers["Accept"], "image/gif");

    // Neither content nor an error: the download's own failure, which has nothing more to tell.
    const auto silent = std::make_shared<ZNLAttachmentDefaultService>(std::make_shared<ImmediateService>(std::nullopt));
    const Outcome nothing;
    silent->gifContentWithGifId("g1", nothing, nothing.onFailure());
    const Awaited<Result<Image>> noPicture;
    silent->giftWrappingPlaceholder("w1", noPicture, noPicture.onFailure());
    for (const Error& error : {errorOf(nothing.get()), errorOf(noPicture.get())}) {
        EXPECT_EQ(error.code(), 107);
        EXPECT_EQ(error.domain(), ZNLErrorDomain);
        EXPECT_TRUE(error.userInfo().empty());
    }
}

TEST_F(AttachmentTest, IdsFromOtherUsersStayInTheirPlace) {
    // An id fills exactly one segment of the path, so "?", "#" and "%" are escaped: "a?b#c%d"
    // becomes a%3Fb%23c%25d.
    const Exchange placeholder = backend.expect(gifts + "a%3Fb%23c%25d/placeholder.jpeg", Answer::status(404));
    const Awaited<Result<Image>> picture;
    service->giftWrappingPlaceholder("a?b#c%d", picture, picture.onFailure());
    EXPECT_EQ(errorOf(picture.get()).domain(), ZNLErrorDomain);
    // Were the "?" left as it is, "b" would show up here as a query.
    EXPECT_EQ(placeholder.request().query(), "");

    std::vector<Outcome> refused;
    // Dot segments could lead the request to another route, also when they stand between slashes
    // or are already percent-encoded. All five calls refuse such ids with 107 instead of escaping
    // them.
    for (const std::string text : {"..", "../../privateCustomers", "a/./b", "%2e%2E"}) {
        refused.push_back(download(text));
        // The new place is added first, because the closures are made from `refused.back()`.
        refused.emplace_back();
        service->gifContentWithGifId(text, refused.back(), refused.back().onFailure());
        refused.emplace_back();
        service->giftCardAnimation(text, refused.back(), refused.back().onFailure());
        refused.emplace_back();
        service->giftUnboxingAnimation(text, refused.back(), refused.back().onFailure());
        const Awaited<Result<Image>> image;
        service->giftWrappingPlaceholder(text, image, image.onFailure());
        EXPECT_EQ(errorOf(image.get()).code(), 107);
    }
    for (const Outcome& outcome : refused) {
        EXPECT_EQ(errorOf(outcome.get()).code(), 107);
    }
    // Gives a request sent by mistake the time to reach the backend. The one that is counted is
    // the placeholder's from the start of the test.
    settle();
    EXPECT_EQ(backend.requests().size(), 1U);
}

TEST_F(AttachmentTest, DownloadsRunFourAtATimeAndCancelledOnesEndOnce) {
    std::vector<Exchange> held;
    // m9 gets no held route, as its request must not be sent.
    for (int index = 0; index < 9; ++index) {
        held.push_back(backend.hold(downloadRoute(index)));
    }
    std::vector<Outcome> outcomes;
    for (int index = 0; index < 10; ++index) {
        outcomes.push_back(download(fmt::format("m{}", index)));
    }
    const auto running = [&] { return backend.heldCount(); };
    settle();
    EXPECT_EQ(running(), 4U);

    // A queued one is never sent, and reports when its turn comes.
    service->cancelGifContentDownload("m9");
    // Neither text is the id of a download, so both calls must leave the others alone.
    service->cancelGifContentDownload("M9");
    service->cancelGifContentDownload("unknown");
    // A running one ends through its abandoned request.
    service->cancelGifContentDownload("m1");
    // The download reports 108 by itself; the backend notices the abandoned request in its own
    // time, hence the wait in the next check.
    EXPECT_EQ(errorOf(outcomes[1].get()).code(), 108);
    EXPECT_TRUE(eventually([&] { return held[1].wasAbandoned(); }));
    settle();
    // m4 has taken the place of m1, so m0, m2, m3 and m4 are running now.
    EXPECT_EQ(running(), 4U);

    // The order matters, since an exchange can be answered only once its download is running.
    // Answering m0 lets m5 start, m2 lets m6, m3 lets m7 and m4 lets m8. When m5 ends it is the
    // turn of m9, which reports its cancellation and sends nothing. `settle()` gives each
    // successor the time to start.
    for (int index : {0, 2, 3, 4, 5, 6, 7, 8}) {
        held[index].answer(Answer::data(gifBytes, "image/gif"));
        settle();
        EXPECT_LE(running(), 4U);
    }
    for (int index : {0, 2, 3, 4, 5, 6, 7, 8}) {
        EXPECT_EQ(valueOf(outcomes[index].get()), toBytes(gifBytes)) << index;
    }
    EXPECT_EQ(errorOf(outcomes[9].get()).code(), 108);
    EXPECT_TRUE(errorOf(outcomes[9].get()).userInfo().empty());
    // Taking over the place of m1 must not start m4 twice.
    EXPECT_EQ(backend.requests(downloadRoute(4)).size(), 1U);
}

TEST_F(AttachmentTest, OneCancelEndsEveryDownloadOfThatMediaIdFromAnyThread) {
    const Exchange first = backend.hold(downloadRoute(1));
    const Exchange other = backend.hold(downloadRoute(2));
    const Outcome running = download("m1");
    const Outcome otherMedia = download("m2");
    settle();
    // There is no `settle()` after this one: its start still waits on the main queue when the
    // cancel comes. With one it would be sent as well, and the count at the end would be 2.
    const Outcome queued = download("m1");

    // The join keeps this thread busy until the cancel has returned, so the cancel cannot wait for
    // work on the main queue.
    std::jthread([&] { service->cancelGifContentDownload("m1"); }).join();
    EXPECT_EQ(errorOf(running.get()).code(), 108);
    EXPECT_EQ(errorOf(queued.get()).code(), 108);
    EXPECT_TRUE(eventually([&] { return first.wasAbandoned(); }));
    // Does not wait: the download of m2 must still be open at this moment.
    EXPECT_FALSE(otherMedia.hasArrived());

    other.answer(Answer::data(gifBytes, "image/gif"));
    EXPECT_EQ(valueOf(otherMedia.get()), toBytes(gifBytes));
    EXPECT_EQ(backend.requests(downloadRoute(1)).size(), 1U);
}

TEST_F(AttachmentTest, ADownloadCancelledBeforeItsStartReportsOnTheThreadThatStartsIt) {
    // No queue is given here, so closures come on a thread of the service's choosing, and the test
    // looks at which one it is.
    const auto own = std::make_shared<ZNLAttachmentDefaultService>(transport);
    std::vector<Exchange> held;
    const std::vector<Outcome> running = heldDownloads(*own, 4, held);
    // All four places have to be taken before m4 is added, so that m4 is cancelled while it waits.
    EXPECT_TRUE(eventually([&] { return backend.heldCount() == 4; }));
    std::mutex mutex;
    std::optional<std::pair<int, bool>> cancelled;
    own->gifContentWithGifMediaId(
        "m4", [](const Bytes&) { ADD_FAILURE() << "A cancelled download succeeded."; },
        [&](const Error& error) {
            // The closure runs on another thread while the test keeps looking at `cancelled`, so
            // both sides take the lock.
            const std::lock_guard lock(mutex);
            cancelled = {error.code(), platform::Queue::main().isCurrent()};
        });
    own->cancelGifContentDownload("m4");

    // Frees a place. Only now does the turn of m4 come, and with it the report of its
    // cancellation.
    held[0].answer(Answer::data(gifBytes, "image/gif"));
    EXPECT_EQ(valueOf(running[0].get()), toBytes(gifBytes));
    EXPECT_TRUE(eventually([&] {
        const std::lock_guard lock(mutex);
        return cancelled.has_value();
    }));
    // 108 is the code of a cancelled download, and false says that the closure did not run on the
    // main queue.
    EXPECT_EQ(cancelled, std::make_pair(108, false));
    // Ends the downloads that are still held, so that none outlives the test.
    for (int index = 1; index < 4; ++index)
        held[index].answer(Answer::data(gifBytes, "image/gif"));
    for (int index = 1; index < 4; ++index)
        EXPECT_EQ(valueOf(running[index].get()), toBytes(gifBytes));
}

TEST_F(AttachmentTest, DownloadsOfAServiceThatWentAwayStillRunAndEndOnce) {
    auto own = std::make_shared<ZNLAttachmentDefaultService>(transport, platform::Queue::main());
    std::vector<Exchange> held;
    // Six downloads for four places: m4 and m5 are still waiting when the service goes.
    const std::vector<Outcome> outcomes = heldDownloads(*own, 6, held);
    settle();
    // Tells whether the last owner is gone. If a download kept the service alive, `expired()`
    // would be false and the rest of the test would show nothing.
    const std::weak_ptr<ZNLAttachmentDefaultService> gone = own;
    own.reset();
    EXPECT_TRUE(gone.expired());

    // The two that were still waiting for a place start when the first ones end.
    for (auto& exchange : held) {
        // Answering m0 starts m4 and answering m1 starts m5, so both are running before the loop
        // reaches them.
        exchange.answer(Answer::data(gifBytes, "image/gif"));
        settle();
    }
    for (const auto& outcome : outcomes) {
        EXPECT_EQ(valueOf(outcome.get()), toBytes(gifBytes));
    }
}

TEST_F(AttachmentTest, ADownloadAnsweredAtOnceEndsOnce) {
    const auto immediate =
        std::make_shared<ZNLAttachmentDefaultService>(std::make_shared<ImmediateService>(), platform::Queue::main());
    // Both closures count, so a second report shows up whether it is a success or a failure.
    int calls = 0;
    std::optional<Error> failure;
    immediate->gifContentWithGifMediaId(
        "m1", [&](const Bytes&) { ++calls; },
        [&](const Error& error) {
            ++calls;
            failure = error;
            // Called back in, from inside the download's own answer.
            immediate->cancelGifContentDownload("m1");
        });
    // Lets a second report arrive, if there is one, before the calls are counted. The cancel made
    // inside the closure must not cause one.
    settle();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(failure.value().code(), 108);
}

}  // namespace
}  // namespace tests
