/*
 * Declares the backend calls of the mobile marketing module as an abstract interface, with a final
 * implementation that holds a shared ZNLBackendService. The calls return nothing and report
 * through their callbacks: a typed answer, raw bytes or a bare success goes to onSuccess, an error
 * to onFailure. Messages are fetched in two steps, since the content ids carried by the listed
 * messages are what the template searches take. The implementation's only field is a const
 * pointer, so its calls share no changeable state of their own, and the interface enforces no
 * order among them.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <Platform/Core/Values/Bytes.h>
#include <ZenopLib/Models/Marketing/ZNLChallenge.h>
#include <ZenopLib/Modules/MobileMarketingModule/ZNLMessageStatusUpdate.h>
#include <ZenopLib/Modules/MobileMarketingModule/ZNLMobileMarketingFunction.h>
#include <ZenopLib/Modules/MobileMarketingModule/ZNLZenopMoreItems.h>
#include <ZenopLib/Wallet/Networking/Callbacks.h>

namespace zenop {

// A forward declaration is enough, because this header only stores and passes a shared_ptr to the
// service. Code that calls the service itself has to include its full definition.
class ZNLBackendService;

/// The module's backend calls. Any thread; every answer comes on the main queue.
///
/// An answer without bytes is code 5, which also wraps every other code 5 as "Parsing the JSON response failed in
/// module MobileMarketingModule". Every other error comes as the transport or the decoder gave it.
class ZNLMobileMarketingWebService {
public:
    // Virtual, so that an implementation owned through a pointer to this interface is destroyed
    // completely.
    virtual ~ZNLMobileMarketingWebService() = default;

    // The listed messages bring values such as balance, stamps and discount. The templates from
    // the next call hold the tokens for them, which a placeholder processor fills afterwards.
    virtual void getHomeStreamMessagesWith(const ZNLHomeStreamSettings& settings,
                                           OnSuccess<ZNLListHomestreamMessageDataFromSAS> onSuccess,
                                           OnFailure onFailure) = 0;
    /// The three template searches are one and the same call.
    virtual void getHomeStreamMessageContentTemplatesForContentIds(std::vector<std::string> contentIds,
                                                                   OnSuccess<ZNLContentTemplates> onSuccess,
                                                                   OnFailure onFailure) = 0;
    // Takes a settings type of its own, so home stream settings cannot be passed here by mistake.
    virtual void getMarketplaceMessagesWith(const ZNLMarketplaceSettings& settings,
                                            OnSuccess<ZNLListMarketplaceMessageDataFromSAS> onSuccess,
                                            OnFailure onFailure) = 0;
    // The ids are taken by value: a caller may move its list in, and later changes to its own list
    // cannot reach a running call.
    virtual void getMarketplaceMessageContentTemplatesForContentIds(std::vector<std::string> contentIds,
                                                                    OnSuccess<ZNLContentTemplates> onSuccess,
                                                                    OnFailure onFailure) = 0;
    // Takes no settings, unlike the home stream and marketplace lists, so a caller cannot narrow
    // the answer through this call.
    virtual void getWalletMessagesOnSuccess(OnSuccess<ZNLListWalletMessageDataFromSAS> onSuccess,
                                            OnFailure onFailure) = 0;
    virtual void getWalletMessageContentTemplatesForContentIds(std::vector<std::string> contentIds,
                                                               OnSuccess<ZNLContentTemplates> onSuccess,
                                                               OnFailure onFailure) = 0;
    virtual void getZenopMoreItemsOnSuccess(OnSuccess<ZNLFindZenopMoreItemsResponse> onSuccess,
                                            OnFailure onFailure) = 0;
    // The answer has another type than that of getZenopMoreItemsOnSuccess, so one callback cannot
    // serve both calls.
    virtual void getZenopMoreFavoriteItemsOnSuccess(OnSuccess<ZNLFindZenopMoreFavoriteItemsResponse> onSuccess,
                                                    OnFailure onFailure) = 0;
    // Two counts of the same type stand side by side, badges first and past challenges second.
    // Swapped arguments would compile without a warning.
    virtual void getChallengesOvierviewWithNumberOfBadges(std::int64_t numberOfBadges,
                                                          std::int64_t numberOfPastChallenges,
                                                          OnSuccess<ZNLChallengesOverviewResponse> onSuccess,
                                                          OnFailure onFailure) = 0;
    virtual void trackZenopMoreItemTappedWithZenopMoreItem(const ZNLZenopMoreItem& item, OnSuccess<> onSuccess,
                                                           OnFailure onFailure) = 0;
    // The bare success brings no new item list, so a caller that shows the items has to update or
    // reload its own.
    virtual void removeFeaturedWithZenopMoreItem(const ZNLZenopMoreItem& item, OnSuccess<> onSuccess,
                                                 OnFailure onFailure) = 0;
    /// The item's animation. An item without one fails with code 1 before the call returns.
    virtual void loadAdditionalDataFor(const ZNLMobileMarketingItem& item, OnSuccess<Bytes> onSuccess,
                                       OnFailure onFailure) = 0;
    /// Either callback may be null.
    virtual void updateStatusFor(const std::vector<std::shared_ptr<ZNLMobileMarketingItem>>& items,
                                 ZNLSASMessageStatusAction action, OnSuccess<> onSuccess, OnFailure onFailure) = 0;
    /// Either callback may be null.
    virtual void activateChallenge(const ZNLChallenge& challenge, OnSuccess<> onSuccess, OnFailure onFailure) = 0;
    // The page size comes before the page number, here and in getBadgesWithPageSize. Both are
    // plain integers, so the compiler does not notice an exchange: (20, 1) asks for 20 entries a
    // page, (1, 20) for one.
    virtual void getPastChallengesWithPageSize(std::int64_t pageSize, std::int64_t pageNumber,
                                               OnSuccess<ZNLPastChallengesResponse> onSuccess, OnFailure onFailure) = 0;
    virtual void getBadgesWithPageSize(std::int64_t pageSize, std::int64_t pageNumber,
                                       OnSuccess<ZNLGetBadgesResponse> onSuccess, OnFailure onFailure) = 0;
    /// An id with a "." or ".." segment fails with code 1, and nothing is sent.
    virtual void getChallengeWith(const std::string& messageId, OnSuccess<ZNLGetChallengeResponse> onSuccess,
                                  OnFailure onFailure) = 0;
    // Null callbacks are allowed explicitly for updateStatusFor and activateChallenge but not
    // here, so pass both.
    virtual void markChallengeAsSeen(const ZNLChallenge& challenge, OnSuccess<> onSuccess, OnFailure onFailure) = 0;
};

// Every method of the interface is pure virtual, so a call added there must be overridden here
// too, or this class can no longer be created. The override marks turn a signature that has
// drifted apart into a compile error.
class ZNLMobileMarketingDefaultWebService final : public ZNLMobileMarketingWebService {
public:
    // Takes a share in the backend service, which therefore lives at least as long as this object.
    explicit ZNLMobileMarketingDefaultWebService(std::shared_ptr<ZNLBackendService> backendService);

    // Returns a reference to the member, valid only while this object lives. Copy the pointer to
    // keep the backend longer.
    const std::shared_ptr<ZNLBackendService>& backendService() const { return backendService_; }

    void getHomeStreamMessagesWith(const ZNLHomeStreamSettings& settings,
                                   OnSuccess<ZNLListHomestreamMessageDataFromSAS> onSuccess,
                                   OnFailure onFailure) override;
    void getHomeStreamMessageContentTemplatesForContentIds(std::vector<std::string> contentIds,
                                                           OnSuccess<ZNLContentTemplates> onSuccess,
                                                           OnFailure onFailure) override;
    void getMarketplaceMessagesWith(const ZNLMarketplaceSettings& settings,
                                    OnSuccess<ZNLListMarketplaceMessageDataFromSAS> onSuccess,
                                    OnFailure onFailure) override;
    void getMarketplaceMessageContentTemplatesForContentIds(std::vector<std::string> contentIds,
                                                            OnSuccess<ZNLContentTemplates> onSuccess,
                                                            OnFailure onFailure) override;
    void getWalletMessagesOnSuccess(OnSuccess<ZNLListWalletMessageDataFromSAS> onSuccess, OnFailure onFailure) override;
    void getWalletMessageContentTemplatesForContentIds(std::vector<std::string> contentIds,
                                                       OnSuccess<ZNLContentTemplates> onSuccess,
                                                       OnFailure onFailure) override;
    void getZenopMoreItemsOnSuccess(OnSuccess<ZNLFindZenopMoreItemsResponse> onSuccess, OnFailure onFailure) override;
    void getZenopMoreFavoriteItemsOnSuccess(OnSuccess<ZNLFindZenopMoreFavoriteItemsResponse> onSuccess,
                                            OnFailure onFailure) override;
    void getChallengesOvierviewWithNumberOfBadges(std::int64_t numberOfBadges, std::int64_t numberOfPastChallenges,
                                                  OnSuccess<ZNLChallengesOverviewResponse> onSuccess,
                                                  OnFailure onFailure) override;
    void trackZenopMoreItemTappedWithZenopMoreItem(const ZNLZenopMoreItem& item, OnSuccess<> onSuccess,
                                                   OnFailure onFailure) override;
    void removeFeaturedWithZenopMoreItem(const ZNLZenopMoreItem& item, OnSuccess<> onSuccess,
                                         OnFailure onFailure) override;
    // Since an item without an animation fails before the call returns, whatever onFailure reads
    // must be set up beforehand, and no lock that it takes may be held by the caller.
    void loadAdditionalDataFor(const ZNLMobileMarketingItem& item, OnSuccess<Bytes> onSuccess,
                               OnFailure onFailure) override;
    // One action applies to the whole list, so items that need different actions need separate
    // calls.
    void updateStatusFor(const std::vector<std::shared_ptr<ZNLMobileMarketingItem>>& items,
                         ZNLSASMessageStatusAction action, OnSuccess<> onSuccess, OnFailure onFailure) override;
    void activateChallenge(const ZNLChallenge& challenge, OnSuccess<> onSuccess, OnFailure onFailure) override;
    void getPastChallengesWithPageSize(std::int64_t pageSize, std::int64_t pageNumber,
                                       OnSuccess<ZNLPastChallengesResponse> onSuccess, OnFailure onFailure) override;
    void getBadgesWithPageSize(std::int64_t pageSize, std::int64_t pageNumber,
                               OnSuccess<ZNLGetBadgesResponse> onSuccess, OnFailure onFailure) override;
    // Only a whole segment counts as a dot segment: an id such as "a.b" is not refused for its
    // dot. As nothing is sent for a refused id, that failure says nothing about the state of the
    // backend.
    void getChallengeWith(const std::string& messageId, OnSuccess<ZNLGetChallengeResponse> onSuccess,
                          OnFailure onFailure) override;
    void markChallengeAsSeen(const ZNLChallenge& challenge, OnSuccess<> onSuccess, OnFailure onFailure) override;

private:
    // Has the same parameters as the public template searches, which differ from one another in
    // name only.
    void contentTemplates(std::vector<std::string> contentIds, OnSuccess<ZNLContentTemplates> onSuccess,
                          OnFailure onFailure);
    // Takes the records by value, so they can be moved into work that outlasts the caller's frame.
    void updateStatuses(std::vector<ZNLMessageStatusSASUpdateData> records, OnSuccess<> onSuccess, OnFailure onFailure);

    // Set once in the constructor and never reseated, so several threads may read the pointer at
    // the same time without a lock. The const also rules out assigning one service object to
    // another.
    const std::shared_ptr<ZNLBackendService> backendService_;
};

}  // namespace zenop
