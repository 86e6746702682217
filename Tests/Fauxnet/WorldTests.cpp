/*
 * Sends requests to a mock backend and compares status lines, headers and bodies with fixed
 * expectations. Most tests run on a MockWorld fixture: a configure call on one of the server's
 * service groups swaps the answer of a route, and the next get, post or put shows the swap. A
 * configured answer stays until another configure call replaces it, so the order of calls within a
 * test matters, and the loops over variants restore the defaults after each round. A few tests do
 * without the fixture and build their own server, look at the routing table directly, or decode a
 * record with no server at all.
 */
#include <gmock/gmock.h>

#include <Platform/Core/Queues/Clock.h>
#include <Platform/Core/Text/Regex.h>
#include <Tests/Fauxnet/MockWorld.h>
#include <Tests/Fauxnet/RawClient.h>

namespace tests {
namespace {

using testing::HasSubstr;
using testing::Not;

// The subclasses add nothing; TEST_F takes the suite name from the fixture class, so each of them
// gives one area its own suite.
class Login : public MockWorld {};
class Registration : public MockWorld {};
class OAuth : public MockWorld {};
class User : public MockWorld {};
class SmallGroups : public MockWorld {};

const std::string tokenPath = "/tokens/v2/jwt/privatecustomer";
const std::string userPath = "/external/users/current";
const std::string startPath = "/exposed/issuers/anything/authorization";
// The segment after authorization is the authorizationUuid that the answer to startPath reports.
// With another value in its place the route answers 404.
const std::string completePath = "/exposed/authorization/n8ebqti4-me0l-1r61-q0ws-hj26817822uj/rmcircrysguvv";

// Builds a complete header line, CRLF included, because jsonHead takes its extra headers as raw
// text. It reads default settings, so it does not fit a server that was built with other
// credentials.
std::string tokenHeader() {
    return "REG-TOKEN: " + MockSettings().deviceCredentialToken + "\r\n";
}

TEST_F(Login, TheLastVariantOfTheTokenRouteAnswers) {
    const auto login = server.loginServices();
    const auto pair = post(tokenPath);
    // The expected length is that of the body just received, so this also ties the Content-Length
    // header to the bytes that arrived.
    EXPECT_EQ(pair.head, jsonHead("200 OK", pair.body.size()));
    EXPECT_EQ(writeJson(pair.json()), R"({"longLivedToken":{"token":"QuoxBelmBrief","tokenLifetime":10},)"
                                      R"("shortLivedToken":{"token":"QuoxBelmWide","tokenLifetime":100}})");
    // Routes are told apart by method as well as by path: the path that answers a POST is unknown
    // to a GET.
    EXPECT_EQ(get(tokenPath).status, 404);

    login->configureJWTPinChangeNeededResponse();
    // The length still comes from the first answer, so the reset variant has to send a body
    // exactly as long as the default one.
    EXPECT_EQ(post(tokenPath).head, jsonHead("200 OK", pair.body.size(), "X-Status: RESET\r\n"));

    login->configureJWTUserLockedResponse();
    // Written out in full, which pins the header order too: X-Status stands before Content-Type.
    // The reason phrase remains OK although the status is 401.
    EXPECT_EQ(post(tokenPath).head,
              "HTTP/1.1 401 OK\r\nX-Status: LOCKED\r\nContent-Type: application/json\r\nContent-Length: 0\r\n");

    login->configureJWTPinIncorrectResponse();
    const auto incorrect = post(tokenPath);
    EXPECT_EQ(incorrect.head, jsonHead("401 OK", incorrect.body.size(), "X-Status: PIN_INCORRECT\r\n"));
    // Compared as raw text because the leading tab is part of the body and is counted in
    // Content-Length; parsing would hide it.
    EXPECT_EQ(incorrect.body,
              "\t"
              R"({"messageKey": "authservice_remaining_retries_2", "message": "authservice_remaining_retries_2", )"
              R"("reason": "authservice_remaining_retries_2"})");

    login->configureJWTDefaultResponse();
    EXPECT_EQ(post(tokenPath).head, pair.head);
}

TEST_F(Login, SetsAndChangesThePin) {
    EXPECT_EQ(put("/service/v3/privateCustomers/setPinWithSecurityContact").head, jsonHead("204 OK", 0));
    EXPECT_EQ(put("/v1/users/a/b").body, R"({"status":"OK"})");
    // The users route needs something after its last slash: a/b matches, an empty rest does not.
    EXPECT_EQ(put("/v1/users/").status, 404);
}

TEST(Settings, ReplaceEveryCredentialThatTheMockHandsOut) {
    // One value holds a quote and another a backslash. Both must come back from the JSON parser
    // unchanged, which works only if the server escapes them when it writes them into a body.
    FauxnetServer server({.longLivedToken = "lo\"ng",
                          .shortLivedToken = "short",
                          .devicePassword = "pass\\word",
                          .deviceCredentialToken = "credential",
                          .oauthToken = "oauth"});
    // This server is built by hand, so the default routes have to be installed and the server
    // started before the first request.
    server.configureDefaultResponses();
    server.start();

    const auto pair = curl(server, "POST", tokenPath).json();
    EXPECT_EQ(pair["longLivedToken"]["token"], "lo\"ng");
    EXPECT_EQ(pair["shortLivedToken"]["token"], "short");
    const auto credential = curl(server, "PUT", "/public/registration/devices/current/credential");
    EXPECT_EQ(credential.json()["devicePassword"], "pass\\word");
    // The line breaks on both sides make sure that the credential is the whole header value and
    // not just the beginning of a longer one.
    EXPECT_THAT(credential.head, HasSubstr("\r\nREG-TOKEN: credential\r\n"));
    EXPECT_EQ(curl(server, "PUT", completePath).body, R"({"jwt_token":"oauth"})");
}

TEST_F(Registration, EveryFlowSucceeds) {
    // Stands for "no body" in the table below; the loop substitutes it for an answer whose body is
    // empty.
    const Value empty;
    const Value credential = json(R"({"devicePassword":"7c1b93a5-2e6f-4d08-9b3a-e5f1c0d2a6b4"})");
    const Value ready = json(R"({"transactionStatus":"READY"})");
    const Value challenge = json(R"({"codeChallenge":"quitetangledpuzzlestring","state":"brelid"})");
    const Value device = json(R"({"addedValueServicesEnabled":true,"deviceUuid":"d3a61bd0-a41c-11e6-80f5-76304dec7eb7",
        "privateCustomerUuid":"35ca44a0-a7e5-11e6-80f5-76304dec7eb7",
        "zenopFinancialAccountId":"2b065723-acef-469a-ad4a-2ee32aad7f74"})");
    const Value account = json(R"({"financialAccountId":3,"deviceUuid":"d3a61bd0-a41c-11e6-80f5-76304dec7eb7",
        "privateCustomerUuid":"35ca44a0-a7e5-11e6-80f5-76304dec7eb7",
        "zenopFinancialAccountId":"2b065723-acef-469a-ad4a-2ee32aad7f74"})");
    const Value selection = json(R"({"deviceUuid":"a1526cdc-86ea-4454-9981-c1106a46d936",
        "privateCustomerUuid":"e7046b46-52d3-4c94-8652-6d19c6d8be3f",
        "zenopFinancialAccountId":"1dffd174e1d84648b40b92a5111aa86e"})");
    // Fetched from the kobil route and then used as the expected body of six other registration
    // flows, so those are checked for equality with this answer. The number checked next anchors
    // the list to a known value.
    const Value accounts = get("/public/registration/kobil/users/current/accounts").json();
    EXPECT_EQ(accounts["accounts"].list()->at(1)["bcnr"], 7870);

    // Each row stands for one request per flow. The first row, for example, becomes
    // /public/registration/issuers/abc/phone-numbers and
    // /public/reboarding/issuers/abc/phone-numbers, both with the same expected answer.
    const struct {
        std::string method;
        std::string pathFormat;
        // One flow name is written with U+2010 hyphens and differs from its ASCII twin in the body
        // it receives. The same characters percent-encoded as %E2%80%90 get a 404, so paths are
        // matched without decoding them.
        std::vector<std::string> flows;
        std::string status;
        // The whole head is compared, so false means that the REG-TOKEN header must be absent, not
        // merely that it goes unchecked.
        bool hasToken;
        Value body;
    } routes[] = {
        {"POST", "{}/issuers/abc/phone-numbers", {"registration", "reboarding"}, "201 OK", true, empty},
        {"POST", "{}/devices/current/verify-otp", {"registration", "reboarding"}, "204 OK", true, empty},
        {"PUT", "{}/devices/current/credential", {"registration"}, "200 OK", true, credential},
        {"POST", "{}/devices/current/credential", {"reboarding"}, "200 OK", true, credential},
        {"POST", "{}/devices/current/code-challenge", {"registration", "reboarding"}, "200 OK", false, challenge},
        {"POST", "{}/devices/current/uuid", {"reboarding"}, "204 OK", true, empty},
        {"PUT", "{}/kobil/users/current", {"registration", "reboarding"}, "201 OK", true, empty},
        {"GET", "{}/kobil/users/current/status", {"registration", "reboarding"}, "200 OK", true, ready},
        {"PUT",
         "{}/debitcard-challenge/users/current/challenge",
         {"registration", "reboarding"},
         "204 OK",
         true,
         empty},
        {"PUT",
         "reboarding/{}/devices/current",
         {"oauth2", "app\u2010switch\u2010oauth", "v2/debitcard-challenge", "kobil"},
         "200 OK",
         true,
         device},
        {"PUT",
         "reboarding/{}/devices/current",
         {"app-switch-oauth", "debitcard", "app-switch", "app-switch-token", "ebanking"},
         "200 OK",
         true,
         account},
        {"PUT", "reboarding/{}/devices/current", {"app%E2%80%90switch%E2%80%90oauth"}, "404 Not found", false, empty},
        {"PUT",
         "registration/{}/users/current",
         {"oauth2", "app-switch-oauth", "v2/debitcard-challenge", "app-switch", "app-switch-token", "ebanking"},
         "200 OK",
         false,
         accounts},
        {"POST",
         "registration/{}/users/current/accounts/CH1/select",
         {"oauth2", "app-switch-oauth", "debitcard", "debitcard-challenge", "app-switch", "app-switch-token",
          "ebanking", "kobil"},
         "200 OK",
         false,
         selection},
    };
    for (const auto& route : routes) {
        for (const auto& flow : route.flows) {
            // The format comes from the table at run time, and fmt::runtime is what lets fmt
            // accept a string that it cannot check during compilation.
            const auto path = "/public/" + fmt::format(fmt::runtime(route.pathFormat), flow);
            const auto answer = curl(server, route.method, path);
            EXPECT_EQ(answer.head, jsonHead(route.status, answer.body.size(), route.hasToken ? tokenHeader() : ""))
                << path;
            // An empty text is not a JSON document, so it is compared as an empty Value instead of
            // being parsed. The path is printed on failure because the loop hides which row was
            // running.
            EXPECT_EQ(answer.body.empty() ? empty : answer.json(), route.body) << path;
        }
    }

    // The debitcard flow is left out of the row for users/current and checked here by single
    // entries, including the credit cards in its answer.
    const auto debitCard = put("/public/registration/debitcard/users/current").json();
    EXPECT_EQ(debitCard["accounts"].list()->at(1)["amount"], 2000);
    EXPECT_EQ(debitCard["creditCards"].list()->at(0)["expYear"], 2020);
    // The default token has five parts separated by dots, the second of them empty: 55 + 0 + 16 +
    // 480 + 22 characters and four dots, 577 in all. A replacement token in the default settings
    // has to keep that shape.
    EXPECT_TRUE(
        Regex(R"([\w-]{55}\.\.[\w-]{16}\.[\w-]{480}\.[\w-]{22})").matchesWhole(MockSettings().deviceCredentialToken));
}

TEST_F(Registration, EachVariantFailsItsRouteUntilTheDefaultsReturn) {
    using R = RegistrationServices;
    // Each row pairs a configure method with the one request that it is expected to fail. Several
    // rows share a route, such as the three for issuers/a/phone-numbers, which end in 503, 400 and
    // 500.
    const struct {
        void (R::*configure)();
        std::string_view method, path;
        int status;
    } variants[] = {
        {&R::configureMaintenance, "POST", "registration/issuers/a/phone-numbers", 503},
        {&R::configurePhoneNumberWrongFormat, "POST", "registration/issuers/a/phone-numbers", 400},
        {&R::configureUnknownError, "POST", "registration/issuers/a/phone-numbers", 500},
        {&R::configureOTPInvalid, "POST", "registration/devices/current/verify-otp", 400},
        {&R::configurePINWrongFormat, "PUT", "registration/devices/current/credential", 400},
        {&R::configureWrongPIN, "POST", "reboarding/devices/current/credential", 400},
        {&R::configureEBankingLoginFailed, "PUT", "registration/ebanking/users/current", 400},
        {&R::configureResponseCodeInvalidDebitCard, "PUT", "registration/debitcard-challenge/users/current/challenge",
         400},
        {&R::configureInvalidCredetials, "PUT", "registration/v2/debitcard-challenge/users/current", 400},
        {&R::configureInvalidAccountSelected, "POST",
         "registration/debitcard-challenge/users/current/accounts/1/select", 404},
        {&R::configureKobilGetAccountsTransactionNotSuccessful, "GET", "registration/kobil/users/current/accounts",
         403},
        {&R::configureKobilCompleteWithSelectedAccountInvalidAccount, "POST",
         "registration/kobil/users/current/accounts/1/select", 404},
        {&R::configureKobilRegistrationContractNumberInvalid, "PUT", "registration/kobil/users/current", 400},
        {&R::configureKobilRegistrationContractNumberInternalServerError, "PUT", "registration/kobil/users/current",
         500},
        {&R::configureKobilOnboardingCurrentStatusServerError, "GET", "registration/kobil/users/current/status", 500},
        {&R::configureKobilReboardingCurrentStatusServerError, "GET", "reboarding/kobil/users/current/status", 500},
        {&R::configureKobilCompleteWithDeviceInformationTransactionNotSuccessful, "PUT",
         "reboarding/kobil/devices/current", 403},
        {&R::configurePinResetDuringReboardingWrongPIN, "POST", "reboarding/devices/current/uuid", 400},
        {&R::configurePinResetDuringReboardingInvalidDevice, "POST", "reboarding/devices/current/uuid", 403},
        {&R::configurePinResetDuringReboardingServerError, "POST", "reboarding/devices/current/uuid", 500},
    };
    // This client takes the request as literal text and returns the answer the same way, so the
    // expected text below needs the blank line that ends a head; the heads obtained through curl
    // come without it.
    RawClient client(server.address());
    for (const auto& [configure, method, path, status] : variants) {
        const auto request = fmt::format("{} /public/{} HTTP/1.1\r\n\r\n", method, path);
        // std::invoke applies the member pointer through whatever kind of pointer the server
        // returns, including a smart pointer, for which the ->* operator is not defined.
        std::invoke(configure, server.registrationServices());
        EXPECT_EQ(client.exchange(request), jsonHead(fmt::format("{} OK", status), 0) + "\r\n") << path;

        // Without this the failure would stay on the route and could be mistaken for the effect of
        // a later row. The repeated request proves that the defaults really undo the variant.
        server.registrationServices()->configureDefaultResponses();
        // The defaults of these routes differ between 200, 201 and 204, so every status below 300
        // passes.
        EXPECT_LT(Answer(client.exchange(request)).status, 300) << path;
    }
}

TEST_F(Registration, ReportsMaintenanceAndTheStatusOfATransaction) {
    server.registrationServices()->configureMaintenanceWithMessage();
    const auto maintenance = post("/public/registration/issuers/a/phone-numbers");
    // 34 is the leading tab plus the 33 characters of the JSON object.
    EXPECT_EQ(maintenance.head, jsonHead("503 OK", 34));
    EXPECT_EQ(maintenance.body, "\t{\"message\":\"Maintenance ongoing\"}");

    server.registrationServices()->configureKobilRegistrationCurrentStatus(VRXKobilTransactionStatus::pending);
    EXPECT_EQ(get("/public/registration/kobil/users/current/status").body,
              "\t{\n\t\t\"transactionStatus\": \"PENDING\"\n\t}");
    // The pending status was set for registration only; reboarding keeps a status of its own and
    // still reports the default.
    EXPECT_EQ(get("/public/reboarding/kobil/users/current/status").json()["transactionStatus"], "READY");
}

// Works on the routing table without any network traffic. The lookups return the service behind a
// route, so equality here means the same object and not just an equal answer.
TEST(RegistrationRoutes, ShareOneServicePerAnswer) {
    MockServer root;
    const auto group = root.registrationServices();
    const auto answering = [&](std::string_view pattern, Method method) {
        // The lookup takes the pattern under which a route is registered, (.+) included, and not a
        // concrete path that the pattern would match.
        return root.service(fmt::format("public/{}", pattern), method);
    };
    group->configureDefaultResponses();

    EXPECT_EQ(answering("registration/issuers/(.+)/phone-numbers", Method::post), group->Service201);
    EXPECT_EQ(answering("reboarding/issuers/(.+)/phone-numbers", Method::post), group->Service201);
    // The two flows use different methods for the credential, PUT and POST, yet share one service.
    EXPECT_EQ(answering("registration/devices/current/credential", Method::put),
              answering("reboarding/devices/current/credential", Method::post));
    // The status routes must not share a service, or setting the registration status would change
    // the reboarding status as well.
    EXPECT_NE(answering("registration/kobil/users/current/status", Method::get),
              answering("reboarding/kobil/users/current/status", Method::get));

    // The three variants concern different routes, so they can be set together without replacing
    // one another.
    group->configureKobilCompleteWithDeviceInformationTransactionNotSuccessful();
    group->configureKobilGetAccountsTransactionNotSuccessful();
    group->configurePinResetDuringReboardingInvalidDevice();
    EXPECT_EQ(answering("reboarding/kobil/devices/current", Method::put), group->Service403);
    EXPECT_EQ(answering("registration/kobil/users/current/accounts", Method::get), group->Service403);
    const auto invalidDevice = answering("reboarding/devices/current/uuid", Method::post);
    // This 403 is deliberately a separate service: the request handed to it directly yields
    // Content-Type as its sole header.
    EXPECT_NE(invalidDevice, group->Service403);
    EXPECT_EQ(invalidDevice->handle(BackendRequest("/", "POST", {}, {}))->headers,
              (HeaderPairs{{"Content-Type", "application/json"}}));
}

TEST_F(OAuth, StartsAnAppSwitchAndCompletesIt) {
    const auto started = post(startPath);
    EXPECT_EQ(started.head, jsonHead("200 OK", started.body.size()));
    // Compared as text, so the order of the keys is part of the expectation.
    EXPECT_EQ(started.body,
              R"({"authorizationType":"VALID_FUNDINGS","authorizationUuid":"n8ebqti4-me0l-1r61-q0ws-hj26817822uj",)"
              R"("authorizeUri":"","clientId":"wallet.example:00000000-0000-4000-A000-00000000000C",)"
              R"("codeChallenge":"pWq8kLr2ZxvNe4Tjy","codeChallengeMethod":"S256",)"
              R"("issuerUuid":"9B4E71A2-5F3C-4A8D-B6E0-2D7F81C3A95E","redirectType":"APP_SWITCH","redirectUri":"",)"
              R"("responseType":"code","scope":"openid","state":"tq7mvhwpzrb","nonce":"123456789012"})");
    EXPECT_EQ(put(completePath).body, R"({"jwt_token":"1234567890123"})");
    EXPECT_EQ(put("/exposed/authorization/other/rmcircrysguvv").status, 404);
}

TEST_F(OAuth, SendsAWebViewToItsOwnPage) {
    using enum OAuthMockServices::WebPageMockBehavior;
    const auto oauth = server.oauthServices();
    // Replaces the default app switch of the start route. The use case picks the
    // authorizationType, here PIN_RESET.
    oauth->configureStartAuthorization(OAuthMockServices::Status::success, VRXOAuthRedirectType::webView,
                                       VRXOAuthUseCaseType::pinReset);
    const auto started = post(startPath);
    // The page lives on the mock server itself, so the expected URI has to be built from the
    // address the server has in this run.
    EXPECT_EQ(started.json()["authorizeUri"], server.address() + "/twofactorwebpage.html");
    EXPECT_EQ(started.json()["authorizationType"], "PIN_RESET");
    // Checked in the raw body because the slashes are sent escaped as \/, which a JSON parser
    // would turn back into plain slashes.
    EXPECT_THAT(started.body, HasSubstr(R"("redirectUri":"http:\/\/redirect.example")"));
    // Starting an authorization only announces the page; it is served once its behavior has been
    // configured.
    EXPECT_EQ(get("/twofactorwebpage.html").status, 404);

    oauth->configureAuthenticationWebPage(success);
    const auto page = get("/twofactorwebpage.html");
    EXPECT_THAT(page.head, HasSubstr("Content-Type: text/html\r\n"));
    EXPECT_THAT(page.body, HasSubstr("setTimeout(success, 1000)"));
    // The page holds both outcomes whichever behavior is selected: the success form carries a code
    // and the state, the other form the state alone. The state equals the one in the default start
    // answer, and the behavior only decides which function the timer calls.
    EXPECT_THAT(page.body, HasSubstr(R"(action="http://redirect.example?code=123&state=tq7mvhwpzrb")"));
    EXPECT_THAT(page.body, HasSubstr(R"(action="http://redirect.example?state=tq7mvhwpzrb")"));

    oauth->configureAuthenticationWebPage(failure);
    EXPECT_THAT(get("/twofactorwebpage.html").body, HasSubstr("setTimeout(failure, 1000)"));
    oauth->configureAuthenticationWebPage(idle);
    // An idle page has no script, so nothing submits a form by itself.
    EXPECT_THAT(get("/twofactorwebpage.html").body, Not(HasSubstr("script")));
}

TEST_F(OAuth, FailsAsSelected) {
    using enum OAuthMockServices::Status;
    const auto oauth = server.oauthServices();
    // Only the first element names std::pair; that fixes the element type of the list, and the
    // others can be plain braces.
    for (const auto& [status, line] :
         {std::pair(authorizationTypeNotFound, "404 OK"), {internalError, "500 OK"}, {badRequest, "400 OK"}}) {
        oauth->configureStartAuthorization(status, VRXOAuthRedirectType::webView, VRXOAuthUseCaseType::transaction);
        oauth->configureCompleteAuthorization(status);
        EXPECT_EQ(post(startPath).head, jsonHead(line, 0));
        EXPECT_EQ(put(completePath).head, jsonHead(line, 0));
    }
    // The status is passed as a number and goes straight into the status line.
    oauth->configure2FAPinReset(423);
    EXPECT_EQ(post("/exposed/users/current/pin-reset").head, jsonHead("423 OK", 0));
}

TEST_F(User, TheSituationSetsLevelAndRegistrationDate) {
    using enum VRXTestWeakAuthenticated;
    const auto byDefault = get(userPath);
    EXPECT_EQ(byDefault.head, jsonHead("200 OK", byDefault.body.size()));
    EXPECT_EQ(byDefault.body,
              R"({"addedValueServicesEnabled":true,"birthdate":"1990-01-01","firstName":"Sam","lastName":"Sample",)"
              R"("paymentConfirmationLimitAmount":40,"paymentConfirmationLimitCurrency":"CHF",)"
              R"("authenticationLevel":"STRONG","agbVersion":1,"registrationDate":"2001-01-01T01:00:00.0000+01:00",)"
              R"("zenopFinancialAccountId":"00000000-0000-4000-8000-000000000001"})");

    // Must exist before the situations are configured, because two of the dates count back from
    // now: enabled gives six days before July 10, noAlert four. The expired date is fixed.
    const ManualClock clock(date("2026-07-10T12:00:00Z"));
    // Dates are written in the current time zone. The expired date shows it: 2001-01-01T00:00Z is
    // the same instant as the 01:00+01:00 in the default answer above.
    TimeZone::setCurrent(TimeZone::utc());
    for (const auto& [situation, registered] : {std::pair(enabled, "2026-07-04T12:00:00.0000Z"),
                                                {noAlert, "2026-07-06T12:00:00.0000Z"},
                                                {expired, "2001-01-01T00:00:00.0000Z"}}) {
        server.userInformationServices()->configureGetResponse(situation);
        const auto user = get(userPath).json();
        EXPECT_EQ(user["authenticationLevel"], "WEAK");
        EXPECT_EQ(user["registrationDate"], registered);
    }
}

TEST_F(User, APutReplacesTheRecordButNotTheCopyThatIsServed) {
    const auto users = server.userInformationServices();
    EXPECT_EQ(put(userPath, R"({"paymentConfirmationLimitAmount":0.1,"firstName":"Ada","lastName":null,"x":1})").head,
              jsonHead("200 OK", 0));
    // The PUT replaces the record as a whole: fields that were not sent are gone, a null counts as
    // not sent, and the unknown key x is dropped.
    EXPECT_EQ(users->json(), R"({"firstName":"Ada","paymentConfirmationLimitAmount":0.1})");
    // The served answer was made before the PUT and stays as it was until configureGetResponse
    // makes a new one from the record.
    EXPECT_EQ(get(userPath).json()["firstName"], "Sam");

    users->configureGetResponse(VRXTestWeakAuthenticated::disabled);
    EXPECT_EQ(get(userPath).json()["firstName"], "Ada");
}

TEST_F(User, WhatAPutStoresCanBeReadAgain) {
    // Values at the edge of what can be stored: an amount just below the largest single-precision
    // number, the first day of year 1, and a time whose offset moves it to the next day, 10:30 on
    // March 6 in UTC.
    for (const auto body :
         {R"({"paymentConfirmationLimitAmount":3.4028234e38})", R"({"paymentConfirmationLimitAmount":1e20})",
          R"({"birthdate":"0001-01-01","registrationDate":"1850-03-05T23:30:00.1230-11:00"})"}) {
        EXPECT_EQ(put(userPath, body).status, 200) << body;
        EXPECT_NO_THROW(server.userInformationServices()->userInformation()) << body;
    }
}

TEST_F(User, ARefusedPutChangesNothing) {
    const auto users = server.userInformationServices();
    const auto before = users->json();
    // In order: no text, a cut-off object, an array instead of an object, invalid UTF-8, a wrong
    // type, a date in another format, and an amount beyond single precision.
    for (const auto body : {"", "{", "[]", "\xFF", R"({"firstName":1})", R"({"birthdate":"05.03.2021"})",
                            R"({"paymentConfirmationLimitAmount":1e39})"}) {
        EXPECT_EQ(put(userPath, body).head, jsonHead("400 OK", 0)) << body;
    }
    users->configurePutWithErrorResponse();
    // An empty object is well-formed JSON, so this refusal comes from the configured variant and
    // not from decoding.
    const auto refused = put(userPath, "{}");
    EXPECT_EQ(refused.status, 400);
    EXPECT_EQ(refused.json(), json(R"({"messageKey":"dummy","message":"dummy"})"));
    // Compared once at the end, which covers all eight refused requests.
    EXPECT_EQ(users->json(), before);
}

TEST(UserRecord, NamesADateThatDoesNotParse) {
    const auto error = errorOf(decode<VRXUserInformation>(R"({"birthdate":"05.03.2021"})"));
    EXPECT_EQ(error.code(), std::to_underlying(DecodingFailure::dataCorrupted));
    // The coding path names the offending field, so a caller can tell which of the dates was
    // wrong.
    EXPECT_EQ(error.userInfo()[codingPathKey], "birthdate");
    EXPECT_THAT(error.description(), HasSubstr("Date string does not match format expected by formatter."));
}

TEST_F(SmallGroups, ServeTheSelectedLimits) {
    // The query string is there to show that it plays no part in finding the route.
    const auto limitCount = [&] { return get(userPath + "/limits?x=1").json()["limits"].list()->size(); };
    const auto all = get(userPath + "/limits");
    EXPECT_EQ(all.body, MockServices::loadJSON("mock_accountLimits-all"));
    EXPECT_EQ(all.head, jsonHead("200 OK", all.body.size()));
    EXPECT_EQ(limitCount(), 3);
    server.accountLimitsServices()->configureGetSomeResponse();
    EXPECT_EQ(limitCount(), 1);
    server.accountLimitsServices()->configureGetNoneResponse();
    EXPECT_EQ(limitCount(), 0);
}

TEST_F(SmallGroups, AnswerForTheDevice) {
    const std::string configuration = "/external/zenop-issuer/v3/devices/configurations";
    EXPECT_EQ(put("/external/devices/current").head, jsonHead("200 OK", 0));
    // This route exists by default but fails until a configuration is chosen, unlike the QR code
    // route below, which is unknown until it is configured.
    EXPECT_EQ(get(configuration).head, jsonHead("500 OK", 0));
    server.deviceConfigurationServices()->configureNoValidCertificates();
    EXPECT_EQ(get(configuration).json()["securityLimits"], json(R"({"confirmLimitAmount":10,"limitsCurrency":"CHF"})"));

    EXPECT_EQ(post("/protected/users/current/qr-code/verify").status, 404);
    server.qrCodeVerifyServices()->configureQRCodeVerifyResponse();
    EXPECT_EQ(post("/protected/users/current/qr-code/verify").head, jsonHead("200 OK", 0));
}

TEST_F(SmallGroups, AnswerNamesAndNotificationSettings) {
    const auto names = get(userPath + "/names");
    const auto profile = get(userPath + "/bnpl-profile").json();
    // The status line has an empty reason phrase here, and the space after 200 remains.
    EXPECT_EQ(names.head, jsonHead("200 ", names.body.size()));
    EXPECT_EQ(names.json(), (Dictionary{{"firstName", profile["firstName"]}, {"lastName", profile["lastName"]}}));

    const std::string settings = "/smartphone/service/v22/privateCustomers/notificationSettings";
    EXPECT_THAT(writeJson(get(settings).json()), Not(HasSubstr("false")));
    // The answer does not echo the request: ACCOUNT is sent as disabled and comes back enabled,
    // with three categories that were not sent.
    EXPECT_EQ(put(settings, R"({"categories":[{"enabled":false,"type":"ACCOUNT"}]})").json(),
              json(R"({"categories":[{"enabled":true,"type":"ACCOUNT"},{"enabled":true,"type":"PAYMENT"},
                                     {"enabled":false,"type":"PRODUCT"},{"enabled":false,"type":"MARKETING"}]})"));
}

TEST_F(SmallGroups, EachBnplVariantReplacesOneRoute) {
    using B = BnplServices;
    using Statuses = std::array<int, 3>;
    // Asks all three routes in a fixed order, as a braced list is evaluated from left to right. By
    // default they give 200, 200 and 204, so each row below differs from that in exactly one
    // place.
    const auto statuses = [&] {
        return Statuses{get(userPath + "/bnpl-eligibility").status, get(userPath + "/bnpl-profile").status,
                        post(userPath + "/bnpl-profile").status};
    };
    const std::pair<void (B::*)(), Statuses> variants[] = {
        {&B::configureGetBnplEligibilityWithUserNotFound, {404, 200, 204}},
        {&B::configureGetBnplEligibilityWithInternalServerError, {500, 200, 204}},
        {&B::configureGetBnplProfileWithUserNotFound, {200, 404, 204}},
        {&B::configureGetBnplProfileWithInternalServerError, {200, 500, 204}},
        {&B::configurePostBnplPersonalWithDataRejectedError, {200, 200, 403}},
        {&B::configurePostBnplPersonalDataWithInternalServerError, {200, 200, 500}},
    };
    for (const auto& [configure, expected] : variants) {
        std::invoke(configure, server.bnplServices());
        EXPECT_EQ(statuses(), expected);
        // Each row expects the other two routes at their defaults, so the variant has to be undone
        // before the next one.
        server.bnplServices()->configureDefaultResponses();
    }

    EXPECT_EQ(get(userPath + "/bnpl-eligibility").body, R"({"eligible": true})");
    server.bnplServices()->configureGetBnplEligibility(false);
    EXPECT_EQ(get(userPath + "/bnpl-eligibility").body, R"({"eligible": false})");
    EXPECT_EQ(post(userPath + "/submit-bnpl-personal-data").status, 404);
}

}  // namespace
}  // namespace tests
