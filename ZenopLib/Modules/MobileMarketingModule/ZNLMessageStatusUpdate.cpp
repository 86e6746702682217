/*
 * Turns marketing items and one user action into the records of a status update, and defines how
 * those records and their enumerations look in JSON. The transformer finds out each item's class,
 * takes the ids from its message and adds the screen that belongs to that class. The name tables
 * then supply the texts for action and screen when a request is coded.
 */
#include <ZenopLib/Modules/MobileMarketingModule/ZNLMessageStatusUpdate.h>

#include <Platform/Core/Json/Coding.h>
#include <ZenopLib/Modules/MobileMarketingModule/ZNLMarketplaceAndWalletItems.h>

namespace zenop {

// The unnamed parameter only selects the overload by its type; its value is ignored. The table is
// a function-local static, built once on first use, so the returned reference stays valid. A new
// action needs its own row here.
const WireNames& wireNames(ZNLSASMessageStatusAction) {
    using enum ZNLSASMessageStatusAction;
    static const WireNames names("ZNLSASMessageStatusAction", {{activateChallenge, "activateChallenge"},
                                                               {activateHomescreen, "activateHomescreen"},
                                                               {activateMarketplace, "activateMarketplace"},
                                                               {activateWallet, "activateWallet"},
                                                               {displayedImpression, "displayedImpression"},
                                                               {prepareChallenge, "prepareChallenge"},
                                                               {removeHomescreen, "removeHomescreen"},
                                                               {removeZenopMore, "removeZenopMore"},
                                                               {removeWallet, "removeWallet"},
                                                               {storeWallet, "storeWallet"},
                                                               {viewDetail, "viewDetail"}});
    return names;
}

// Works like the action table. Only three of these screens are produced by the transformer below.
const WireNames& wireNames(ZNLSASMessagePlayoutScreen) {
    using enum ZNLSASMessagePlayoutScreen;
    static const WireNames names("ZNLSASMessagePlayoutScreen", {{backend, "backend"},
                                                                {badges, "badges"},
                                                                {challengeDetail, "challengeDetail"},
                                                                {homescreen, "homescreen"},
                                                                {marketplace, "marketplace"},
                                                                {ongoingChallenges, "ongoingChallenges"},
                                                                {pastChallenges, "pastChallenges"},
                                                                {zenopmore, "zenopmore"},
                                                                {upcomingChallenges, "upcomingChallenges"},
                                                                {wallet, "wallet"}});
    return names;
}

void describe(Fields& fields, ZNLMessageStatusSASUpdateData& record) {
    fields.type("ZNLMessageStatusSASUpdateData");
    fields.required("messageTypeId", record.messageTypeId);
    // Unlike the type id and the status, the screen may be absent from the input.
    fields.defaulted("screen", record.screen);
    fields.required("status", record.status);
    fields.optional("messageId", record.messageId);
}

void describe(Fields& fields, ZNLSASMessagesUpdateRequest& request) {
    fields.type("ZNLSASMessagesUpdateRequest");
    fields.required("items", request.items);
}

std::vector<ZNLMessageStatusSASUpdateData> ZNLUpdateMarketingItemListTransformer::transform(
    const std::vector<std::shared_ptr<ZNLMobileMarketingItem>>& items, ZNLSASMessageStatusAction action) {
    using enum ZNLSASMessagePlayoutScreen;
    std::vector<ZNLMessageStatusSASUpdateData> records;
    // Records keep the order of the items. A null pointer or an item of another class, such as a
    // coupon, adds nothing, so a home-stream item, a coupon and a wallet item give two records.
    // Positions in the result therefore need not match those in the input.
    for (const auto& item : items) {
        if (const auto* homeStream = dynamic_cast<const ZNLHomeStreamItem*>(item.get())) {
            const auto& message = homeStream->homeStreamMessageDataFromSAS();
            // The last value is the message's listId here, its messageId for a wallet item, and
            // nothing for a marketplace item. A message without a type id still gets a record.
            records.push_back({message.messageTypeId.value_or(""), homescreen, action, message.listId});
        } else if (const auto* marketplaceItem = dynamic_cast<const ZNLMarketplaceItem*>(item.get())) {
            const auto& message = marketplaceItem->marketplaceMessageDataFromSAS();
            records.push_back({message.messageTypeId.value_or(""), marketplace, action, std::nullopt});
        } else if (const auto* walletItem = dynamic_cast<const ZNLWalletItem*>(item.get())) {
            const auto& message = walletItem->walletMessageDataFromSAS();
            // The bare name wallet is the screen enumerator brought in by using enum; a local
            // variable of that name would hide it, and likewise for marketplace.
            records.push_back({message.messageTypeId.value_or(""), wallet, action, message.messageId});
        }
    }
    return records;
}

}  // namespace zenop
