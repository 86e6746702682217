/*
 * Checks the two backend lookups behind a beacon checkout, the merchant information and the
 * creation of a pairing. The fixture pairs a simulated beacon once and keeps its entry, which the
 * tests then pass to the services directly. Merchant answers come back through a completion,
 * pairing answers through a delegate together with the caller's token. Pairing requests stay
 * listed in the data source until they are answered, and that list is what a cancel works through.
 */
#include <thread>

#include <gmock/gmock.h>

#include <Platform/Core/Text/Format.h>
#include <Platform/Core/Text/Unicode.h>
#include <Tests/ZenopLib/Modules/SmartBeaconModule/BeaconCheckout.h>
#include <ZenopLib/Modules/SmartBeaconModule/ZNLMerchantInformationService.h>
#include <ZenopLib/Modules/SmartBeaconModule/ZNLSmartBeaconPairingDataSource.h>

namespace tests {
namespace {

using namespace platform;
using namespace zenop;

/// Writes down what the pairing data source answers.
class RecordingPairingDelegate final : public ZNLSmartBeaconPairingDataSourceDelegate {
public:
    void didReceivePairingResponse(const ZNLCreatePairingResponse& response, bool isCancelled,
                                   std::uint64_t token) override {
        responses.push_back({response.pairingUuid, isCancelled, token});
    }
    void didReceivePairingError(const Error& error, const Value& requestData, std::uint64_t token) override {
        // Errors are kept as pairs of code and token, in that order, which the comparisons below
        // rely on.
        errors.push_back({error.code(), token});
        lastRequestData = requestData;
    }

    struct Response {
        Uuid pairingUuid;
        bool isCancelled;
        std::uint64_t token;
    };
    std::vector<Response> responses;
    std::vector<std::pair<int, std::uint64_t>> errors;
    Value lastRequestData;
};

/// A transport whose requests never come back, and which counts what it is asked to cancel.
class SilentService final : public ZNLBackendService {
public:
    void setAuthenticationToken(std::string) override {}
    void setSessionCookie(HttpCookie) override {}
    void setCookiePolicy(CookieAcceptPolicy) override {}
    void removeSessionAndAuthenticationData() override {}
    void isRequestingURL(const Url&, std::function<void(std::shared_ptr<DataTask>, bool)>) override {}
    // The completion is dropped without a call, so a request sent here stays pending and can leave
    // the sender's list only through a cancel.
    void executeRequest(std::shared_ptr<ZNLBackendRequest>, RequestCompletion) override {}
    void cancelRequest(const std::shared_ptr<ZNLBackendRequest>&, bool) override { ++cancelled; }

    std::atomic<int> cancelled = 0;
};

/// A beacon in the air, paired once so that its entry carries the answers of an exchange.
class LookupTest : public BeaconCheckoutTest {
protected:
    // The whole checkout runs in the constructor, with the merchant answer scripted before the
    // radio starts. The major 7 and minor 9 turn up again in the pairing requests.
    LookupTest() {
        addBeacon({.major = 7, .minor = 9});
        backend.expect(merchantRoute, Answer::json(merchantJson()));
        approach();
        checkIn();
        entry = delegate->paired;
    }

    // The check waits for SetUp because a fatal assertion can't be used in a constructor. When it
    // fails here, the test body is skipped and the empty entry is not read.
    void SetUp() override { ASSERT_TRUE(entry) << "The beacon did not pair."; }

    std::optional<ZNLBeaconEntry> entry;
    const std::shared_ptr<ZNLSmartBeaconPairingDefaultDataSource> dataSource =
        std::make_shared<ZNLSmartBeaconPairingDefaultDataSource>(transport);
    const std::shared_ptr<RecordingPairingDelegate> pairingDelegate = std::make_shared<RecordingPairingDelegate>();
};

TEST_F(LookupTest, AMerchantAnswerIsCheckedAndCleared) {
    ZNLMerchantInformationService merchants(transport);
    struct Case {
        Answer answer;
        int code;  // 0 for a merchant
    };
    // Codes tell the failures apart: 3 for an answer without the merchant's UUID, 5 for a UUID of
    // the wrong type, and 107 for the server's status 500.
    const std::vector<Case> cases{
        {Answer::json(merchantJson()), 0},
        {Answer::json(R"({"merchantName": "Nobody"})"), 3},
        {Answer::json(R"({"merchantUuid": 12})"), 5},
        {Answer::status(500), 107},
    };
    for (const Case& each : cases) {
        backend.expect(merchantRoute, each.answer);
        Awaited<Result<ZNLMerchantInformationResponse>> answer;
        // A timeout of zero doesn't end the lookup at once: the scripted answers still arrive, and
        // none of the cases expects the timeout code 101.
        merchants.getMerchantInfoForBeacon(*entry->bleBeacon(), Seconds(0), answer);
        const auto& result = answer.get();
        if (each.code == 0) {
            EXPECT_EQ(valueOf(result).merchantName, "Corner Bakery");
            // The scripted answer has no loyalties at all, yet the field holds an empty list and
            // not an empty optional.
            EXPECT_TRUE(valueOf(result).merchantLoyalties.value().empty());
        } else {
            EXPECT_EQ(errorOf(result).code(), each.code);
        }
    }
    const Error missing = errorOf([&] {
        backend.expect(merchantRoute, Answer::json("{}"));
        Awaited<Result<ZNLMerchantInformationResponse>> answer;
        merchants.getMerchantInfoForBeacon(*entry->bleBeacon(), Seconds(0), answer);
        return answer.get();
    }());
    EXPECT_EQ(missing.localizedFailureReason(), "Missing value for field merchantUuid");
}

TEST_F(LookupTest, TheLookupGivesUpAfterItsOwnTimeout) {
    ZNLMerchantInformationService merchants(transport);
    const Exchange slow = backend.hold(merchantRoute);
    Awaited<Result<ZNLMerchantInformationResponse>> answer;
    merchants.getMerchantInfoForBeacon(*entry->bleBeacon(), Seconds(3.0), answer);
    advance(std::chrono::milliseconds(2900));
    EXPECT_FALSE(answer.hasArrived());
    // 2900 ms and 200 ms make 3100 ms, just past the limit of 3000. The two checks thus pin the
    // timeout to a span of 200 ms.
    advance(std::chrono::milliseconds(200));
    EXPECT_EQ(errorOf(answer.get()).code(), 101);
    slow.answer(Answer::json(merchantJson()));
}

TEST_F(LookupTest, ThePairingRequestCarriesTheBeaconAndNullsForWhatItDoesNotKnow) {
    dataSource->setDataSourceDelegate(pairingDelegate);
    // While the first delegate is alive, a second one is ignored. The answer checked below still
    // arrives at the first.
    dataSource->setDataSourceDelegate(std::make_shared<RecordingPairingDelegate>());
    const Exchange pairing = backend.expect(
        pairingsRoute,
        Answer::json(R"({"pairingState": "PAIRED", "pairingUuid": "11111111-0000-4000-8000-000000000001"})"));
    dataSource->createPairingUuidWithBeaconEntry(*entry, std::nullopt, 41);
    // The request is listed as soon as it is created. It leaves the list when its answer has been
    // handled, as the last line of the test checks.
    EXPECT_EQ(dataSource->pairingRequests().size(), 1U);
    const Value body = pairing.request().json();
    const std::string text = pairing.request().body;
    settle();

    // The UUID is sent in lower case, although the constant is written in upper case.
    EXPECT_EQ(body["beaconUuid"], Value(toLower(beaconServiceText)));
    EXPECT_EQ(body["major"], Value(7));
    EXPECT_EQ(body["minor"], Value(9));
    EXPECT_EQ(body["lastBeaconSignal"], Value(0));
    // Searching the raw text shows that each key is present with a null, and not simply left out.
    for (const char* key : {"beaconSignalTimestamps", "beaconSignalValues", "trigger", "preConfirmation"}) {
        EXPECT_THAT(text, testing::HasSubstr(fmt::format("\"{}\":null", key)));
    }
    // The challenge begins with the time in milliseconds, which is not text.
    EXPECT_TRUE(body["challenge"].isNull());
    ASSERT_EQ(pairingDelegate->responses.size(), 1U);
    EXPECT_FALSE(pairingDelegate->responses[0].isCancelled);
    // The token comes back unchanged, which lets a caller match an answer to its request.
    EXPECT_EQ(pairingDelegate->responses[0].token, 41U);
    EXPECT_TRUE(dataSource->pairingRequests().empty());
}

TEST_F(LookupTest, ADelegateThatHasGoneMakesRoomForTheNext) {
    auto gone = std::make_shared<RecordingPairingDelegate>();
    dataSource->setDataSourceDelegate(gone);
    // The data source doesn't keep its delegate alive, so this destroys it and frees the place.
    // The next delegate is accepted, and the one after that is ignored again.
    gone.reset();
    dataSource->setDataSourceDelegate(pairingDelegate);
    dataSource->setDataSourceDelegate(std::make_shared<RecordingPairingDelegate>());
    backend.expect(pairingsRoute, Answer::status(500));
    dataSource->createPairingUuidWithBeaconEntry(*entry, std::nullopt, 5);
    settle();
    EXPECT_EQ(pairingDelegate->errors, (std::vector<std::pair<int, std::uint64_t>>{{107, 5}}));
}

TEST_F(LookupTest, ACancelledRequestThatRanAnswersAsCancelledAndFailuresCarryTheBody) {
    dataSource->setDataSourceDelegate(pairingDelegate);
    const Exchange running = backend.hold(pairingsRoute);
    dataSource->createPairingUuidWithBeaconEntry(*entry, std::nullopt, 1);
    running.request();
    dataSource->cancelPairingRequests();
    running.answer(
        Answer::json(R"({"pairingState": "PAIRED", "pairingUuid": "11111111-0000-4000-8000-000000000001"})"));
    settle();
    ASSERT_EQ(pairingDelegate->responses.size(), 1U);
    // A request cancelled after it ran still reports a response, marked as cancelled, and not an
    // error. Whoever receives it has to look at the flag before using the pairing.
    EXPECT_TRUE(pairingDelegate->responses[0].isCancelled);

    backend.expect(pairingsRoute, Answer::status(401));
    dataSource->createPairingUuidWithBeaconEntry(*entry, std::nullopt, 2);
    settle();
    backend.expect(pairingsRoute, Answer::json(R"({"pairingState": "PAIRED"})"));
    dataSource->createPairingUuidWithBeaconEntry(*entry, std::nullopt, 3);
    settle();
    // Token 2 met the status 401 and got code 104; token 3 got an answer without a pairing UUID
    // and code 1. The cancelled request with token 1 adds no error.
    EXPECT_EQ(pairingDelegate->errors, (std::vector<std::pair<int, std::uint64_t>>{{104, 2}, {1, 3}}));
    // The error hands back the body of the failed request, so the receiver can still see which
    // beacon it was for.
    EXPECT_EQ(pairingDelegate->lastRequestData["major"], Value(7));
}

TEST_F(LookupTest, PairingsSentFromSeveralThreadsAtOnceAreAllKeptForTheirCancel) {
    const auto silent = std::make_shared<SilentService>();
    const auto source = std::make_shared<ZNLSmartBeaconPairingDefaultDataSource>(silent);
    constexpr int threads = 8;
    constexpr int perThread = 200;
    {
        std::vector<std::jthread> senders;
        for (int thread = 0; thread < threads; ++thread) {
            senders.emplace_back([&] {
                for (int index = 0; index < perThread; ++index) {
                    // All threads use the same tokens, 0 to 199. A list keyed by token would end
                    // up with 200 requests and not 1600.
                    source->createPairingUuidWithBeaconEntry(*entry, std::nullopt, index);
                }
            });
        }
    }
    // The senders were joined at the end of the block above, so the list is complete when it is
    // counted: 8 threads with 200 requests each make 1600.
    EXPECT_EQ(source->pairingRequests().size(), std::size_t{threads * perThread});
    source->cancelPairingRequests();
    // One cancel for each listed request: a request lost in the list or cancelled twice would
    // change the sum.
    EXPECT_EQ(silent->cancelled, threads * perThread);
}

}  // namespace
}  // namespace tests
