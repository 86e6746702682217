#include <gmock/gmock.h>

#include <Tests/Fauxnet/MockWorld.h>

namespace tests {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

using Calls = std::vector<std::string>;

/// What a route answers to a request without body, without going over the wire.
std::string answerOf(const MockServer& server, std::string_view pattern, Method method, std::string path = "/") {
    const auto service = server.service(pattern, method);
    if (!service) return "no route";
    const auto response = service->handle(BackendRequest(std::move(path), "GET", {}, {}));
    return fmt::format("{} {}", response->statusCode, response->json().value_or(""));
}

// Each operation that the library calls notes its name and then does what the library's own does.

struct HostLogin : LoginServices {
    HostLogin(MockServer& server, Calls& calls) : LoginServices(server), calls(calls) {}
    void configureDefaultResponses() override { calls.push_back("login defaults"); }
    void configureJWTDefaultResponse() override {
        calls.push_back("jwt"), LoginServices::configureJWTDefaultResponse();
    }
    void configureSetPinWithSecurityContactResponse() override {
        calls.push_back("set pin"), LoginServices::configureSetPinWithSecurityContactResponse();
    }
    void configurePinChangeResponse() override {
        calls.push_back("pin change"), LoginServices::configurePinChangeResponse();
    }
    Calls& calls;
};

struct HostAccounts : FinancialAccountsServices {
    HostAccounts(MockServer& server, Calls& calls) : FinancialAccountsServices(server), calls(calls) {}
    void configureDefaultResponses() override { calls.push_back("accounts defaults"); }
    void configureGetResponse() override { calls.push_back("list"), FinancialAccountsServices::configureGetResponse(); }
    void configureAddResponse() override { calls.push_back("add"), FinancialAccountsServices::configureAddResponse(); }
    void configureReplaceResponse() override {
        calls.push_back("replace"), FinancialAccountsServices::configureReplaceResponse();
    }
    void configureDeleteResponse() override {
        calls.push_back("delete"), FinancialAccountsServices::configureDeleteResponse();
    }
    void configureConfirmResponse() override {
        calls.push_back("confirm"), FinancialAccountsServices::configureConfirmResponse();
    }
    void configureCurrentAccountResponse() override {
        calls.push_back("defaults"), FinancialAccountsServices::configureCurrentAccountResponse();
    }
    void configureValidFundingGetResponse() override {
        calls.push_back("fundings"), FinancialAccountsServices::configureValidFundingGetResponse();
    }
    void configureValidFundingsGetOAuthResponse() override {
        calls.push_back("oauth fundings"), FinancialAccountsServices::configureValidFundingsGetOAuthResponse();
    }
    std::string oneEachJSON() const override { return "{}"; }
    std::string validFundingJson() const override { return "{}"; }
    Calls& calls;

private:
    std::optional<std::string> saferpayConfirmationUrl() const override { return "https://pay.example/3ds"; }
};

struct HostUser : UserInformationServices {
    HostUser(MockServer& server, Calls& calls) : UserInformationServices(server), calls(calls) {}
    void configureGetResponse(VRXTestWeakAuthenticated situation) override {
        calls.push_back("user get"), UserInformationServices::configureGetResponse(situation);
    }
    void configurePutResponse() override {
        calls.push_back("user put"), UserInformationServices::configurePutResponse();
    }
    std::string json() const override { return stored; }
    void setJson(std::string json) override { stored = std::move(json); }
    VRXUserInformation userInformation() const override {
        auto user = UserInformationServices::userInformation();
        user.firstName = "Host";
        return user;
    }
    std::string stored = R"({"lastName":"Kept"})";
    Calls& calls;
};

struct HostRegistration : RegistrationServices {
    HostRegistration(MockServer& server, Calls& calls) : RegistrationServices(server), calls(calls) {}
    void configureDefaultResponses() override {
        calls.push_back("registration defaults"), RegistrationServices::configureDefaultResponses();
    }
    void configureDemoModeResponses() override { calls.push_back("demo"); }
    void configureKobilRegistrationCurrentStatus(VRXKobilTransactionStatus status) override {
        calls.push_back("kobil status"), RegistrationServices::configureKobilRegistrationCurrentStatus(status);
    }
    void configurePinResetDuringReboardingOK() override { calls.push_back("pin reset"); }
    std::shared_ptr<EndpointDefaultService> getTransactionStatusService(VRXKobilTransactionStatus) const override {
        return jsonService(R"({"transactionStatus":"HOST"})");
    }
    Calls& calls;
};

struct HostOAuth : OAuthMockServices {
    HostOAuth(MockServer& server, Calls& calls) : OAuthMockServices(server), calls(calls) {}
    std::string webAuthorizeUri() const override { return "https://bank.example/page"; }
    void configureStartAuthorization(Status status, VRXOAuthRedirectType redirectType,
                                     VRXOAuthUseCaseType type) override {
        calls.push_back("start"), OAuthMockServices::configureStartAuthorization(status, redirectType, type);
    }
    void configureCompleteAuthorization(Status status) override {
        calls.push_back("complete"), OAuthMockServices::configureCompleteAuthorization(status);
    }
    Calls& calls;
};

/// A root whose five groups with overridable operations are the host's own.
class HostGroups : public testing::Test {
protected:
    HostGroups() {
        server.setLoginServices(login);
        server.setFinancialAccountsServices(accounts);
        server.setUserInformationServices(user);
        server.setRegistrationServices(registration);
        server.setOAuthServices(oauth);
    }

    Calls calls;
    MockServer server;
    const std::shared_ptr<HostLogin> login = std::make_shared<HostLogin>(server, calls);
    const std::shared_ptr<HostAccounts> accounts = std::make_shared<HostAccounts>(server, calls);
    const std::shared_ptr<HostUser> user = std::make_shared<HostUser>(server, calls);
    const std::shared_ptr<HostRegistration> registration = std::make_shared<HostRegistration>(server, calls);
    const std::shared_ptr<HostOAuth> oauth = std::make_shared<HostOAuth>(server, calls);
};

TEST_F(HostGroups, TheDefaultWorldRunsEachOfTheirOperationsThroughTheOverride) {
    server.configureDefaultResponses();

    // Not the login and accounts groups' own defaults, which the host has emptied.
    EXPECT_THAT(calls, ElementsAre("jwt", "set pin", "pin change", "list", "add", "replace", "delete", "confirm",
                                   "defaults", "fundings", "oauth fundings", "user get", "user put",
                                   "registration defaults", "start", "complete"));
    const auto confirmed = json(answerOf(server, "external/financialaccounts/([0-9]+)/confirm", Method::put,
                                         "/external/financialaccounts/7/confirm")
                                    .substr(4));
    EXPECT_EQ(confirmed["saferpayConfirmationUrl"], "https://pay.example/3ds");
    EXPECT_THAT(answerOf(server, "external/users/current", Method::get),
                HasSubstr(R"("firstName":"Host","lastName":"Kept")"));
    EXPECT_THAT(user->stored, HasSubstr(R"("authenticationLevel":"STRONG")"));
}

TEST_F(HostGroups, TheirOwnOperationsReachTheOverrides) {
    login->LoginServices::configureDefaultResponses();
    accounts->FinancialAccountsServices::configureDefaultResponses();
    EXPECT_THAT(calls, ElementsAre("jwt", "set pin", "pin change", "list", "add", "replace", "delete", "confirm",
                                   "defaults", "fundings", "oauth fundings"));

    // The registration defaults write their routes themselves, and ask the override for the status answers.
    calls.clear();
    registration->RegistrationServices::configureDefaultResponses();
    registration->configureKobilReboardingCurrentStatus(VRXKobilTransactionStatus::pending);
    EXPECT_THAT(calls, ElementsAre());
    EXPECT_EQ(server.service("public/registration/issuers/(.+)/phone-numbers", Method::post), registration->Service201);
    EXPECT_EQ(server.service("public/reboarding/devices/current/uuid", Method::post), registration->Service204);
    for (const auto* status :
         {"public/registration/kobil/users/current/status", "public/reboarding/kobil/users/current/status"}) {
        EXPECT_EQ(answerOf(server, status, Method::get), R"(200 {"transactionStatus":"HOST"})") << status;
    }

    oauth->OAuthMockServices::configureStartAuthorization(OAuthMockServices::Status::success,
                                                          VRXOAuthRedirectType::webView, VRXOAuthUseCaseType::pinReset);
    const auto started = answerOf(server, "exposed/issuers/(.+)/authorization", Method::post);
    EXPECT_EQ(json(started.substr(4))["authorizeUri"], "https://bank.example/page");
}

TEST_F(HostGroups, NoRouteServesTheResourcesThroughTheirReaders) {
    accounts->FinancialAccountsServices::configureDefaultResponses();

    EXPECT_EQ(answerOf(server, "external/users/current/financialaccounts", Method::get),
              "200 " + MockServices::loadJSON("mock_financialAccounts-oneEach"));
    EXPECT_EQ(answerOf(server, "external/users/current/validfundings", Method::get),
              "200 " + MockServices::loadJSON("mock_validFundings"));
    EXPECT_EQ(answerOf(server, "external/users/current/oauth2/validfundings", Method::get),
              "200 " + MockServices::loadJSON("mock_validFundings"));
}

}  // namespace
}  // namespace tests
