/*
 * Fetches campaign messages through the web service, turns them into items for the host, and
 * reports back what the user did with them. A list fetch takes two requests: the first brings the
 * messages, the second the content templates for their content ids, and function_ joins the two
 * into items. Successful removals are remembered in two member lists, and later home-stream and
 * favourite fetches leave those entries out. The fetch callbacks hold the service only weakly, so
 * the service has to be owned by a shared_ptr for their results to get through. Most other calls
 * hand their callbacks straight to the web service.
 */
#include <algorithm>

#include <ZenopLib/Commons/Logging/Log.h>
#include <ZenopLib/Modules/MobileMarketingModule/ZNLMobileMarketingService.h>

namespace zenop {
namespace {

using Suffix = ZNLEnumeratedMarketingMessageContentTemplateSuffix;
using Service = ZNLMobileMarketingDefaultService;
using enum ZNLSASMessageStatusAction;

// Builds a list of base-class pointers to the same objects. The items are shared, not cloned, so a
// change made through either list shows in both.
template <class Item>
ZNLItems<ZNLMobileMarketingItem> asMarketingItems(const ZNLItems<Item>& items) {
    return {items.begin(), items.end()};
}

/// A fetch's failure for the host, which a service released before the answer no longer passes on.
OnFailure whileAlive(std::weak_ptr<Service> weakSelf, OnFailure onFailure) {
    // The test runs when the error arrives, not when the request is made. An empty onFailure is
    // accepted here and the error is then dropped.
    return [weakSelf = std::move(weakSelf), onFailure = std::move(onFailure)](const Error& error) {
        if (onFailure && !weakSelf.expired()) onFailure(error);
    };
}

}  // namespace

// function_ is built from the members and not from the parameters, because the parameters have
// already been moved from by then. Members are initialised in the order the class declares them,
// so function_ has to stay declared after the two it reads.
Service::ZNLMobileMarketingDefaultService(std::shared_ptr<ZNLMobileMarketingWebService> webService,
                                          std::shared_ptr<ZNLPlaceholderProcessing> placeholderProcessor,
                                          std::shared_ptr<ZNLContactBookService> contactBookService)
    : webService_(std::move(webService)),
      contactBookService_(std::move(contactBookService)),
      placeholderProcessor_(std::move(placeholderProcessor)),
      function_(ZNLMobileMarketingFunction::create(placeholderProcessor_, contactBookService_)) {}

ZNLMarketplaceSettings Service::getDefaultMarketplaceSettings() {
    // This does more than read a value: the call also asks for a new location, and the result is a
    // copy the host may change without touching the stored settings.
    return function_->defaultMarketplaceSettings();
}

ZNLHomeStreamSettings Service::getDefaultHomeStreamSettings() {
    return function_->defaultHomeStreamSettings();
}

void Service::setPlaceholderProcessor(std::shared_ptr<ZNLPlaceholderProcessing> processor) {
    // The processor is looked up when templates are turned into items, not when a fetch starts. A
    // fetch already under way therefore uses the new processor if its templates arrive after this
    // call.
    function_->setProcessor(std::move(processor));
}

void Service::getHomeStreamItemsWith(const ZNLHomeStreamSettings& settings,
                                     OnSuccess<ZNLItems<ZNLHomeStreamItem>> onSuccess, OnFailure onFailure) {
    // onFailure is copied into the callback as well as wrapped below, because either of the two
    // requests can fail. Each failure path ends the fetch, so the host hears of one error at most.
    webService_->getHomeStreamMessagesWith(
        settings,
        [weakSelf = weak_from_this(), onSuccess, onFailure](ZNLListHomestreamMessageDataFromSAS messages) {
            // If the service is gone, the fetch stops here without calling onSuccess or onFailure.
            // The lock lasts only for this callback; the next one gets the weak pointer again, so
            // a pending request does not keep the service alive.
            const auto self = weakSelf.lock();
            if (!self) return;
            // The ids are taken in a statement of their own, before messages is moved into the
            // next callback. Within the call below the order of the arguments is not fixed, and
            // the ids could be read from an emptied list.
            auto ids = contentIdentifiers(messages.items, Suffix::homeStream);
            self->webService_->getHomeStreamMessageContentTemplatesForContentIds(
                std::move(ids),
                [weakSelf, messages = std::move(messages), onSuccess](const ZNLContentTemplates& templates) {
                    const auto self = weakSelf.lock();
                    if (!self) return;
                    auto items = self->function_->assembleHomeStreamItems(messages, templates);
                    // An answer may still name an item whose removal has already succeeded. With
                    // "b" remembered, an answer that gives a, b and c reaches the host as a and c.
                    const auto& removed = self->recentlyDeletedHomeStreamIDs_;
                    std::erase_if(items, [&](const auto& item) {
                        return std::ranges::find(removed, item->cacheableIdentifier()) != removed.end();
                    });
                    onSuccess(std::move(items));
                },
                whileAlive(weakSelf, onFailure));
        },
        whileAlive(weak_from_this(), onFailure));
}

void Service::getMarketplaceItemsWith(const ZNLMarketplaceSettings& settings,
                                      OnSuccess<ZNLItems<ZNLMarketplaceItem>> onSuccess, OnFailure onFailure) {
    webService_->getMarketplaceMessagesWith(
        settings,
        [weakSelf = weak_from_this(), onSuccess, onFailure](ZNLListMarketplaceMessageDataFromSAS messages) {
            const auto self = weakSelf.lock();
            if (!self) return;
            // The suffix has to be the one assembleMarketplaceItems uses to look templates up.
            // With another suffix here the keys would not match, and messages without a matching
            // template yield no item.
            auto ids = contentIdentifiers(messages.items, Suffix::detailView);
            self->webService_->getMarketplaceMessageContentTemplatesForContentIds(
                std::move(ids),
                [weakSelf, messages = std::move(messages), onSuccess](const ZNLContentTemplates& templates) {
                    if (const auto self = weakSelf.lock()) {
                        onSuccess(self->function_->assembleMarketplaceItems(messages, templates));
                    }
                },
                whileAlive(weakSelf, onFailure));
        },
        whileAlive(weak_from_this(), onFailure));
}

// Follows the same two steps as the marketplace fetch, again with the detailView suffix, but takes
// no settings. itemsOfTypes also uses it as the source for wallet coupons and stamp cards.
void Service::getWalletItemsOnSuccess(OnSuccess<ZNLItems<ZNLWalletItem>> onSuccess, OnFailure onFailure) {
    webService_->getWalletMessagesOnSuccess(
        [weakSelf = weak_from_this(), onSuccess, onFailure](ZNLListWalletMessageDataFromSAS messages) {
            const auto self = weakSelf.lock();
            if (!self) return;
            auto ids = contentIdentifiers(messages.items, Suffix::detailView);
            self->webService_->getWalletMessageContentTemplatesForContentIds(
                std::move(ids),
                [weakSelf, messages = std::move(messages), onSuccess](const ZNLContentTemplates& templates) {
                    if (const auto self = weakSelf.lock()) {
                        onSuccess(self->function_->assembleWalletItems(messages, templates));
                    }
                },
                whileAlive(weakSelf, onFailure));
        },
        whileAlive(weak_from_this(), onFailure));
}

void Service::getRedemptionCandidatesForPayment(const ZNLPaymentInfo& payment,
                                                OnSuccess<ZNLItems<ZNLRedeemableMarketingItem>> onSuccess,
                                                OnFailure onFailure) {
    // Without coupons the host gets an empty list at once, before this method returns and without
    // a request. The guard also has to come before *payment.coupons is read below.
    if (!payment.hasCoupons()) return onSuccess({});
    // The coupons come with the payment, so only the templates have to be fetched. The list is
    // copied into the callback because payment is a reference and may no longer exist when the
    // answer arrives.
    webService_->getWalletMessageContentTemplatesForContentIds(
        contentIdentifiers(payment.coupons, Suffix::overview),
        [weakSelf = weak_from_this(), coupons = *payment.coupons, onSuccess](const ZNLContentTemplates& templates) {
            const auto self = weakSelf.lock();
            if (!self) return;
            // The raw templates decide which coupons become items, and the filtered ones supply
            // the attributes. Both steps and the request use the overview suffix, so that all
            // three build the same keys.
            auto items = fillAttributes(ZNLCouponSASMessageTransformer::transform(coupons, templates, Suffix::overview),
                                        ZNLMarketingContentTemplateTransformer::transform(templates), Suffix::overview,
                                        *self->function_->processor());
            numberItems(items);
            onSuccess(std::move(items));
        },
        whileAlive(weak_from_this(), std::move(onFailure)));
}

void Service::getRedeemedMarketingItemsForOrder(const ZNLOrderDetailResponse& order,
                                                OnSuccess<ZNLItems<ZNLRedeemedMarketingItem>> onSuccess,
                                                OnFailure onFailure) {
    // Tests for an absent list as well as an empty one, since the list is dereferenced below. In
    // both cases onSuccess runs immediately with no items.
    if (!order.coupons || order.coupons->empty()) return onSuccess({});
    webService_->getWalletMessageContentTemplatesForContentIds(
        contentIdentifiers(order.coupons, Suffix::overview),
        [weakSelf = weak_from_this(), coupons = *order.coupons, onSuccess](const ZNLContentTemplates& templates) {
            const auto self = weakSelf.lock();
            if (!self) return;
            auto items =
                fillAttributes(ZNLOrderDetailCouponTransformer::transform(coupons, templates, Suffix::overview),
                               ZNLMarketingContentTemplateTransformer::transform(templates), Suffix::overview,
                               *self->function_->processor());
            // Has to follow fillAttributes, because it reads the message type from the attributes.
            // The returned list can be ignored: the items are shared pointers, so the change is
            // made in the objects that items already holds.
            applyContentMessageType(items);
            onSuccess(std::move(items));
        },
        whileAlive(weak_from_this(), std::move(onFailure)));
}

void Service::couponsFrom(std::int64_t source, std::optional<ZNLMarketplaceSettings> marketplaceSettings,
                          OnSuccess<ZNLItems<ZNLMobileMarketingItem>> onSuccess, OnFailure onFailure) {
    using enum ZNLSASMessageType;
    // The five coupon types are kept and anything else is dropped. A source that holds a
    // couponCashback and a stampcard gives the host only the couponCashback.
    itemsOfTypes(source, std::move(marketplaceSettings),
                 {couponZenop, couponMerchant, couponIncentive, couponSicht, couponCashback}, std::move(onSuccess),
                 std::move(onFailure));
}

void Service::stampcardsFrom(std::int64_t source, std::optional<ZNLMarketplaceSettings> marketplaceSettings,
                             OnSuccess<ZNLItems<ZNLMobileMarketingItem>> onSuccess, OnFailure onFailure) {
    itemsOfTypes(source, std::move(marketplaceSettings), {ZNLSASMessageType::stampcard}, std::move(onSuccess),
                 std::move(onFailure));
}

// Fetches the complete list from the chosen source and filters it afterwards, so the types do not
// narrow the request. The order of the items is kept, and an answer without a match is a success
// with an empty list.
void Service::itemsOfTypes(std::int64_t source, std::optional<ZNLMarketplaceSettings> marketplaceSettings,
                           std::vector<ZNLSASMessageType> types, OnSuccess<ZNLItems<ZNLMobileMarketingItem>> onSuccess,
                           OnFailure onFailure) {
    // The parameter is generic so that one lambda serves both wallet and marketplace lists;
    // push_back turns each pointer into one to the base class.
    const auto keepWanted = [types = std::move(types), onSuccess = std::move(onSuccess)](const auto& items) {
        ZNLItems<ZNLMobileMarketingItem> kept;
        for (const auto& item : items) {
            if (std::ranges::find(types, item->messageType()) != types.end()) kept.push_back(item);
        }
        onSuccess(std::move(kept));
    };
    switch (marketingItemSource(source).value_or(ZNLMarketingItemSource{})) {
        case ZNLMarketingItemSource::wallet: return getWalletItemsOnSuccess(keepWanted, std::move(onFailure));
        case ZNLMarketingItemSource::marketplace:
            // The settings matter only for this source and are ignored for the wallet. When
            // absent, the static defaults are used, not the copy from
            // getDefaultMarketplaceSettings, so no location is requested on this path.
            return getMarketplaceItemsWith(marketplaceSettings.value_or(ZNLMarketplaceSettings::defaultSettings()),
                                           keepWanted, std::move(onFailure));
    }
    // Both cases above return, so this line is reached only when the source is neither wallet nor
    // marketplace.
    ZNL_APP_LOG(warning, "Unknown marketing item source: {}", source);
}

void Service::moveItemsToWallet(ZNLItems<ZNLMobileMarketingItem> items, OnSuccess<> onSuccess, OnFailure onFailure) {
    // The first item decides the action for the entire list, so a call should carry items of one
    // kind. If the first is a marketplace item, all are reported as activateMarketplace; a
    // home-stream item in front, or an empty list, gives activateHomescreen.
    const bool fromMarketplace = !items.empty() && dynamic_cast<const ZNLMarketplaceItem*>(items.front().get());
    webService_->updateStatusFor(items, fromMarketplace ? activateMarketplace : activateHomescreen,
                                 std::move(onSuccess), std::move(onFailure));
}

void Service::removeStampCardsFromWallet(ZNLItems<ZNLWalletItem> items, OnSuccess<> onSuccess, OnFailure onFailure) {
    webService_->updateStatusFor(asMarketingItems(items), removeWallet, std::move(onSuccess), std::move(onFailure));
}

void Service::markItemsAsDisplayed(ZNLItems<ZNLMobileMarketingItem> items, OnSuccess<> onSuccess, OnFailure onFailure) {
    // Displayed here means that the detail was opened: the action sent is viewDetail. The
    // similarly named displayedImpression belongs to markItemsAsSeen, so the two are easily
    // swapped.
    webService_->updateStatusFor(items, viewDetail, std::move(onSuccess), std::move(onFailure));
}

void Service::markItemsAsSeen(ZNLItems<ZNLMobileMarketingItem> items, OnSuccess<> onSuccess, OnFailure onFailure) {
    webService_->updateStatusFor(items, displayedImpression, std::move(onSuccess), std::move(onFailure));
}

// The ids are stored only once the web service reports success, so a failed removal leaves the
// items visible in later fetches.
void Service::removeItemsFromHomeStream(ZNLItems<ZNLHomeStreamItem> items, OnSuccess<> onSuccess, OnFailure onFailure) {
    webService_->updateStatusFor(
        asMarketingItems(items), removeHomescreen,
        [weakSelf = weak_from_this(), items, onSuccess = std::move(onSuccess)] {
            if (const auto self = weakSelf.lock()) {
                // The ids are recorded before onSuccess runs, so a host that reloads the home
                // stream from inside its callback already gets the thinned list. If the service is
                // gone only the recording is skipped; the host is still told.
                for (const auto& item : items) {
                    self->recentlyDeletedHomeStreamIDs_.push_back(item->cacheableIdentifier());
                }
            }
            if (onSuccess) onSuccess();
        },
        std::move(onFailure));
}

void Service::loadAdditionalDataFor(std::shared_ptr<ZNLMobileMarketingItem> item, OnSuccess<Bytes> onSuccess,
                                    OnFailure onFailure) {
    webService_->loadAdditionalDataFor(*item, std::move(onSuccess), std::move(onFailure));
}

// True sends activateWallet and sets the items to activated, false sends storeWallet and sets them
// to stored.
void Service::activateItemsForNextPayment(ZNLItems<ZNLWalletItem> items, bool activate,
                                          OnSuccess<ZNLItems<ZNLMobileMarketingItem>> onSuccess, OnFailure onFailure) {
    webService_->updateStatusFor(
        asMarketingItems(items), activate ? activateWallet : storeWallet,
        [items, activate, onSuccess = std::move(onSuccess)] {
            // The status changes only after the web service has accepted the update, so a failure
            // leaves the items as they were. These are the caller's own objects, and the caller
            // sees the new status even without using the returned list.
            for (const auto& item : items) {
                item->setStatus(activate ? ZNLSASMessageStatus::activated : ZNLSASMessageStatus::stored);
            }
            onSuccess(asMarketingItems(items));
        },
        std::move(onFailure));
}

void Service::getZenopMoreItemsOnSuccess(OnSuccess<ZNLFindZenopMoreItemsResponse> onSuccess, OnFailure onFailure) {
    // The answer goes to the host unfiltered. Items taken out by removeFeatured are held back only
    // in the favourites fetch below.
    webService_->getZenopMoreItemsOnSuccess(std::move(onSuccess), std::move(onFailure));
}

void Service::getZenopMoreFavoriteItemsOnSuccess(OnSuccess<ZNLFindZenopMoreFavoriteItemsResponse> onSuccess,
                                                 OnFailure onFailure) {
    webService_->getZenopMoreFavoriteItemsOnSuccess(
        [weakSelf = weak_from_this(), onSuccess = std::move(onSuccess)](ZNLFindZenopMoreFavoriteItemsResponse answer) {
            const auto self = weakSelf.lock();
            if (!self) return;
            ZNLFindZenopMoreFavoriteItemsResponse kept;
            for (ZNLZenopMoreFavoriteItem& item : answer.items) {
                // The remembered removals are plain ZNLZenopMoreItem values, so the favourite is
                // converted to one for the comparison. It is a copy, which leaves the favourite
                // whole for the move further down.
                const ZNLZenopMoreItem candidate = item;
                const bool removed =
                    std::ranges::any_of(self->recentlyDeletedZenopMoreItems_,
                                        [&](const auto& deleted) { return isSameZenopMoreItem(deleted, candidate); });
                if (!removed) kept.items.push_back(std::move(item));
            }
            onSuccess(std::move(kept));
        },
        whileAlive(weak_from_this(), std::move(onFailure)));
}

void Service::trackZenopMoreItemTappedWithZenopMoreItem(ZNLZenopMoreItem item, OnSuccess<> onSuccess,
                                                        OnFailure onFailure) {
    // The item is copied into the failure callback because the log text needs it after this method
    // has returned. The error is logged and then still passed on to the host.
    webService_->trackZenopMoreItemTappedWithZenopMoreItem(
        item, std::move(onSuccess), [item, onFailure = std::move(onFailure)](const Error& error) {
            ZNL_APP_LOG(warning, "Failed to track ZenopMoreItem tapped: {} with error: {}", description(item),
                        error.description());
            onFailure(error);
        });
}

void Service::removeFeatured(ZNLZenopMoreItem item, OnSuccess<> onSuccess, OnFailure onFailure) {
    webService_->removeFeaturedWithZenopMoreItem(
        item,
        [weakSelf = weak_from_this(), item, onSuccess = std::move(onSuccess)] {
            // Remembered only after success and before the host is told, so that favourites
            // fetched from within onSuccess already lack this item.
            if (const auto self = weakSelf.lock()) self->recentlyDeletedZenopMoreItems_.push_back(item);
            onSuccess();
        },
        std::move(onFailure));
}

void Service::getChallengesOverviewWithNumberOfBadges(std::int64_t numberOfBadges, std::int64_t numberOfPastChallenges,
                                                      OnSuccess<ZNLChallengesOverviewResponse> onSuccess,
                                                      OnFailure onFailure) {
    webService_->getChallengesOvierviewWithNumberOfBadges(numberOfBadges, numberOfPastChallenges, std::move(onSuccess),
                                                          std::move(onFailure));
}

void Service::activateChallenge(const ZNLChallenge& challenge, OnSuccess<> onSuccess, OnFailure onFailure) {
    webService_->activateChallenge(challenge, std::move(onSuccess), std::move(onFailure));
}

void Service::getPastChallengesWithPageSize(std::int64_t pageSize, std::int64_t pageNumber,
                                            OnSuccess<std::vector<ZNLChallenge>> onSuccess, OnFailure onFailure) {
    // The host gets only the list from the page, so nothing else in the response reaches it.
    // getBadgesWithPageSize unwraps its answer in the same way.
    webService_->getPastChallengesWithPageSize(
        pageSize, pageNumber,
        [onSuccess = std::move(onSuccess)](ZNLPastChallengesResponse page) {
            onSuccess(std::move(page.pastChallenges));
        },
        std::move(onFailure));
}

void Service::getBadgesWithPageSize(std::int64_t pageSize, std::int64_t pageNumber,
                                    OnSuccess<std::vector<ZNLBadge>> onSuccess, OnFailure onFailure) {
    webService_->getBadgesWithPageSize(
        pageSize, pageNumber,
        [onSuccess = std::move(onSuccess)](ZNLGetBadgesResponse page) { onSuccess(std::move(page.badges)); },
        std::move(onFailure));
}

void Service::getChallengeWith(const std::string& challengeId, OnSuccess<std::optional<ZNLChallenge>> onSuccess,
                               OnFailure onFailure) {
    webService_->getChallengeWith(
        challengeId,
        [onSuccess = std::move(onSuccess)](ZNLGetChallengeResponse answer) { onSuccess(std::move(answer.challenge)); },
        std::move(onFailure));
}

void Service::markChallengeAsSeen(const ZNLChallenge& challenge, OnSuccess<> onSuccess, OnFailure onFailure) {
    webService_->markChallengeAsSeen(challenge, std::move(onSuccess), std::move(onFailure));
}

}  // namespace zenop
