#pragma once

// The backend's calls for campaign messages, their content, status updates, challenges, badges and ZenopMore items.
// Each starts with the cache policy that reloads; the web service lowers that of the ZenopMore calls.

#include <Platform/Core/Json/Model.h>
#include <ZenopLib/Modules/MobileMarketingModule/ZNLMessageStatusUpdate.h>
#include <ZenopLib/Wallet/Networking/JSONBodyRequest.h>

namespace zenop {

/// The content ids whose templates are wanted, in order.
struct ZNLFindMessageContentsViaCmsRequest {
    std::vector<std::string> ids;
};
void describe(Fields& fields, ZNLFindMessageContentsViaCmsRequest& request);

struct ZNLFindHomestreamMessagesViaSASHTTPRequest final : JSONRequest {
    ZNLFindHomestreamMessagesViaSASHTTPRequest(bool isBle, bool isLocation, bool isOptin, bool isPush,
                                               std::optional<Decimal> balance, std::optional<Decimal> latitude,
                                               std::optional<Decimal> longitude);

    /// "balance" first and the coordinates last, each only when set.
    std::optional<QueryItems> queryItems() const override;

    const std::optional<Decimal> balance;
    const bool isBle;
    const bool isLocation;
    const bool isOptin;
    const bool isPush;
    const std::optional<Decimal> latitude;
    const std::optional<Decimal> longitude;
};

struct ZNLFindMarketplaceMessagesViaSASHTTPRequest final : JSONRequest {
    ZNLFindMarketplaceMessagesViaSASHTTPRequest(bool isOptin, std::optional<Decimal> latitude,
                                                std::optional<Decimal> longitude);

    std::optional<QueryItems> queryItems() const override;

    const bool isOptin;
    const std::optional<Decimal> latitude;
    const std::optional<Decimal> longitude;
};

struct ZNLFindWalletMessageViaSASHTTPRequest final : JSONRequest {
    ZNLFindWalletMessageViaSASHTTPRequest();
};

struct ZNLFindMessageContentsViaCmsHTTPRequest final : JSONBodyRequest<ZNLFindMessageContentsViaCmsRequest> {
    explicit ZNLFindMessageContentsViaCmsHTTPRequest(Body body);
};

struct ZNLUpdateMessageStatusesViaSASHTTPRequest final : JSONBodyRequest<ZNLSASMessagesUpdateRequest> {
    explicit ZNLUpdateMessageStatusesViaSASHTTPRequest(Body body);
};

struct ZNLGetChallengesOverviewHTTPRequest final : JSONRequest {
    ZNLGetChallengesOverviewHTTPRequest(std::int64_t numberOfBadges, std::int64_t numberOfPastChallenges);

    std::optional<QueryItems> queryItems() const override;

    const std::int64_t numberOfBadges;
    const std::int64_t numberOfPastChallenges;
};

struct ZNLGetPastChallengesHTTPRequest final : JSONRequest {
    ZNLGetPastChallengesHTTPRequest(std::int64_t numberOfChallenges, std::int64_t pageNumber);

    std::optional<QueryItems> queryItems() const override;

    const std::int64_t numberOfChallenges;
    const std::int64_t pageNumber;
};

struct ZNLGetBadgesHTTPRequest final : JSONRequest {
    ZNLGetBadgesHTTPRequest(std::int64_t numberOfBadges, std::int64_t pageNumber);

    std::optional<QueryItems> queryItems() const override;

    const std::int64_t numberOfBadges;
    const std::int64_t pageNumber;
};

/// The id is appended as it is; the web service refuses one with a dot segment.
struct ZNLGetChallengeHTTPRequest final : JSONRequest {
    explicit ZNLGetChallengeHTTPRequest(std::string messageId);

    const std::string messageId;
};

struct ZNLFindZenopMoreItemsHTTPRequest final : JSONRequest {
    ZNLFindZenopMoreItemsHTTPRequest();
};

struct ZNLFindZenopMoreFavoriteItemsHTTPRequest final : JSONRequest {
    ZNLFindZenopMoreFavoriteItemsHTTPRequest();
};

}  // namespace zenop
