#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <ZenopLib/Models/Orders/ZNLOrderDetailResponse.h>
#include <ZenopLib/Models/Payment/ZNLPaymentInfo.h>
#include <ZenopLib/Modules/MobileMarketingModule/ZNLMobileMarketingWebService.h>

namespace zenop {

template <class Item>
using ZNLItems = std::vector<std::shared_ptr<Item>>;

/// The host's way to campaign items, coupons, ZenopMore items, challenges and badges. Every call returns at once and
/// answers once, on the main queue, unless it says otherwise; an error is the web service's, unchanged.
class ZNLMobileMarketingService {
public:
    virtual ~ZNLMobileMarketingService() = default;

    /// Copies of the current settings, with location on when its use is allowed.
    virtual ZNLMarketplaceSettings getDefaultMarketplaceSettings() = 0;
    virtual ZNLHomeStreamSettings getDefaultHomeStreamSettings() = 0;

    /// Fills the items assembled from now on; none keeps the processor in use.
    virtual void setPlaceholderProcessor(std::shared_ptr<ZNLPlaceholderProcessing> processor) = 0;

    /// Without the items removed from the home stream earlier.
    virtual void getHomeStreamItemsWith(const ZNLHomeStreamSettings& settings,
                                        OnSuccess<ZNLItems<ZNLHomeStreamItem>> onSuccess, OnFailure onFailure) = 0;
    virtual void getWalletItemsOnSuccess(OnSuccess<ZNLItems<ZNLWalletItem>> onSuccess, OnFailure onFailure) = 0;
    /// A payment without coupons is answered before the call returns, on the caller's thread.
    virtual void getRedemptionCandidatesForPayment(const ZNLPaymentInfo& payment,
                                                   OnSuccess<ZNLItems<ZNLRedeemableMarketingItem>> onSuccess,
                                                   OnFailure onFailure) = 0;
    /// An order without coupons is answered before the call returns, on the caller's thread.
    virtual void getRedeemedMarketingItemsForOrder(const ZNLOrderDetailResponse& order,
                                                   OnSuccess<ZNLItems<ZNLRedeemedMarketingItem>> onSuccess,
                                                   OnFailure onFailure) = 0;
    virtual void getMarketplaceItemsWith(const ZNLMarketplaceSettings& settings,
                                         OnSuccess<ZNLItems<ZNLMarketplaceItem>> onSuccess, OnFailure onFailure) = 0;

    /// The coupons of `source`, the raw value of a `ZNLMarketingItemSource`. Another value is logged and never
    /// answered.
    virtual void couponsFrom(std::int64_t source, std::optional<ZNLMarketplaceSettings> marketplaceSettings,
                             OnSuccess<ZNLItems<ZNLMobileMarketingItem>> onSuccess, OnFailure onFailure) = 0;
    virtual void stampcardsFrom(std::int64_t source, std::optional<ZNLMarketplaceSettings> marketplaceSettings,
                                OnSuccess<ZNLItems<ZNLMobileMarketingItem>> onSuccess, OnFailure onFailure) = 0;

    /// "activateMarketplace" when the first item is a marketplace item, else "activateHomescreen".
    virtual void moveItemsToWallet(ZNLItems<ZNLMobileMarketingItem> items, OnSuccess<> onSuccess,
                                   OnFailure onFailure) = 0;
    virtual void removeStampCardsFromWallet(ZNLItems<ZNLWalletItem> items, OnSuccess<> onSuccess,
                                            OnFailure onFailure) = 0;
    /// Either callback may be null.
    virtual void markItemsAsDisplayed(ZNLItems<ZNLMobileMarketingItem> items, OnSuccess<> onSuccess,
                                      OnFailure onFailure) = 0;
    virtual void markItemsAsSeen(ZNLItems<ZNLMobileMarketingItem> items, OnSuccess<> onSuccess,
                                 OnFailure onFailure) = 0;
    /// Once the backend has accepted it, later home-stream fetches leave the items out.
    virtual void removeItemsFromHomeStream(ZNLItems<ZNLHomeStreamItem> items, OnSuccess<> onSuccess,
                                           OnFailure onFailure) = 0;
    virtual void loadAdditionalDataFor(std::shared_ptr<ZNLMobileMarketingItem> item, OnSuccess<Bytes> onSuccess,
                                       OnFailure onFailure) = 0;
    /// After success the items are ACTIVATED or STORED, and come back.
    virtual void activateItemsForNextPayment(ZNLItems<ZNLWalletItem> items, bool activate,
                                             OnSuccess<ZNLItems<ZNLMobileMarketingItem>> onSuccess,
                                             OnFailure onFailure) = 0;

    virtual void getZenopMoreItemsOnSuccess(OnSuccess<ZNLFindZenopMoreItemsResponse> onSuccess,
                                            OnFailure onFailure) = 0;
    /// Without the items that were removed earlier.
    virtual void getZenopMoreFavoriteItemsOnSuccess(OnSuccess<ZNLFindZenopMoreFavoriteItemsResponse> onSuccess,
                                                    OnFailure onFailure) = 0;
    virtual void trackZenopMoreItemTappedWithZenopMoreItem(ZNLZenopMoreItem item, OnSuccess<> onSuccess,
                                                           OnFailure onFailure) = 0;
    virtual void removeFeatured(ZNLZenopMoreItem item, OnSuccess<> onSuccess, OnFailure onFailure) = 0;
    virtual void getChallengesOverviewWithNumberOfBadges(std::int64_t numberOfBadges,
                                                         std::int64_t numberOfPastChallenges,
                                                         OnSuccess<ZNLChallengesOverviewResponse> onSuccess,
                                                         OnFailure onFailure) = 0;
    virtual void activateChallenge(const ZNLChallenge& challenge, OnSuccess<> onSuccess, OnFailure onFailure) = 0;
    virtual void getPastChallengesWithPageSize(std::int64_t pageSize, std::int64_t pageNumber,
                                               OnSuccess<std::vector<ZNLChallenge>> onSuccess, OnFailure onFailure) = 0;
    virtual void getBadgesWithPageSize(std::int64_t pageSize, std::int64_t pageNumber,
                                       OnSuccess<std::vector<ZNLBadge>> onSuccess, OnFailure onFailure) = 0;
    virtual void getChallengeWith(const std::string& challengeId, OnSuccess<std::optional<ZNLChallenge>> onSuccess,
                                  OnFailure onFailure) = 0;
    virtual void markChallengeAsSeen(const ZNLChallenge& challenge, OnSuccess<> onSuccess, OnFailure onFailure) = 0;
};

/// The library's marketing service. Hold it in a `shared_ptr`: an answer that arrives after the last holder let go
/// ends an item or favourite fetch without a callback. Its remembered removals live on the main queue.
class ZNLMobileMarketingDefaultService final : public ZNLMobileMarketingService,
                                               public std::enable_shared_from_this<ZNLMobileMarketingDefaultService> {
public:
    ZNLMobileMarketingDefaultService(std::shared_ptr<ZNLMobileMarketingWebService> webService,
                                     std::shared_ptr<ZNLPlaceholderProcessing> placeholderProcessor,
                                     std::shared_ptr<ZNLContactBookService> contactBookService);

    const std::shared_ptr<ZNLMobileMarketingWebService>& webService() const { return webService_; }
    const std::shared_ptr<ZNLContactBookService>& contactBookService() const { return contactBookService_; }
    /// The one given at construction, also after `setPlaceholderProcessor`.
    const std::shared_ptr<ZNLPlaceholderProcessing>& placeholderProcessor() const { return placeholderProcessor_; }

    ZNLMarketplaceSettings getDefaultMarketplaceSettings() override;
    ZNLHomeStreamSettings getDefaultHomeStreamSettings() override;
    void setPlaceholderProcessor(std::shared_ptr<ZNLPlaceholderProcessing> processor) override;

    void getHomeStreamItemsWith(const ZNLHomeStreamSettings& settings, OnSuccess<ZNLItems<ZNLHomeStreamItem>> onSuccess,
                                OnFailure onFailure) override;
    void getWalletItemsOnSuccess(OnSuccess<ZNLItems<ZNLWalletItem>> onSuccess, OnFailure onFailure) override;
    void getRedemptionCandidatesForPayment(const ZNLPaymentInfo& payment,
                                           OnSuccess<ZNLItems<ZNLRedeemableMarketingItem>> onSuccess,
                                           OnFailure onFailure) override;
    void getRedeemedMarketingItemsForOrder(const ZNLOrderDetailResponse& order,
                                           OnSuccess<ZNLItems<ZNLRedeemedMarketingItem>> onSuccess,
                                           OnFailure onFailure) override;
    void getMarketplaceItemsWith(const ZNLMarketplaceSettings& settings,
                                 OnSuccess<ZNLItems<ZNLMarketplaceItem>> onSuccess, OnFailure onFailure) override;
    void couponsFrom(std::int64_t source, std::optional<ZNLMarketplaceSettings> marketplaceSettings,
                     OnSuccess<ZNLItems<ZNLMobileMarketingItem>> onSuccess, OnFailure onFailure) override;
    void stampcardsFrom(std::int64_t source, std::optional<ZNLMarketplaceSettings> marketplaceSettings,
                        OnSuccess<ZNLItems<ZNLMobileMarketingItem>> onSuccess, OnFailure onFailure) override;
    void moveItemsToWallet(ZNLItems<ZNLMobileMarketingItem> items, OnSuccess<> onSuccess, OnFailure onFailure) override;
    void removeStampCardsFromWallet(ZNLItems<ZNLWalletItem> items, OnSuccess<> onSuccess, OnFailure onFailure) override;
    void markItemsAsDisplayed(ZNLItems<ZNLMobileMarketingItem> items, OnSuccess<> onSuccess,
                              OnFailure onFailure) override;
    void markItemsAsSeen(ZNLItems<ZNLMobileMarketingItem> items, OnSuccess<> onSuccess, OnFailure onFailure) override;
    void removeItemsFromHomeStream(ZNLItems<ZNLHomeStreamItem> items, OnSuccess<> onSuccess,
                                   OnFailure onFailure) override;
    void loadAdditionalDataFor(std::shared_ptr<ZNLMobileMarketingItem> item, OnSuccess<Bytes> onSuccess,
                               OnFailure onFailure) override;
    void activateItemsForNextPayment(ZNLItems<ZNLWalletItem> items, bool activate,
                                     OnSuccess<ZNLItems<ZNLMobileMarketingItem>> onSuccess,
                                     OnFailure onFailure) override;

    void getZenopMoreItemsOnSuccess(OnSuccess<ZNLFindZenopMoreItemsResponse> onSuccess, OnFailure onFailure) override;
    void getZenopMoreFavoriteItemsOnSuccess(OnSuccess<ZNLFindZenopMoreFavoriteItemsResponse> onSuccess,
                                            OnFailure onFailure) override;
    void trackZenopMoreItemTappedWithZenopMoreItem(ZNLZenopMoreItem item, OnSuccess<> onSuccess,
                                                   OnFailure onFailure) override;
    void removeFeatured(ZNLZenopMoreItem item, OnSuccess<> onSuccess, OnFailure onFailure) override;
    void getChallengesOverviewWithNumberOfBadges(std::int64_t numberOfBadges, std::int64_t numberOfPastChallenges,
                                                 OnSuccess<ZNLChallengesOverviewResponse> onSuccess,
                                                 OnFailure onFailure) override;
    void activateChallenge(const ZNLChallenge& challenge, OnSuccess<> onSuccess, OnFailure onFailure) override;
    void getPastChallengesWithPageSize(std::int64_t pageSize, std::int64_t pageNumber,
                                       OnSuccess<std::vector<ZNLChallenge>> onSuccess, OnFailure onFailure) override;
    void getBadgesWithPageSize(std::int64_t pageSize, std::int64_t pageNumber,
                               OnSuccess<std::vector<ZNLBadge>> onSuccess, OnFailure onFailure) override;
    void getChallengeWith(const std::string& challengeId, OnSuccess<std::optional<ZNLChallenge>> onSuccess,
                          OnFailure onFailure) override;
    void markChallengeAsSeen(const ZNLChallenge& challenge, OnSuccess<> onSuccess, OnFailure onFailure) override;

private:
    /// The items of a screen whose type is one of `types`; a source other than 1 or 2 is never answered.
    void itemsOfTypes(std::int64_t source, std::optional<ZNLMarketplaceSettings> marketplaceSettings,
                      std::vector<ZNLSASMessageType> types, OnSuccess<ZNLItems<ZNLMobileMarketingItem>> onSuccess,
                      OnFailure onFailure);

    const std::shared_ptr<ZNLMobileMarketingWebService> webService_;
    const std::shared_ptr<ZNLContactBookService> contactBookService_;
    const std::shared_ptr<ZNLPlaceholderProcessing> placeholderProcessor_;
    const std::shared_ptr<ZNLMobileMarketingFunction> function_;
    std::vector<std::string> recentlyDeletedHomeStreamIDs_;
    std::vector<ZNLZenopMoreItem> recentlyDeletedZenopMoreItems_;
};

}  // namespace zenop
