/*
 * Tests the account models and services against a scripted backend. A service test first tells the
 * backend which route to expect and what to answer, then calls the service with an Awaited as the
 * callback and takes the outcome from it; where the request matters, the Exchange returned by
 * `expect` gives access to it. The model tests decode JSON texts directly, and the last tests
 * check how client categories are ranked.
 */
#include <Platform/Core/Json/Coding.h>
#include <Platform/Core/Text/Format.h>
#include <Tests/Support/Backend/BackendFixture.h>
#include <ZenopLib/Commons/Coding/DataInitializable.h>
#include <ZenopLib/Modules/AccountModule/ZNLAccountService.h>
#include <ZenopLib/Modules/AccountModule/ZNLZenopIdService.h>

namespace tests {
namespace {

using namespace zenop;

// Holds no HTTP method, because the tests put GET, PUT or DELETE in front of it. The summary route
// is only read and includes its method.
constexpr auto zenopIdRoute = "/smartphone/service/zenopidservice/v1/zenopid";
constexpr auto summaryRoute = "GET /smartphone/service/v22/accountSummary";

const std::string address = R"({"city": "Bern", "countryName": "CH", "firstName": "Anna", "lastName": "Muster",
                                "postalCode": "3000", "streetNameAndNumber": "Gasse 1"})";

// Doubled braces are literal ones in the format text. `extra` lands right before the closing
// brace, so it must be empty or start with a comma, as in `, "nationality": "CH"`. The address is
// used twice, as the default and in the list.
std::string zenopIdJson(std::string_view extra = "", std::string_view source = "SELF_DECLARED") {
    return fmt::format(R"({{"defaultPhoneNumber": {{"value": "+41"}}, "defaultShippingAddress": {0}, "emails": [],
                            "phoneNumbers": [{{"value": "+41"}}], "shippingAddresses": [{0}], "source": "{1}",
                            "vehicles": [{{"licensePlateNumber": "BE 1", "type": "CAR"}}]{2}}})",
                       address, source, extra);
}

TEST(ZenopIdModelTest, OptionalFieldsAreNullWhenAbsentExceptTheDateOfBirth) {
    const auto minimal = valueOf(decode<ZNLZenopId>(zenopIdJson(R"(, "defaultEmail": null)")));
    EXPECT_FALSE(minimal.defaultEmail);
    EXPECT_EQ(minimal.source, ZNLZenopIdSource::selfDeclared);
    const Value written = valueOf(parseJson(encode(minimal)));
    // The date of birth is left out when absent, while the other optional fields are written as
    // null.
    EXPECT_FALSE(written.dictionary()->contains("dateOfBirth"));
    for (const auto key : {"defaultEmail", "defaultVehicle", "domicile", "nationality", "registeredPhoneNumber"}) {
        EXPECT_TRUE(written.dictionary()->contains(key) && written[key].isNull()) << key;
    }
    EXPECT_EQ((*written["vehicles"].list())[0]["type"], "CAR");

    const auto full = valueOf(decode<ZNLZenopId>(zenopIdJson(R"(, "dateOfBirth": "1990-05-03", "nationality": "CH")")));
    EXPECT_EQ(full.dateOfBirth, (DateComponents{.year = 1990, .month = 5, .day = 3}));
    // The date is kept as year, month and day numbers, so 05 and 03 come back without their
    // leading zeros.
    EXPECT_EQ(valueOf(parseJson(encode(full)))["dateOfBirth"], "1990-5-3");
    // Text that is not a date in the expected form empties this field only; the rest of the object
    // still decodes.
    EXPECT_FALSE(valueOf(decode<ZNLZenopId>(zenopIdJson(R"(, "dateOfBirth": "3 May 1990")"))).dateOfBirth);
}

TEST(ZenopIdModelTest, UnknownSourcesAndVehicleTypesFailTheWholeObject) {
    EXPECT_EQ(errorOf(decode<ZNLZenopId>(zenopIdJson("", "imported"))).localizedDescription(),
              "Unsupported case: imported for ZNLZenopIdSource");
    std::string lorry = zenopIdJson();
    // CAR occurs once in the text, as the vehicle's type, so the first match is the right one.
    lorry.replace(lorry.find("CAR"), 3, "LORRY");
    EXPECT_EQ(errorOf(decode<ZNLZenopId>(lorry)).localizedDescription(), "Unsupported case: LORRY for ZNLVehicleType");
    std::string noVehicles = zenopIdJson();
    // The 10 characters are the eight letters and both quotes. Renaming the key leaves the object
    // without its required list, and an unknown key does not make up for that.
    noVehicles.replace(noVehicles.find("\"vehicles\""), 10, "\"cars\"");
    EXPECT_FALSE(decode<ZNLZenopId>(noVehicles));
    EXPECT_EQ(errorOf(fromData<ZNLZenopId>(nullptr)).localizedDescription(),
              "Unable to instantiate ZNLZenopId with nil data");
}

class ZenopIdServiceTest : public BackendTest {
protected:
    // Uses the fixture's transport, so that its requests meet what `backend` expects.
    ZNLZenopIdDefaultService service{transport};
};

// The same 404 answer means two things: reading reports success without an id, while an import
// passes the error on.
TEST_F(ZenopIdServiceTest, ANotFoundMeansNoneForReadingOnly) {
    backend.expect(std::string("GET ") + zenopIdRoute, Answer::error(404, "qvapp_none"));
    const Awaited<Result<std::optional<ZNLZenopId>>> read;
    service.zenopId(read);
    EXPECT_FALSE(valueOf(read.get()));

    backend.expect("GET /smartphone/service/zenopidservice/v1/import", Answer::error(404, "qvapp_none"));
    const Awaited<Result<ZNLZenopId>> imported;
    service.importZenopId(imported);
    EXPECT_EQ(statusCode(errorOf(imported.get())), 404);

    // The id comes wrapped in an object under the key zenopId, in the answer here and in the
    // request that writes it.
    const Exchange found =
        backend.expect(std::string("GET ") + zenopIdRoute, Answer::json("{\"zenopId\": " + zenopIdJson() + "}"));
    const Awaited<Result<std::optional<ZNLZenopId>>> again;
    service.zenopId(again);
    EXPECT_EQ(valueOf(again.get())->defaultShippingAddress.city, "Bern");
    EXPECT_EQ(found.request().headers["Accept"], "application/json");
    EXPECT_EQ(found.request().query(), "");

    // An answer that succeeds but lacks the zenopId key is a decoding error. It must not pass for
    // having no id, which only the 404 stands for.
    backend.expect(std::string("GET ") + zenopIdRoute, Answer::json(R"({"id": {}})"));
    const Awaited<Result<std::optional<ZNLZenopId>>> unreadable;
    service.zenopId(unreadable);
    EXPECT_EQ(errorOf(unreadable.get()).domain(), decodingErrorDomain);
}

TEST_F(ZenopIdServiceTest, WritesAndDeletesSucceedWithAnyBody) {
    // The answer cannot be parsed, and the write succeeds all the same, so only the status counts.
    const Exchange write = backend.expect(std::string("PUT ") + zenopIdRoute, Answer::json("not JSON"));
    const Awaited<Result<>> written;
    service.createOrUpdate(valueOf(decode<ZNLZenopId>(zenopIdJson())), written);
    // The outcome carries no value, so unwrapping it is the whole check.
    valueOf(written.get());
    EXPECT_EQ(write.request().headers["Content-Type"], "application/json");
    EXPECT_EQ(write.request().json()["zenopId"]["source"], "SELF_DECLARED");
    // An absent email is sent as an explicit null and not left out.
    EXPECT_TRUE(write.request().json()["zenopId"]["defaultEmail"].isNull());

    const Exchange removal = backend.expect(std::string("DELETE ") + zenopIdRoute, Answer::json(R"({"gone": true})"));
    const Awaited<Result<>> deleted;
    service.deleteZenopId(deleted);
    valueOf(deleted.get());
    // A removal sends no body and therefore no content type either.
    EXPECT_EQ(removal.request().body, "");
    EXPECT_FALSE(removal.request().headers.contains("Content-Type"));

    // The body is ignored for successes only; an error status still reaches the caller.
    backend.expect(std::string("DELETE ") + zenopIdRoute, Answer::error(409, "qvapp_busy"));
    const Awaited<Result<>> refused;
    service.deleteZenopId(refused);
    EXPECT_EQ(statusCode(errorOf(refused.get())), 409);
}

TEST_F(ZenopIdServiceTest, TheAccountSummaryDecodesWithOrWithoutItsSummaries) {
    ZNLAccountDefaultService accounts(transport);
    const auto fetch = [&] {
        // Each call gets a new Awaited, so an outcome cannot be mixed up with that of an earlier
        // call.
        const Awaited<Result<ZNLAccountSummaryResponse>> outcome;
        accounts.fetchAccountSummary(outcome);
        return outcome.get();
    };
    // Holds the members without the outer braces, so that each case below can add its own before
    // closing the object.
    const std::string required = R"("automaticConfirmationLimit": {"amount": 50, "currency": "CHF"},
        "p2pSettings": {"hasDefaultReceivingAccount": true, "isDefaultReceivingAccount": false,
                        "isP2PEnabled": true, "otherAccountsRegistered": false})";
    backend.expect(summaryRoute, Answer::json("{" + required + R"(, "zenopIdSummary": null})"));
    const auto minimal = valueOf(fetch());
    EXPECT_FALSE(minimal.zenopIdSummary);
    EXPECT_EQ(minimal.automaticConfirmationLimit.amount, decimal("50"));
    EXPECT_TRUE(minimal.p2pSettings.isP2PEnabled);
    const Value written = valueOf(parseJson(encode(minimal)));
    // One summary was absent and the other null; both are left out on writing, unlike the null
    // fields of ZNLZenopId.
    EXPECT_FALSE(written.dictionary()->contains("challengesSummary"));
    EXPECT_FALSE(written.dictionary()->contains("zenopIdSummary"));

    backend.expect(summaryRoute, Answer::json("{" + required + R"(, "challengesSummary": {"latestBadges": [],
                                                 "totalNumberOfBadges": 3}, "zenopIdSummary": {"firstName": "A",
                                                 "lastName": "B"}})"));
    const auto full = valueOf(fetch());
    EXPECT_EQ(full.challengesSummary->totalNumberOfBadges, 3);
    EXPECT_EQ(full.zenopIdSummary->lastName, "B");

    // A summary may be missing, but one that is present must be complete: the first body lacks
    // lastName. The second lacks the required p2pSettings.
    for (const std::string& body :
         {"{" + required + R"(, "zenopIdSummary": {"firstName": "A"}})",
          std::string(R"({"automaticConfirmationLimit": {"amount": 1, "currency": "CHF"}})")}) {
        backend.expect(summaryRoute, Answer::json(body));
        EXPECT_EQ(errorOf(fetch()).domain(), decodingErrorDomain) << body;
    }
    backend.expect(summaryRoute, Answer::error(500, "qvapp_down"));
    EXPECT_EQ(statusCode(errorOf(fetch())), 500);

    // A success without a body has no data to decode.
    for (const Answer& bodiless : {Answer::status(204), Answer::data("")}) {
        backend.expect(summaryRoute, bodiless);
        const Error error = errorOf(fetch());
        EXPECT_TRUE(isZNLErrorWithCode(error, ZNLErrorCode::parsing)) << error.description();
        EXPECT_EQ(error.localizedDescription(), "Unable to instantiate ZNLAccountSummaryResponse with nil data");
    }
}

TEST(ClientCategoryTest, TheHigherFirstCategoryComparesAsMinusOne) {
    using enum ZNLClientCategory;
    const ZNLClientCategoryComparator comparator;
    // The result is seen from the first argument: -1 if it ranks higher, 1 if lower. So cat2
    // against cat1 gives -1, and `none` ranks below cat1.
    const std::tuple<ZNLClientCategory, ZNLClientCategory, int> cases[] = {
        {cat1, cat1, 0}, {cat1, cat2, 1}, {cat2, cat1, -1}, {cat3a, cat3b, 1}, {cat4, cat3b, -1}, {none, cat1, 1},
    };
    for (const auto& [first, second, expected] : cases) {
        EXPECT_EQ(static_cast<int>(comparator.compare(first, second)), expected);
    }
    // cat3b against cat3a compares as -1, which means higher, so this holds and the reverse does
    // not. Equal categories satisfy both checks.
    EXPECT_TRUE(comparator.isCategoryHigherThanOrEqualTo(cat3b, cat3a));
    EXPECT_FALSE(comparator.isCategoryHigherThanOrEqualTo(cat3a, cat3b));
    EXPECT_TRUE(comparator.isCategoryLowerThanOrEqualTo(cat2, cat2));
    EXPECT_TRUE(comparator.isCategoryHigherThanOrEqualTo(cat2, cat2));
    // A raw value outside the range yields nothing: 7 is still a state, 8 is not.
    EXPECT_FALSE(authenticationState(8));
    EXPECT_TRUE(authenticationState(7));
}

TEST(ClientCategoryTest, AHostsOwnComparisonDecidesBothChecks) {
    // Ranks every category the same: the checks hold both ways where the default rank says otherwise.
    struct EveryCategoryAlike : ZNLClientCategoryComparator {
        // Overriding this one method is enough, because both checks ask it for the order.
        ZNLComparisonResult compare(ZNLClientCategory, ZNLClientCategory) const override {
            return ZNLComparisonResult::orderedSame;
        }
    };
    const EveryCategoryAlike alike;
    // The calls go through the base type, as they would in code that knows only the default
    // comparator, so the override has to be found by virtual dispatch.
    const ZNLClientCategoryComparator& comparator = alike;
    // With the default ranking this check and the next would both be false: cat3a is below cat3b,
    // and cat2 is above cat1.
    EXPECT_TRUE(comparator.isCategoryHigherThanOrEqualTo(ZNLClientCategory::cat3a, ZNLClientCategory::cat3b));
    EXPECT_TRUE(comparator.isCategoryLowerThanOrEqualTo(ZNLClientCategory::cat2, ZNLClientCategory::cat1));
}

}  // namespace
}  // namespace tests
