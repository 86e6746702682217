#pragma once

#include <Fauxnet/Models/FinancialAccounts.h>
#include <Fauxnet/World/MockServices.h>

namespace fauxnet {

/// The user's bank accounts and credit cards. One JSON document is the whole state: the routes rewrite it, so an app
/// sees its own changes, and no `configure…` operation touches it. Always in a `shared_ptr`. A host may derive it and
/// override its operations, which also reach each other through the overrides.
class FinancialAccountsServices : public MockServices, public std::enable_shared_from_this<FinancialAccountsServices> {
public:
    explicit FinancialAccountsServices(MockServer& server);

    /// The document, at first the resource that `oneEachJSON` reads.
    virtual std::string json() const { return json_.get(); }
    virtual void setJson(std::string json) { json_.set(std::move(json)); }

    /// Throws when the host has stored a text that is no such document; met by a request, that ends the program.
    virtual VRXFinancialAccounts financialAccounts() const;
    virtual void setFinancialAccounts(const VRXFinancialAccounts& accounts);

    /// The resources' texts, read afresh on every call. No route uses them.
    virtual std::string oneEachJSON() const;
    virtual std::string validFundingJson() const;

    /// The eight operations below it.
    virtual void configureDefaultResponses();

    virtual void configureGetResponse();
    virtual void configureAddResponse();
    virtual void configureReplaceResponse();
    virtual void configureDeleteResponse();
    virtual void configureConfirmResponse();
    virtual void configureCurrentAccountResponse();
    virtual void configureValidFundingGetResponse();
    virtual void configureValidFundingsGetOAuthResponse();

    /// Only the path without OAuth.
    virtual void configureEmptyValidFundingGetResponse();

    /// Only the OAuth path, which answers 410.
    virtual void configureValidFundingGetErrorResponse();

    /// Adding answers 500, except on the OAuth path.
    virtual void configureReplaceWithErrorResponse();

    virtual void configureGetErrorResponse();
    virtual void configureConfirmErrorResponse();
    virtual void configureReplaceErrorResponse();

    // Canned answers of the defaults route, the first after five seconds.
    virtual void configureDelayedDefaultsAccountResponse();
    virtual void configureDefaultsCreditCardResponse();

    /// Serves the 3-D Secure page, and names it in every answer about a card. The URL has the server's address as it
    /// is now, so start the server first.
    virtual void configureSaferPayEnabled();

    /// The page is no longer named, but still served.
    virtual void configureSaferPayDisabled();

    // The handlers of the default routes.
    std::shared_ptr<BackendResponse> addAccount(const BackendRequest& request);
    std::shared_ptr<BackendResponse> setCurrentAccount(const BackendRequest& request);
    std::shared_ptr<BackendResponse> confirmCard(const BackendRequest& request);
    std::shared_ptr<BackendResponse> deleteAccount(const BackendRequest& request);
    std::shared_ptr<BackendResponse> replaceCard(const BackendRequest& request);

private:
    /// Where the answers about a card send the 3-D Secure step; none while it is off.
    virtual std::optional<std::string> saferpayConfirmationUrl() const { return saferpayConfirmationUrl_.get(); }
    virtual void setSaferpayConfirmationUrl(std::optional<std::string> url) {
        saferpayConfirmationUrl_.set(std::move(url));
    }

    using Handler = std::shared_ptr<BackendResponse> (FinancialAccountsServices::*)(const BackendRequest&);

    /// The service keeps this group alive.
    std::shared_ptr<EndpointService> serviceCalling(Handler handler);

    std::shared_ptr<BackendResponse> addBankAccount(const VRXBankAccountCreate& request);
    std::shared_ptr<BackendResponse> addCreditCard(const VRXCreditCardCreate& request);
    std::shared_ptr<BackendResponse> cardResponse(std::int64_t id) const;

    Locked<std::string> json_;
    Locked<std::optional<std::string>> saferpayConfirmationUrl_;
};

}  // namespace fauxnet
