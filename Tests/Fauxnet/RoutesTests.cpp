#include <Platform/Core/Text/Regex.h>
#include <Tests/Fauxnet/MockWorld.h>

namespace tests {
namespace {

const BackendRequest anyRequest("/", "GET", {}, {});

TEST(Messages, OnlyANonEmptyUtf8BodyHasAText) {
    EXPECT_EQ(BackendMessage(toBytes("{\"a\":\"é\"}")).json(), "{\"a\":\"é\"}");
    EXPECT_EQ(BackendMessage({}).json(), std::nullopt);
    EXPECT_EQ(BackendMessage({0xC3, 0x28}).json(), std::nullopt);
}

TEST(Services, AbsentContentIsAnEmptyBody) {
    const auto data = EndpointDataService([](const BackendRequest&) { return std::nullopt; }).handle(anyRequest);
    EXPECT_EQ(data->statusCode, 200);
    EXPECT_EQ(data->headers, (HeaderPairs{{"Content-Type", "application/json"}}));
    EXPECT_TRUE(data->data.empty());

    const auto html = EndpointHTMLService(std::nullopt, 404).handle(anyRequest);
    EXPECT_EQ(html->statusMessage, "OK");
    EXPECT_EQ(html->contentType, "text/html");
    EXPECT_TRUE(html->data.empty());
}

TEST(Services, AFixedAnswerIsOneSharedObject) {
    EndpointJSONService service("{}", 200);
    service.handle(anyRequest)->statusCode = 418;
    service.setDelay(0);
    EXPECT_EQ(service.handle(anyRequest)->statusCode, 418);
}

TEST(Router, APatternMatchesTheWholePath) {
    const struct {
        std::string_view pattern, path;
        bool matches;
    } cases[] = {
        {"users/current", "/users/current", true},
        {"users/current", "/users/current/limits", false},
        {"users/current", "/users/current/", false},
        {"users/current", "/users/current\n", false},
        {"users/current", "/Users/current", false},
        {"users/current", "users/current", false},
        {"users/current", "/x/users/current", false},
        {"issuers/(.+)/phone", "/issuers/a/b/phone", true},
        {"issuers/(.+)/phone", "/issuers//phone", false},
        {"accounts/([0-9]+)", "/accounts/42", true},
        {"accounts/([0-9]+)", "/accounts/4a", false},
        {"page.html", "/pageXhtml", true},
        {"orders/?", "/orders", true},
        {"a/orders?", "/a/order", true},
        {"a/caf\u00e9?", "/a/caf", true},
        {"a/(b|c)", "/a/c", true},
        {"a/b|/c/d", "/c/d", true},
        {".*", "/", true},
    };
    for (const auto& [pattern, path, matches] : cases) {
        EndpointServiceRouter router;
        router.setService(pattern, "GET", statusService(200));
        EXPECT_EQ(router.matchEnpointService("GET", path) != nullptr, matches) << pattern << " on " << path;
    }
}

// The table matches the simplest patterns without the general engine, which therefore stands as the reference.
TEST(Router, MatchesEveryPathAsTheRegularExpressionDoes) {
    const std::string_view patterns[] = {
        "v1/users/(.+)", "a/(.+)/b",      "n/([0-9]+)",  "n/([0-9]+)/c", "page.html",
        "a.?b",          "a.*b",          "a/[^/]+/c",   "a/[a-f_]*x?",  "(a(b))c",
        "a/b?c*d+",      "[.]x",          "x[%~,=@!;]y", "[A-Z][a-z]+",  ".*",
        ".+/.+",         "a/.?",          "a/(.*)(.*)z", "a/[^a]",       "?a",
        "a)(b",          "a/[b-]",        "a/b{2}",      "a/(b)+",       "a/b+?",
        "a/\\d",         "a/[[:alpha:]]",
    };
    // Paths beyond ASCII, and very long ones, are left to the general engine.
    std::vector<std::string> paths = {
        "/",           "/a",         "/ab",        "/axb",  "/a\nb",
        "/a\rb",       "/a\vb",      "/a\fb",      "/a\tb", "/a/b/c",
        "/a/bb/c",     "/a//c",      "/a/x",       "/a/",   "/a/b",
        "/a/bc",       "/a/cd",      "/a/bccdd",   "/a/\n", "/a/ax",
        "/a/fx",       "/a/gx",      "/abc",       "/ac",   "/.x",
        "/ax",         "/x%y",       "/x-y",       "/Xyz",  "/XYz",
        "/a/xz",       "/a/b/xz",    "/n/42",      "/n/4a", "/n/42/c",
        "/n//c",       "/a/bb",      "/a/b1",      "a/b",   "/a/b/c/d/b",
        "/page.html",  "/pageXhtml", "/v1/users/", "/v1/x", "/v1/users/35ca-e",
        "/a/\u00e9/b", "/a/\u00e9",
    };
    paths.push_back("/a/" + std::string(2000, 'x') + "z");
    for (const auto pattern : patterns) {
        EndpointServiceRouter router;
        router.setService(pattern, "GET", statusService(200));
        const auto expression = Regex::compile(fmt::format(R"(^/{}\z)", pattern));
        for (const auto& path : paths) {
            const bool expected = expression && expression->isFoundIn(path);
            EXPECT_EQ(router.matchEnpointService("GET", path) != nullptr, expected)
                << pattern << " on " << path.substr(0, 40);
        }
    }
}

TEST(Router, KeepsTheLastServiceOfEachMethodAndLogsItsLookups) {
    const CapturedLog log;
    EndpointServiceRouter router;
    const auto second = statusService(201);
    router.setService("a", "GET", statusService(200));
    router.setService("a", "GET", second);
    router.setService("a", "PUT", second);
    router.setService("b", "POST", second);
    router.setService("b", "POST", nullptr);
    router.setService("c.", "GET", nullptr);

    EXPECT_EQ(router.service("a", "GET"), second);
    EXPECT_EQ(router.service("a", "get"), nullptr);
    EXPECT_EQ(router.service(".", "GET"), nullptr);
    EXPECT_EQ(router.matchEnpointService("GET", "/a"), second);
    EXPECT_EQ(router.matchEnpointService("POST", "/b"), nullptr);
    EXPECT_EQ(log.texts(), (std::vector<std::string>{"INFO: Found matching route for search path: /a",
                                                     "WARNING: Could not match searchpath /b ",
                                                     "Rout List:\n* a -> GET,PUT\n* b -> \n* c. -> "}));
}

TEST(Router, APlainPatternWithoutTheMethodLeavesThePathToTheOtherPatterns) {
    EndpointServiceRouter router;
    const auto plain = statusService(200);
    const auto expression = statusService(201);
    router.setService("a/b", "GET", plain);
    router.setService("a/(.+)", "POST", expression);
    router.setService("a/b", "PUT", plain);
    router.setService("a/b", "PUT", nullptr);
    router.setService("a/[b]", "PUT", expression);

    EXPECT_EQ(router.matchEnpointService("GET", "/a/b"), plain);
    EXPECT_EQ(router.matchEnpointService("POST", "/a/b"), expression);
    EXPECT_EQ(router.matchEnpointService("PUT", "/a/b"), expression);
    EXPECT_EQ(router.matchEnpointService("GET", "/a/b/"), nullptr);
    EXPECT_EQ(router.matchEnpointService("POST", "/a/b/"), expression);
}

TEST(Router, LogsAndSkipsAnInvalidPattern) {
    const CapturedLog log;
    EndpointServiceRouter router;
    const auto valid = statusService(200);
    router.setService("(a", "GET", statusService(500));
    router.setService(".a", "GET", valid);

    EXPECT_EQ(router.matchEnpointService("GET", "/(a"), valid);
    EXPECT_TRUE(log.contains("invalid route pattern (a"));
}

TEST(Root, MakesEachGroupOnceUnlessItIsReplaced) {
    MockServer root;
    const auto login = root.loginServices();
    EXPECT_EQ(root.loginServices(), login);
    EXPECT_EQ(root.service("tokens/v2/jwt/privatecustomer", Method::post), nullptr);

    const auto own = std::make_shared<UserInformationServices>(root);
    own->setJson(R"({"firstName":"Own"})");
    root.setUserInformationServices(own);
    root.configureDefaultResponses();
    const auto user = root.service("external/users/current", Method::get)->handle(anyRequest);
    EXPECT_EQ(json(*user->json())["firstName"], "Own");
    EXPECT_EQ(root.address(), "http://localhost:0");
}

TEST(Root, AMissingResourceOrABrokenDocumentIsFatal) {
    MockServer root;
    root.financialAccountsServices()->setJson(R"({"accounts":[]})");
    root.userInformationServices()->setJson("[");

    EXPECT_THROW(MockServices::loadJSON("mock_unknown"), Exception);
    EXPECT_THROW(root.financialAccountsServices()->financialAccounts(), Exception);
    EXPECT_THROW(root.userInformationServices()->userInformation(), Exception);
}

TEST(Root, ReadsAMethodExactly) {
    EXPECT_EQ(valueOf(fromString<Method>("DELETE")), Method::delete_);
    EXPECT_FALSE(fromString<Method>("get"));
    EXPECT_FALSE(fromString<Method>("PATCH"));
}

TEST(Catalogue, OnlyThePinChangeLowersItsArgument) {
    EXPECT_EQ(VRXEndpoints::Morvane::pinChange("AB-12"), "v1/users/ab-12");
    EXPECT_EQ(VRXEndpoints::Morvane::maintenanceStatusCheck("AB"), "appbackend/issuers/AB/maintenance");
    EXPECT_EQ(VRXEndpoints::Morvane::TwoFactorAuthCompleteAuthorization("AB"),
              "exposed/authorization/AB/authorization");
}

TEST(Catalogue, TheOAuthFundingsRouteCanBeMoved) {
    const auto shipped = VRXEndpoints::Morvane::validFundingsOAuth();
    VRXEndpoints::Morvane::setValidFundingsOAuth("moved");
    MockServer root;
    root.configureDefaultResponses();
    VRXEndpoints::Morvane::setValidFundingsOAuth(shipped);

    EXPECT_NE(root.service("moved", Method::get), nullptr);
    EXPECT_EQ(root.service(shipped, Method::get), nullptr);
}

TEST(Catalogue, SelectorsAreBareIntegers) {
    EXPECT_EQ(valueOf(decode<VRXTestAccountLimits>("2")), VRXTestAccountLimits::some);
    EXPECT_EQ(encode(VRXTestWeakAuthenticated::noAlert), "3");
    EXPECT_FALSE(decode<VRXTestAccountLimits>("4"));
    EXPECT_FALSE(decode<VRXTestWeakAuthenticated>(R"("enabled")"));
    EXPECT_EQ(fromRawValue<VRXTestWeakAuthenticated>(-1), std::nullopt);
}

}  // namespace
}  // namespace tests
