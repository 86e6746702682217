/*
 * Exercises the loyalty service over a scripted backend: listing programmes and subscriptions,
 * subscribing, switching a subscription on and off, and ending it. Each step queues an answer,
 * calls the service, waits for the completion, and then checks the result and often the body that
 * was sent. Arguments that the service refuses by itself need no answer and come back before the
 * call returns, so those cases use a plain lambda. A null completion leaves no way to report a
 * failure and raises an exception instead.
 */
#include <gmock/gmock.h>

#include <Platform/Core/Text/Format.h>
#include <Tests/Support/Backend/BackendFixture.h>
#include <ZenopLib/Modules/LoyaltyModule/ZNLLoyaltyService.h>

namespace tests {
namespace {

using namespace zenop;
using testing::ElementsAre;

const std::string programId = "abcdef00-0000-4000-8000-000000000000";
// Has no method in front, because POST, PUT and DELETE all go to this path. The route below
// carries its own.
const std::string programRoute = "/smartphone/service/v22/privateCustomers/loyalties/program/" + programId;
const std::string subscriptionsRoute = "GET /smartphone/service/v22/privateCustomers/loyalties";

// The arguments of format follow the order of the text, where the title comes after the status,
// and not the order of the parameters.
std::string programJson(std::string_view title, std::string_view status = "ACTIVE") {
    return fmt::format(R"({{"programColor": "#fff", "programTitleTheme": "LIGHT", "programUuid": "{}",
                           "showOnPaymentScreen": true, "skipProgramPresentationScreen": false,
                           "status": "{}", "programTitle": "{}", "programNumber": "42",
                           "programValidThru": "12/25"}})",
                       programId, status, title);
}

class LoyaltyServiceTest : public BackendTest {
protected:
    ZNLLoyaltyDefaultService service{transport};
};

TEST_F(LoyaltyServiceTest, ListsProgrammesAndSubscriptions) {
    // An answer without a list means two things: for programmes it stays nullopt, for
    // subscriptions it becomes an empty list.
    backend.expect("GET /smartphone/service/v22/loyalties", Answer::json("{}"));
    Awaited<Result<std::optional<std::vector<ZNLMerchantLoyaltyResponse>>>> programs;
    service.getProgramsWithCompletionHandler(programs);
    EXPECT_EQ(valueOf(programs.get()), std::nullopt);

    backend.expect(subscriptionsRoute, Answer::json("{}"));
    Awaited<Result<std::vector<ZNLLoyaltySubscription>>> none;
    service.getSubscriptionsWithCompletionHandler(none);
    EXPECT_TRUE(valueOf(none.get()).empty());

    // Two entries that differ in title and status, so a list in the wrong order would be noticed.
    backend.expect(subscriptionsRoute, Answer::json(fmt::format(R"({{"merchantLoyalties": [{}, {}]}})",
                                                                programJson("A"), programJson("B", "INACTIVE"))));
    Awaited<Result<std::vector<ZNLLoyaltySubscription>>> listed;
    service.getSubscriptionsWithCompletionHandler(listed);
    const auto subscriptions = valueOf(listed.get());
    ASSERT_EQ(subscriptions.size(), 2U);
    EXPECT_EQ(subscriptions[0].loyaltyProgram->programTitle, "A");
    EXPECT_EQ(subscriptions[1].status, ZNLLoyaltySubscriptionStatus::inactive);
    EXPECT_EQ(subscriptions[1].programNumber, "42");
    EXPECT_EQ(subscriptions[1].programValidThru, "12/25");
    EXPECT_EQ(subscriptions[1].programUuid, uuid(programId));

    // PAUSED is not a status that can be read. One such entry fails the list as a whole instead of
    // being skipped, with code 5 and the underlying error as its cause.
    backend.expect(subscriptionsRoute,
                   Answer::json(fmt::format(R"({{"merchantLoyalties": [{}]}})", programJson("A", "PAUSED"))));
    Awaited<Result<std::vector<ZNLLoyaltySubscription>>> broken;
    service.getSubscriptionsWithCompletionHandler(broken);
    const Error error = errorOf(broken.get());
    EXPECT_EQ(error.code(), 5);
    EXPECT_EQ(error.userInfo()[Error::localizedFailureReasonKey].text(),
              "Parsing the json response failed in LoyaltyModule");
    EXPECT_TRUE(error.cause().has_value());
}

TEST_F(LoyaltyServiceTest, SubscribesWithTheCredentialsAndChecksTheValidThroughText) {
    // The route takes the status, so subscribing sends ACTIVE along with the credentials. Passcode
    // and number were not given and show up as null in the body.
    const Exchange save = backend.expect("POST " + programRoute, Answer::json(programJson("A")));
    Awaited<Result<ZNLLoyaltySubscription>> subscribed;
    service.subscribeToProgramWithProgramUuid(uuid(programId), std::nullopt, std::nullopt, "12/25", subscribed);
    EXPECT_EQ(valueOf(subscribed.get()).loyaltyProgram->programTitle, "A");
    EXPECT_EQ(save.request().json(),
              json(R"({"status": "ACTIVE", "passcode": null, "programNumber": null, "validThru": "12/25"})"));
    EXPECT_EQ(save.request().headers["Content-Type"], "application/json");

    // The formatter reads a month without its leading zero and a year in full, and the text goes as it stands.
    for (const char* readable : {"1/25", "12/2025"}) {
        const Exchange lenient = backend.expect("POST " + programRoute, Answer::json(programJson("B")));
        Awaited<Result<ZNLLoyaltySubscription>> accepted;
        service.subscribeToProgramWithProgramUuid(uuid(programId), std::nullopt, std::nullopt, std::string(readable),
                                                  accepted);
        EXPECT_TRUE(accepted.get().has_value());
        // Compares with the text as given: "1/25" must not be sent as "01/25", nor "12/2025" as
        // "12/25".
        EXPECT_EQ(lenient.request().json()["validThru"].text(), readable);
    }

    // Months 13 and 00 are out of range, "12-25" has the wrong separator, "12/25x" has a character
    // too many, and an empty text is not taken as no text. The check is the service's own, so no
    // answer is queued.
    for (const char* bad : {"13/25", "00/25", "12-25", "12/25x", ""}) {
        std::optional<Result<ZNLLoyaltySubscription>> refused;
        service.subscribeToProgramWithProgramUuid(uuid(programId), "1", "2", std::string(bad),
                                                  [&](Result<ZNLLoyaltySubscription> result) { refused = result; });
        ASSERT_TRUE(refused.has_value());
        // An unreadable text gets the same code, 600, as an argument that is missing altogether.
        EXPECT_EQ(errorOf(*refused).code(), 600);
        EXPECT_EQ(errorOf(*refused).localizedDescription(), "Non-null argument missing.");
    }

    backend.expect("POST " + programRoute, Answer::data("not json"));
    Awaited<Result<ZNLLoyaltySubscription>> unreadable;
    service.subscribeToProgramWithProgramUuid(uuid(programId), "1", "2", std::nullopt, unreadable);
    const Error error = errorOf(unreadable.get());
    EXPECT_EQ(error.code(), 5);
    // Code 5 as for the unreadable list of subscriptions, but without the reason text that the
    // list's error carries.
    EXPECT_TRUE(error.userInfo()[Error::localizedFailureReasonKey].isNull());

    backend.expect("POST " + programRoute, Answer::error(400, "qvapp_refused"));
    Awaited<Result<ZNLLoyaltySubscription>> refused;
    service.subscribeToProgramWithProgramUuid(uuid(programId), "1", "2", std::nullopt, refused);
    // A refusal with a key that has no meaning of its own for this call ends in the general code
    // 105.
    EXPECT_EQ(errorOf(refused.get()).code(), 105);
}

TEST_F(LoyaltyServiceTest, ChangesAndCancelsASubscription) {
    // Both answers wait on the same route and are used in the order queued, so the activation gets
    // ACTIVE and the deactivation INACTIVE.
    const Exchange activate = backend.expect("PUT " + programRoute, Answer::json(programJson("A")));
    const Exchange deactivate = backend.expect("PUT " + programRoute, Answer::json(programJson("A", "INACTIVE")));
    Awaited<Result<ZNLLoyaltySubscription>> active;
    service.activateSubscriptionWithProgramUuid(uuid(programId), active);
    EXPECT_EQ(valueOf(active.get()).status, ZNLLoyaltySubscriptionStatus::active);
    Awaited<Result<ZNLLoyaltySubscription>> inactive;
    service.deactivateSubscriptionWithProgramUuid(uuid(programId), inactive);
    EXPECT_EQ(valueOf(inactive.get()).status, ZNLLoyaltySubscriptionStatus::inactive);
    // Changing a subscription sends the status and nothing else, unlike subscribing, which sends
    // the credentials too.
    EXPECT_EQ(activate.request().json(), json(R"({"status": "ACTIVE"})"));
    EXPECT_EQ(deactivate.request().json(), json(R"({"status": "INACTIVE"})"));

    // Without a programme number the call is refused before a request is made, so the result can
    // be read straight away.
    std::optional<Result<>> missing;
    service.unsubscribeFromProgramWithProgramUuid(uuid(programId), std::nullopt,
                                                  [&](Result<> result) { missing = result; });
    EXPECT_EQ(errorOf(*missing).code(), 600);

    // A 204 has no body to decode, and that has to count as success.
    backend.expect("DELETE " + programRoute, Answer::status(204));
    Awaited<Result<>> cancelled;
    service.unsubscribeFromProgramWithProgramUuid(uuid(programId), "42", cancelled);
    valueOf(cancelled.get());

    backend.expect("DELETE " + programRoute, Answer::status(401));
    Awaited<Result<>> unauthorised;
    service.unsubscribeFromProgramWithProgramUuid(uuid(programId), "42", unauthorised);
    const Error error = errorOf(unauthorised.get());
    EXPECT_EQ(error.code(), 104);
    // The outer error has the same code as the one beneath it but no details, so looking at the
    // cause is what shows that the original was wrapped and not lost.
    EXPECT_TRUE(error.userInfo().empty());
    EXPECT_EQ(error.cause()->code(), 104);
}

TEST_F(LoyaltyServiceTest, RaisesForANullCompletionBeforeItLooksAtTheArguments) {
    // The programme id is missing as well, which by itself would be an ordinary refusal through
    // the completion. The exception shows that the completion is looked at first.
    const Exception raised = thrownBy([&] { service.activateSubscriptionWithProgramUuid(std::nullopt, nullptr); });
    EXPECT_EQ(raised.name(), "LoyaltyModule.exception.invalidArgument");
    EXPECT_EQ(raised.reason(), "Completion handler cannot be nil.");
    EXPECT_THROW(service.getProgramsWithCompletionHandler(nullptr), ZNLLoyaltyModuleException);
}

}  // namespace
}  // namespace tests
