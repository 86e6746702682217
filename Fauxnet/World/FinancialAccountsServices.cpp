#include <Fauxnet/World/FinancialAccountsServices.h>

#include <algorithm>
#include <charconv>

#include <Fauxnet/Routes/VRXEndpoints.h>
#include <Fauxnet/World/Internal/Decoding.h>
#include <Platform/Core/Text/Unicode.h>

namespace fauxnet {
namespace {

using namespace VRXEndpoints;

constexpr auto anyId = "([0-9]+)";
constexpr auto placeholderToken = "mock-saferpay-token";
constexpr auto accountsResource = "mock_financialAccounts-oneEach";
constexpr auto validFundingsResource = "mock_validFundings";
constexpr std::uint32_t defaultsDelaySeconds = 5;

constexpr auto confirmationInvalidJson =
    "{\n"
    "\t\"httpStatus\": 400,\n"
    "\t\"finveroErrorHeader\": \"business\",\n"
    "\t\"messageKey\": \"whitelabel_financialaccounts_CreditCardConfirmationInvalid\"\n"
    "}";

constexpr auto threeDSecurePageName = "threedsecure.html";
constexpr auto threeDSecurePage =
    "<html>\n"
    "\t<body>\n"
    "\t\t<ul>\n"
    "\t\t\t<li><a href=\"https://{0}/success\">success</a></li>\n"
    "\t\t\t<li><a href=\"https://{0}/fail\">fail</a></li>\n"
    "\t\t\t<li><a href=\"https://{0}/cancel\">cancel</a></li>\n"
    "\t\t</ul>\n"
    "\t</body>\n"
    "</html>";

/// The number in "/external/financialaccounts/NUMBER/…".
std::optional<std::int64_t> idFromPath(std::string_view path) {
    constexpr std::size_t place = 2;
    auto pieces = split(path, "/");
    std::erase(pieces, "");
    if (pieces.size() <= place) return std::nullopt;

    std::int64_t id = 0;
    const auto [end, error] = std::from_chars(pieces[place].begin(), pieces[place].end(), id);
    if (error != std::errc() || end != pieces[place].end()) return std::nullopt;
    return id;
}

auto findAccount(auto& accounts, std::int64_t id) {
    return std::ranges::find(accounts, id, &VRXFinancialAccountProtocol::identifier);
}

/// Returns whether there was an account with that identifier.
bool removeFirst(auto& accounts, std::int64_t id) {
    const auto account = findAccount(accounts, id);
    if (account == accounts.end()) return false;
    accounts.erase(account);
    return true;
}

std::shared_ptr<BackendResponse> badRequest() {
    return statusResponse(StatusCode::badRequest);
}

std::shared_ptr<EndpointService> validFundingsService() {
    return std::make_shared<EndpointDataService>(
        [](const BackendRequest&) { return toBytes(MockServices::loadJSON(validFundingsResource)); });
}

}  // namespace

FinancialAccountsServices::FinancialAccountsServices(MockServer& server)
    : MockServices(server), json_(loadJSON(accountsResource)) {}

VRXFinancialAccounts FinancialAccountsServices::financialAccounts() const {
    return decodeDocument<VRXFinancialAccounts>(json());
}

void FinancialAccountsServices::setFinancialAccounts(const VRXFinancialAccounts& accounts) {
    setJson(encode(accounts));
}

std::string FinancialAccountsServices::oneEachJSON() const {
    return loadJSON(accountsResource);
}

std::string FinancialAccountsServices::validFundingJson() const {
    return loadJSON(validFundingsResource);
}

// Routes

void FinancialAccountsServices::configureDefaultResponses() {
    configureGetResponse();
    configureAddResponse();
    configureReplaceResponse();
    configureDeleteResponse();
    configureConfirmResponse();
    configureCurrentAccountResponse();
    configureValidFundingGetResponse();
    configureValidFundingsGetOAuthResponse();
}

void FinancialAccountsServices::configureGetResponse() {
    const auto list = [self = shared_from_this()](const BackendRequest&) { return toBytes(self->json()); };
    route(Method::get, Morvane::financialAccounts, std::make_shared<EndpointDataService>(list));
}

void FinancialAccountsServices::configureAddResponse() {
    route(Method::post, {Morvane::financialAccounts, Morvane::financialAccountsOAuth},
          serviceCalling(&FinancialAccountsServices::addAccount));
}

void FinancialAccountsServices::configureReplaceResponse() {
    route(Method::put, Morvane::replaceFinancialAccount(anyId),
          serviceCalling(&FinancialAccountsServices::replaceCard));
}

void FinancialAccountsServices::configureDeleteResponse() {
    route(Method::delete_, Morvane::deleteFinancialAccount(anyId),
          serviceCalling(&FinancialAccountsServices::deleteAccount));
}

void FinancialAccountsServices::configureConfirmResponse() {
    route(Method::put, Morvane::confirmFinancialAccount(anyId),
          serviceCalling(&FinancialAccountsServices::confirmCard));
}

void FinancialAccountsServices::configureCurrentAccountResponse() {
    route(Method::put, Morvane::defaultsFinancialAccount,
          serviceCalling(&FinancialAccountsServices::setCurrentAccount));
}

void FinancialAccountsServices::configureValidFundingGetResponse() {
    route(Method::get, Morvane::validFundings, validFundingsService());
}

void FinancialAccountsServices::configureValidFundingsGetOAuthResponse() {
    route(Method::get, Morvane::validFundingsOAuth(), validFundingsService());
}

void FinancialAccountsServices::configureEmptyValidFundingGetResponse() {
    route(Method::get, Morvane::validFundings, jsonService(R"({"accounts": []})"));
}

void FinancialAccountsServices::configureValidFundingGetErrorResponse() {
    route(Method::get, Morvane::validFundingsOAuth(), statusService(StatusCode::gone));
}

void FinancialAccountsServices::configureReplaceWithErrorResponse() {
    route(Method::post, Morvane::financialAccounts, statusService(StatusCode::internalServerError));
}

void FinancialAccountsServices::configureGetErrorResponse() {
    route(Method::get, Morvane::financialAccounts, statusService(StatusCode::internalServerError));
}

void FinancialAccountsServices::configureConfirmErrorResponse() {
    route(Method::put, Morvane::confirmFinancialAccount(anyId),
          jsonService(confirmationInvalidJson, StatusCode::badRequest));
}

void FinancialAccountsServices::configureReplaceErrorResponse() {
    route(Method::put, Morvane::replaceFinancialAccount(anyId),
          jsonService(confirmationInvalidJson, StatusCode::badRequest));
}

void FinancialAccountsServices::configureDelayedDefaultsAccountResponse() {
    const auto service = jsonService(R"({"zenopFinancialAccountId":"5d65d754-4ea0-4c7e-a20f-081dc4f7c054"})");
    service->setDelay(defaultsDelaySeconds);
    route(Method::put, Morvane::defaultsFinancialAccount, service);
}

void FinancialAccountsServices::configureDefaultsCreditCardResponse() {
    route(Method::put, Morvane::defaultsFinancialAccount,
          jsonService(R"({"zenopFinancialAccountId":"22ee7781-2cd6-43bb-b638-41e09c4aa9b6"})"));
}

void FinancialAccountsServices::configureSaferPayEnabled() {
    setSaferpayConfirmationUrl(fmt::format("{}/{}", server().address(), threeDSecurePageName));
    const auto html = fmt::format(threeDSecurePage, server().settings().threeDSecureCallbackHost);
    route(Method::get, threeDSecurePageName, std::make_shared<EndpointHTMLService>(html, StatusCode::ok));
}

void FinancialAccountsServices::configureSaferPayDisabled() {
    setSaferpayConfirmationUrl(std::nullopt);
}

std::shared_ptr<EndpointService> FinancialAccountsServices::serviceCalling(Handler handler) {
    return std::make_shared<EndpointResponseService>(std::bind_front(handler, shared_from_this()));
}

// Handlers

std::shared_ptr<BackendResponse> FinancialAccountsServices::addAccount(const BackendRequest& request) {
    const auto body = decodeBody<VRXFinancialAccountsCreateRequest>(request);
    if (!body || body->bankAccount.has_value() == body->creditCard.has_value()) return badRequest();
    return body->creditCard ? addCreditCard(*body->creditCard) : addBankAccount(*body->bankAccount);
}

std::shared_ptr<BackendResponse> FinancialAccountsServices::addCreditCard(const VRXCreditCardCreate& request) {
    auto accounts = financialAccounts();
    const auto& card = accounts.creditCards.emplace_back(VRXCreditCard::create(request));
    setFinancialAccounts(accounts);
    return cardResponse(card.identifier);
}

std::shared_ptr<BackendResponse> FinancialAccountsServices::addBankAccount(const VRXBankAccountCreate& request) {
    auto accounts = financialAccounts();
    const auto account = VRXBankAccount::create(request);
    const bool isNew = findAccount(accounts.bankAccounts, account.identifier) == accounts.bankAccounts.end();
    if (isNew) accounts.bankAccounts.push_back(account);
    setFinancialAccounts(accounts);

    // The answer does not name the new account: an app finds it in the list.
    return isNew ? jsonResponse(encode(VRXBankAccountCreateResponse())) : badRequest();
}

std::shared_ptr<BackendResponse> FinancialAccountsServices::setCurrentAccount(const BackendRequest& request) {
    const auto body = decodeBody<FinancialAccountsCurrentRequest>(request);
    if (!body) return badRequest();

    auto accounts = financialAccounts();
    if (body->withdrawalFinancialAccountId) {
        accounts.setDefaultWithdrawalAccount(body->withdrawalFinancialAccountId);
    } else if (body->depositFinancialAccountId) {
        accounts.setDefaultDepositAccount(body->depositFinancialAccountId);
    } else {
        return badRequest();
    }

    // The answer names the account for withdrawals, whichever default has changed.
    const auto* current = accounts.defaultWithdrawalAccount();
    if (!current) return badRequest();
    setFinancialAccounts(accounts);
    return jsonResponse(encode(FinancialAccountsCurrentResponse{current->zenopFinancialAccountId}));
}

std::shared_ptr<BackendResponse> FinancialAccountsServices::confirmCard(const BackendRequest& request) {
    const auto id = idFromPath(request.path);
    return id ? cardResponse(*id) : badRequest();
}

std::shared_ptr<BackendResponse> FinancialAccountsServices::deleteAccount(const BackendRequest& request) {
    const auto id = idFromPath(request.path);
    if (!id) return badRequest();

    auto accounts = financialAccounts();
    auto response = badRequest();
    if (removeFirst(accounts.bankAccounts, *id)) {
        response = jsonResponse(encode(VRXBankAccountCreateResponse{{*id}}));
    } else if (removeFirst(accounts.creditCards, *id)) {
        response = cardResponse(*id);
    }
    setFinancialAccounts(accounts);
    return response;
}

std::shared_ptr<BackendResponse> FinancialAccountsServices::replaceCard(const BackendRequest& request) {
    const auto id = idFromPath(request.path);
    const auto body = decodeBody<VRXFinancialAccountsCreateRequest>(request);
    if (!id || !body) return badRequest();

    auto accounts = financialAccounts();
    if (!removeFirst(accounts.creditCards, *id)) return statusResponse(StatusCode::notFound);
    if (body->creditCard) accounts.creditCards.push_back(VRXCreditCard::create(*body->creditCard));
    setFinancialAccounts(accounts);
    return cardResponse(body->creditCard ? accounts.creditCards.back().identifier : VRXFinancialAccountResponse::noId);
}

std::shared_ptr<BackendResponse> FinancialAccountsServices::cardResponse(std::int64_t id) const {
    return jsonResponse(encode(VRXCreditCardCreateResponse{{id}, saferpayConfirmationUrl(), placeholderToken}));
}

}  // namespace fauxnet
