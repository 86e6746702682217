#include <Tests/Support/Backend/BackendFixture.h>
#include <ZenopLib/Modules/BnplModule/ZNLBnplService.h>

namespace tests {
namespace {

using namespace zenop;

constexpr auto readRoute = "GET /smartphone/service/v22/privateCustomers/bnplPreferences";
constexpr auto writeRoute = "PUT /smartphone/service/v22/privateCustomers/bnplPreferences";

class BnplServiceTest : public BackendTest {
protected:
    Awaited<Result<ZNLGetBnplPreferencesResponse>> read() {
        const Awaited<Result<ZNLGetBnplPreferencesResponse>> outcome;
        service.bnplPreferences(outcome);
        return outcome;
    }

    Result<> write(bool enabled) {
        const Awaited<Result<>> outcome;
        service.update({.enabled = enabled}, outcome);
        return outcome.get();
    }

    ZNLBnplDefaultService service{transport};
};

TEST_F(BnplServiceTest, EachReadAsksTheBackendWithoutWaitingForAnother) {
    const Exchange slowCall = backend.hold(readRoute);
    const auto slow = read();
    EXPECT_EQ(slowCall.request().line(), readRoute);
    EXPECT_EQ(slowCall.request().headers["Accept"], "application/json");

    backend.expect(readRoute, Answer::json(R"({"bnplPreferences": {"enabled": true}})"));
    const auto plain = valueOf(read().get());
    EXPECT_TRUE(plain.bnplPreferences.enabled);
    EXPECT_EQ(encode(plain), R"({"bnplPreferences":{"enabled":true}})");

    slowCall.answer(Answer::json(
        R"({"bnplPreferences": {"enabled": false}, "activateUofLink": "no link", "bnplPortalLink": "app://portal"})"));
    const auto linked = valueOf(slow.get());
    EXPECT_FALSE(linked.bnplPreferences.enabled);
    EXPECT_EQ(linked.activateUofLink, "no link");
    EXPECT_EQ(linked.bnplPortalLink, "app://portal");
}

TEST_F(BnplServiceTest, AMalformedAnswerGivesTheDecodersError) {
    for (const auto body : {"{}", R"({"bnplPreferences": {}})", R"({"bnplPreferences": {"enabled": "true"}})"}) {
        backend.expect(readRoute, Answer::json(body));
        EXPECT_EQ(errorOf(read().get()).domain(), decodingErrorDomain) << body;
    }
}

TEST_F(BnplServiceTest, AWriteSucceedsWithAnyBody) {
    for (const bool enabled : {false, true}) {
        const Exchange call = backend.expect(writeRoute, Answer::json("not JSON"));
        EXPECT_TRUE(write(enabled));
        EXPECT_EQ(call.request().json(), (Dictionary{{"bnplPreferences", Dictionary{{"enabled", enabled}}}}));
        EXPECT_EQ(call.request().headers["Content-Type"], "application/json");
    }
}

TEST_F(BnplServiceTest, TheTransportsErrorsArriveUnchanged) {
    backend.expect(readRoute, Answer::status(401));
    EXPECT_TRUE(isZNLErrorWithCode(errorOf(read().get()), 104));

    backend.expect(writeRoute, Answer::error(400, "qvapp_refused"));
    EXPECT_TRUE(isZNLErrorWithCode(errorOf(write(true)), 105));
}

}  // namespace
}  // namespace tests
