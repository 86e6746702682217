#pragma once

// The account summary, the order of the client categories and the host's authentication states.

#include <memory>
#include <optional>

#include <Platform/Core/Json/Model.h>
#include <ZenopLib/Commons/Money/Amount.h>
#include <ZenopLib/Models/Loyalty/ZNLClientCategory.h>
#include <ZenopLib/Models/Marketing/ZNLChallenge.h>
#include <ZenopLib/Models/P2P/ZNLP2PSettingsResponse.h>
#include <ZenopLib/Wallet/Networking/HTTPRequest.h>

namespace zenop {

class ZNLBackendService;

struct ZNLZenopIdSummary {
    std::string firstName;
    std::string lastName;
};
void describe(Fields& fields, ZNLZenopIdSummary& summary);

struct ZNLAccountSummaryResponse {
    ZNLCurrencyAmount automaticConfirmationLimit;
    ZNLP2PSettingsResponse p2pSettings;
    std::optional<ZNLChallengesSummary> challengesSummary;
    std::optional<ZNLZenopIdSummary> zenopIdSummary;
};
void describe(Fields& fields, ZNLAccountSummaryResponse& summary);

struct ZNLGetAccountSummaryHTTPRequest final : JSONRequest {
    ZNLGetAccountSummaryHTTPRequest();
};

/// Any thread; it answers on the main queue.
class ZNLAccountService {
public:
    virtual ~ZNLAccountService() = default;

    /// The transport's error as it is, or the decoder's.
    virtual void fetchAccountSummary(Completion<ZNLAccountSummaryResponse> completion) = 0;
};

class ZNLAccountDefaultService : public ZNLAccountService {
public:
    explicit ZNLAccountDefaultService(std::shared_ptr<ZNLBackendService> service) : service_(std::move(service)) {}

    const std::shared_ptr<ZNLBackendService>& service() const { return service_; }

    void fetchAccountSummary(Completion<ZNLAccountSummaryResponse> completion) override;

private:
    const std::shared_ptr<ZNLBackendService> service_;
};

enum class ZNLComparisonResult { orderedAscending = -1, orderedSame = 0, orderedDescending = 1 };

/// Orders CAT1 < CAT2 < CAT3A < CAT3B < CAT4, below which stands the empty category.
class ZNLClientCategoryComparator {
public:
    virtual ~ZNLClientCategoryComparator() = default;

    /// -1 when the first is the higher one, 1 when it is the lower one.
    virtual ZNLComparisonResult compare(ZNLClientCategory first, ZNLClientCategory second) const;

    // Both ask `compare`.
    virtual bool isCategoryHigherThanOrEqualTo(ZNLClientCategory category, ZNLClientCategory other) const;
    virtual bool isCategoryLowerThanOrEqualTo(ZNLClientCategory category, ZNLClientCategory other) const;
};

/// For the host, which gives the states their meaning.
enum class ZNLAuthenticationState {
    unknown = 0,
    notRegistered = 1,
    registered = 2,
    loggedOut = 3,
    loggingIn = 4,
    loggedIn = 5,
    locked = 6,
    blocked = 7,
};

std::optional<ZNLAuthenticationState> authenticationState(std::int64_t rawValue);

}  // namespace zenop
