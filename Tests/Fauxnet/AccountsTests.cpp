#include <cstring>
#include <deque>

#include <gmock/gmock.h>

#include <Platform/Core/Security/Random.h>
#include <Tests/Fauxnet/MockWorld.h>

namespace tests {
namespace {

const std::string listPath = "/external/users/current/financialaccounts";
const std::string oauthListPath = "/external/users/current/oauth2/financialaccounts";
const std::string defaultsPath = listPath + "/defaults";
const std::string accountPath = "/external/financialaccounts/";

constexpr auto newCard =
    R"({"creditCard":{"expMonth":4,"expYear":2030,"number":"5555","holderName":"Holder","verificationCode":"000"}})";

/// The world starts with bank account 1, the default for everything, and card 2.
class Accounts : public MockWorld {
protected:
    /// Makes the random source give these numbers, in order.
    void draw(std::deque<std::uint16_t> numbers) {
        const auto left = std::make_shared<std::deque<std::uint16_t>>(std::move(numbers));
        randomSource_.cancel();
        randomSource_ = replaceRandomSource([left](std::span<std::uint8_t> buffer) {
            std::memcpy(buffer.data(), &left->at(0), buffer.size());
            left->pop_front();
            return Result<>();
        });
    }

    /// The listed accounts as "bank accounts | cards", each with "w" and "d" for its default flags.
    std::string summary() {
        const auto document = get(listPath).json();
        std::string text;
        for (const auto* kind : {"accounts", "creditCards"}) {
            for (const Value& account : *document[kind].list()) {
                text += account["id"].description() + (account["defaultWithdrawalAccountFlag"] == true ? "w" : "") +
                        (account["defaultDepositAccountFlag"] == true ? "d" : "") + " ";
            }
            text += "| ";
        }
        return text.substr(0, text.size() - 3);
    }

    const std::shared_ptr<FinancialAccountsServices> group = server.financialAccountsServices();

private:
    Subscription randomSource_;
};

TEST_F(Accounts, ACardIsAddedMadeTheDefaultReplacedAndDeleted) {
    EXPECT_EQ(get(listPath).body, group->oneEachJSON());
    draw({20'001, 20'000, 0});

    EXPECT_EQ(post(listPath, newCard).body, R"({"id":20000,"saferpayToken":"mock-saferpay-token"})");
    EXPECT_THAT(
        get(listPath).body,
        testing::EndsWith(R"({"id":20000,"description":"Holder's card","defaultWithdrawalAccountFlag":false,)"
                          R"("defaultDepositAccountFlag":false,"expMonth":4,"expYear":2030,"holderName":"Holder",)"
                          R"("numberMasked":"5555","zenopFinancialAccountId":"","type":"VISA"}]})"));

    EXPECT_EQ(put(defaultsPath, R"({"withdrawalFinancialAccountId":20000})").body, R"({"zenopFinancialAccountId":""})");
    EXPECT_EQ(summary(), "1d | 2 20000w");

    EXPECT_EQ(put(accountPath + "2/replace", newCard).json()["id"], 0);
    EXPECT_EQ(summary(), "1d | 20000w 0");

    EXPECT_EQ(remove(accountPath + "20000").body, R"({"id":20000,"saferpayToken":"mock-saferpay-token"})");
    EXPECT_EQ(put(accountPath + "0/replace", R"({"account":{"accountId":"CH1"}})").json()["id"], -1);
    server.configureDefaultResponses();
    EXPECT_EQ(summary(), "1d |");
}

TEST_F(Accounts, ABankAccountNeedsAnIdentifierThatNoOtherBankAccountHas) {
    draw({1, 2, 3});
    EXPECT_EQ(post(listPath, R"({"account":{"accountId":"CH1"}})").head, jsonHead("400 OK", 0));
    EXPECT_EQ(post(listPath, R"({"account":{"accountId":"CH1"}})").body, R"({"id":-1})");
    EXPECT_EQ(
        post(oauthListPath, R"({"account":{"accountId":"CH1","accountDescription":"Mine","ibanMasked":"CHx"}})").status,
        200);

    EXPECT_THAT(
        get(listPath).body,
        testing::HasSubstr(
            R"({"id":2,"defaultWithdrawalAccountFlag":false,"defaultDepositAccountFlag":false,"ibanMasked":"",)"
            R"("zenopFinancialAccountId":""},{"id":3,"defaultWithdrawalAccountFlag":false,)"
            R"("defaultDepositAccountFlag":false,"ibanMasked":"CHx","zenopFinancialAccountId":"","description":"Mine"}])"));
}

TEST_F(Accounts, OfTwoWithOneIdentifierTheBankAccountComesFirst) {
    auto accounts = group->financialAccounts();
    accounts.bankAccounts[0].identifier = 2;
    group->setFinancialAccounts(accounts);

    EXPECT_EQ(put(defaultsPath, R"({"withdrawalFinancialAccountId":2})").json()["zenopFinancialAccountId"],
              accounts.bankAccounts[0].zenopFinancialAccountId);
    EXPECT_EQ(summary(), "2wd | 2w");
    EXPECT_EQ(remove(accountPath + "2").body, R"({"id":2})");
    EXPECT_EQ(summary(), "| 2w");
    EXPECT_EQ(remove(accountPath + "2").status, 200);
    EXPECT_EQ(remove(accountPath + "2").status, 400);
}

TEST_F(Accounts, TheDefaultsRouteAlwaysNamesTheWithdrawalAccount) {
    EXPECT_EQ(put(defaultsPath, R"({"depositFinancialAccountId":2})").body,
              R"({"zenopFinancialAccountId":"00000000-0000-4000-8000-000000000001"})");
    EXPECT_EQ(summary(), "1w | 2d");

    EXPECT_EQ(put(defaultsPath, R"({"withdrawalFinancialAccountId":2,"depositFinancialAccountId":1})").status, 200);
    EXPECT_EQ(summary(), "1 | 2wd");

    remove(accountPath + "2");
    EXPECT_EQ(put(defaultsPath, R"({"depositFinancialAccountId":1})").status, 400);
    EXPECT_EQ(summary(), "1 |");
}

TEST_F(Accounts, ARefusedRequestStoresNothing) {
    const std::string tooLarge(25, '9');
    const struct {
        std::string method, path, body, status = "400 OK";
    } requests[] = {
        {"POST", listPath, ""},
        {"POST", listPath, "{}"},
        {"POST", listPath, "not json"},
        {"POST", listPath, "\xFF"},
        {"POST", listPath, R"({"account":{}})"},
        {"POST", listPath, R"({"creditCard":{"expMonth":4,"expYear":2030,"number":"5","holderName":"H"}})"},
        {"POST", listPath, R"({"account":{"accountId":"CH1"},)" + std::string(newCard).substr(1)},
        {"PUT", defaultsPath, ""},
        {"PUT", defaultsPath, "{}"},
        {"PUT", defaultsPath, R"({"withdrawalFinancialAccountId":"2"})"},
        {"PUT", defaultsPath, R"({"withdrawalFinancialAccountId":77})"},
        {"PUT", accountPath + "2/replace", ""},
        {"PUT", accountPath + "2/replace", "[]"},
        {"PUT", accountPath + tooLarge + "/replace", newCard},
        {"PUT", accountPath + "1/replace", newCard, "404 OK"},
        {"PUT", accountPath + tooLarge + "/confirm", ""},
        {"DELETE", accountPath + tooLarge, ""},
    };
    for (const auto& [method, path, body, status] : requests) {
        EXPECT_EQ(curl(server, method, path, body).head, jsonHead(status, 0)) << path << " " << body;
    }
    EXPECT_EQ(get(listPath).body, group->oneEachJSON());
}

TEST_F(Accounts, TheThreeDSecureStepIsNamedWhileItIsOn) {
    const auto confirm = [&] { return put(accountPath + "9223372036854775807/confirm"); };
    EXPECT_EQ(get("/threedsecure.html").status, 404);

    group->configureSaferPayEnabled();
    EXPECT_EQ(confirm().json()["saferpayConfirmationUrl"], server.address() + "/threedsecure.html");
    EXPECT_EQ(post(listPath, newCard).json()["saferpayConfirmationUrl"], server.address() + "/threedsecure.html");

    group->configureSaferPayDisabled();
    EXPECT_EQ(confirm().body, R"({"id":9223372036854775807,"saferpayToken":"mock-saferpay-token"})");
    const auto page = get("/threedsecure.html").body;
    EXPECT_EQ(std::ranges::count(page, '\n'), 8);
    EXPECT_THAT(page, testing::HasSubstr(R"(<a href="https://callback.example/fail">fail</a>)"));
}

TEST_F(Accounts, EachVariantTakesOverOnlyItsRoute) {
    const std::string fundings = "/external/users/current/validfundings";
    const std::string oauthFundings = "/external/users/current/oauth2/validfundings";
    EXPECT_EQ(get(fundings).json()["accounts"].list()->size(), 2);
    group->configureEmptyValidFundingGetResponse();
    EXPECT_EQ(get(oauthFundings).body, group->validFundingJson());
    group->configureValidFundingGetErrorResponse();
    EXPECT_EQ(get(fundings).body, R"({"accounts": []})");
    EXPECT_EQ(get(oauthFundings).head, jsonHead("410 OK", 0));

    group->configureReplaceWithErrorResponse();
    EXPECT_EQ(post(listPath, newCard).status, 500);
    EXPECT_EQ(post(oauthListPath, newCard).status, 200);
    group->configureGetErrorResponse();
    EXPECT_EQ(get(listPath).status, 500);

    group->configureConfirmErrorResponse();
    EXPECT_EQ(put(accountPath + "2/confirm").head, jsonHead("400 OK", 134));
    group->configureReplaceErrorResponse();
    EXPECT_EQ(put(accountPath + "2/replace", newCard).json()["finveroErrorHeader"], "business");

    group->configureDefaultsCreditCardResponse();
    EXPECT_EQ(put(defaultsPath).body, R"({"zenopFinancialAccountId":"22ee7781-2cd6-43bb-b638-41e09c4aa9b6"})");
}

TEST_F(Accounts, TwoServersShareNothing) {
    FauxnetServer other;
    other.configureDefaultResponses();
    other.start();

    EXPECT_EQ(curl(other, "DELETE", accountPath + "2").status, 200);
    other.financialAccountsServices()->configureGetErrorResponse();
    other.stop();
    EXPECT_EQ(summary(), "1wd | 2");
}

TEST_F(Accounts, AHostsGroupIsReachedThroughWhatItOverrides) {
    struct HostAccounts final : FinancialAccountsServices {
        using FinancialAccountsServices::FinancialAccountsServices;
        std::string json() const override { return R"({"accounts":[],"creditCards":[]})"; }
        void configureDeleteResponse() override { ++deletesConfigured; }
        int deletesConfigured = 0;
    };
    const auto host = std::make_shared<HostAccounts>(server);
    server.setFinancialAccountsServices(host);
    host->configureDefaultResponses();

    EXPECT_EQ(host->deletesConfigured, 1);
    EXPECT_EQ(get(listPath).body, R"({"accounts":[],"creditCards":[]})");
}

TEST(AccountModels, EnumerationsAreReadExactly) {
    const auto withStatus = [](std::string_view status) {
        return decode<VRXBankAccount>(fmt::format(
            R"({{"id":1,"defaultWithdrawalAccountFlag":true,"defaultDepositAccountFlag":true,"ibanMasked":"",
                 "zenopFinancialAccountId":"","bankAccountLockStatus":"{}"}})",
            status));
    };
    EXPECT_EQ(valueOf(withStatus("total")).bankAccountLockStatus, VRXBankAccountLockStatus::total);
    EXPECT_FALSE(withStatus("TOTAL"));
    EXPECT_EQ(valueOf(decode<VRXCreditCardType>(R"("AMERICAN_EXPRESS")")), VRXCreditCardType::americanExpress);
    EXPECT_FALSE(decode<VRXCreditCardType>(R"("AMEX")"));
}

}  // namespace
}  // namespace tests
