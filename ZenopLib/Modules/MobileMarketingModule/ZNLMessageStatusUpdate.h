#pragma once

// What the user did with campaign messages, as the campaign service is told it.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <Platform/Core/Json/Model.h>
#include <ZenopLib/Modules/MobileMarketingModule/ZNLMobileMarketingItem.h>

namespace zenop {

enum class ZNLSASMessageStatusAction {
    activateChallenge = 0,
    activateHomescreen = 1,
    activateMarketplace = 2,
    activateWallet = 3,
    displayedImpression = 4,
    prepareChallenge = 5,
    removeHomescreen = 6,
    removeZenopMore = 7,
    removeWallet = 8,
    storeWallet = 9,
    viewDetail = 10,
};
const WireNames& wireNames(ZNLSASMessageStatusAction);

/// 0 is no screen, written as null.
enum class ZNLSASMessagePlayoutScreen {
    none = 0,
    backend = 1,
    badges = 2,
    challengeDetail = 3,
    homescreen = 4,
    marketplace = 5,
    ongoingChallenges = 6,
    pastChallenges = 7,
    zenopmore = 8,
    upcomingChallenges = 9,
    wallet = 10,
};
const WireNames& wireNames(ZNLSASMessagePlayoutScreen);

struct ZNLMessageStatusSASUpdateData {
    std::string messageTypeId;
    ZNLSASMessagePlayoutScreen screen{};
    ZNLSASMessageStatusAction status{};
    std::optional<std::string> messageId;
};
void describe(Fields& fields, ZNLMessageStatusSASUpdateData& record);

struct ZNLSASMessagesUpdateRequest {
    std::vector<ZNLMessageStatusSASUpdateData> items;
};
void describe(Fields& fields, ZNLSASMessagesUpdateRequest& request);

struct ZNLUpdateMarketingItemListTransformer {
    /// One record per home-stream, marketplace or wallet item, in order; other items give none.
    static std::vector<ZNLMessageStatusSASUpdateData> transform(
        const std::vector<std::shared_ptr<ZNLMobileMarketingItem>>& items, ZNLSASMessageStatusAction action);
};

}  // namespace zenop
