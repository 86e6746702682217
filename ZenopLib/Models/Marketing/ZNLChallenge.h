#pragma once

// The backend's challenges and badges, as its answers carry them. The library reads only a challenge's `typeId`,
// `messageId` and `status`; the texts and addresses are for the host.

#include <Platform/Core/Json/Model.h>
#include <ZenopLib/Commons/Prelude.h>

namespace zenop {

enum class ZNLChallengeStatus {
    active = 0,
    announced = 1,
    available = 2,
    expired = 3,
    finished = 4,
    prepared = 5,
    redeemed = 6,
};
const WireNames& wireNames(ZNLChallengeStatus);

struct ZNLChallenge {
    std::string actionDescriptionHtml;
    std::int64_t actionsRequiredCount = 0;
    std::int64_t actionsTakenCount = 0;
    std::string badgeImageUrl;
    std::string badgeTheme;
    std::string bannerDescriptionHtml;
    std::string bannerImageUrl;
    std::string contentId;
    Date endDate;
    /// Names the challenge's campaign message in status updates.
    std::string messageId;
    std::string motivationalMessage;
    Date startDate;
    ZNLChallengeStatus status{};
    std::string title;
    /// The type of the challenge's campaign message.
    std::string typeId;
    std::optional<Date> drawDate;
};
void describe(Fields& fields, ZNLChallenge& challenge);

struct ZNLBadge {
    std::string badgeImageUrl;
    std::string contentId;
    std::string title;
    /// The JSON key is "description".
    std::optional<std::string> _description;
    std::optional<std::string> rewardDescriptionHtml;
    std::optional<std::string> rewardingHeadline;
};
void describe(Fields& fields, ZNLBadge& badge);

/// The totals are the backend's; the lists hold as many as were asked for.
struct ZNLChallengesOverviewResponse {
    std::vector<ZNLBadge> badges;
    std::vector<ZNLChallenge> ongoingChallenges;
    std::vector<ZNLChallenge> pastChallenges;
    std::int64_t totalNumberOfBadges = 0;
    std::int64_t totalNumberOfPastChallenges = 0;
    std::vector<ZNLChallenge> upcomingChallenges;
};
void describe(Fields& fields, ZNLChallengesOverviewResponse& overview);

/// One page.
struct ZNLPastChallengesResponse {
    std::vector<ZNLChallenge> pastChallenges;
};
void describe(Fields& fields, ZNLPastChallengesResponse& page);

/// One page.
struct ZNLGetBadgesResponse {
    std::vector<ZNLBadge> badges;
};
void describe(Fields& fields, ZNLGetBadgesResponse& page);

struct ZNLGetChallengeResponse {
    std::optional<ZNLChallenge> challenge;
};
void describe(Fields& fields, ZNLGetChallengeResponse& response);

/// The user's badges, as the account summary carries them.
struct ZNLChallengesSummary {
    std::vector<ZNLBadge> latestBadges;
    std::int64_t totalNumberOfBadges = 0;
};
void describe(Fields& fields, ZNLChallengesSummary& summary);

}  // namespace zenop
