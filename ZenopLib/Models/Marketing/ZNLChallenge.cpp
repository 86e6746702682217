/*
 * Ties the JSON of marketing challenges and badges to their structs, from single items up to the
 * overview, page and summary answers that hold them. Each describe overload gives a type's name
 * and then its fields, and the choice between required, optional and ifPresent sets how a field is
 * declared. No values are computed or compared here, so agreement between related fields is left
 * to the sender and the reader.
 */
#include <ZenopLib/Models/Marketing/ZNLChallenge.h>

#include <ZenopLib/Commons/Coding/Coding.h>

namespace zenop {

// These texts are the contract with the backend. A new status needs an entry here as well as an
// enumerator, or it has no name in JSON.
const WireNames& wireNames(ZNLChallengeStatus) {
    using enum ZNLChallengeStatus;
    static const WireNames names("ZNLChallengeStatus", {{active, "ACTIVE"},
                                                        {announced, "ANNOUNCED"},
                                                        {available, "AVAILABLE"},
                                                        {expired, "EXPIRED"},
                                                        {finished, "FINISHED"},
                                                        {prepared, "PREPARED"},
                                                        {redeemed, "REDEEMED"}});
    return names;
}

// Every field is required except "drawDate", so a reader has to allow for a challenge without a
// draw.
void describe(Fields& fields, ZNLChallenge& challenge) {
    fields.type("ZNLChallenge");
    fields.required("actionDescriptionHtml", challenge.actionDescriptionHtml);
    // The two counters are independent fields. Nothing here keeps the actions taken at or below
    // the number required, so a progress display has to cope with, say, 6 of 5, and with a
    // required count of 0.
    fields.required("actionsRequiredCount", challenge.actionsRequiredCount);
    fields.required("actionsTakenCount", challenge.actionsTakenCount);
    fields.required("badgeImageUrl", challenge.badgeImageUrl);
    fields.required("badgeTheme", challenge.badgeTheme);
    fields.required("bannerDescriptionHtml", challenge.bannerDescriptionHtml);
    fields.required("bannerImageUrl", challenge.bannerImageUrl);
    fields.required("contentId", challenge.contentId);
    fields.required("endDate", challenge.endDate);
    fields.required("messageId", challenge.messageId);
    fields.required("motivationalMessage", challenge.motivationalMessage);
    fields.required("startDate", challenge.startDate);
    fields.required("status", challenge.status);
    fields.required("title", challenge.title);
    fields.required("typeId", challenge.typeId);
    fields.optional("drawDate", challenge.drawDate);
}

// A badge needs its picture, content id and title. The description and both reward texts may be
// missing, so a view must manage without them.
void describe(Fields& fields, ZNLBadge& badge) {
    fields.type("ZNLBadge");
    fields.required("badgeImageUrl", badge.badgeImageUrl);
    fields.required("contentId", badge.contentId);
    fields.required("title", badge.title);
    // This is the only field in the file that is declared with two names. The second repeats the
    // member's name with its underscore, so renaming the member means looking at this pair too.
    fields.optional({"description", "_description"}, badge._description);
    fields.optional("rewardDescriptionHtml", badge.rewardDescriptionHtml);
    fields.optional("rewardingHeadline", badge.rewardingHeadline);
}

// The totals are read as fields of their own and not counted from the lists. Use them for the
// numbers shown, since a list of 3 badges beside a total of 12 is accepted as it stands.
void describe(Fields& fields, ZNLChallengesOverviewResponse& overview) {
    fields.type("ZNLChallengesOverviewResponse");
    fields.required("badges", overview.badges);
    fields.required("ongoingChallenges", overview.ongoingChallenges);
    fields.required("pastChallenges", overview.pastChallenges);
    fields.required("totalNumberOfBadges", overview.totalNumberOfBadges);
    fields.required("totalNumberOfPastChallenges", overview.totalNumberOfPastChallenges);
    fields.required("upcomingChallenges", overview.upcomingChallenges);
}

// Unlike the overview, this answer carries no total, so the list alone does not tell how many past
// challenges exist.
void describe(Fields& fields, ZNLPastChallengesResponse& page) {
    fields.type("ZNLPastChallengesResponse");
    fields.required("pastChallenges", page.pastChallenges);
}

void describe(Fields& fields, ZNLGetBadgesResponse& page) {
    fields.type("ZNLGetBadgesResponse");
    fields.required("badges", page.badges);
}

void describe(Fields& fields, ZNLGetChallengeResponse& response) {
    fields.type("ZNLGetChallengeResponse");
    // Declared with ifPresent rather than required, so callers should check for the challenge
    // before they use it.
    fields.ifPresent("challenge", response.challenge);
}

// As in the overview, the total is independent of the list next to it and may be larger than the
// number of latest badges.
void describe(Fields& fields, ZNLChallengesSummary& summary) {
    fields.type("ZNLChallengesSummary");
    fields.required("latestBadges", summary.latestBadges);
    fields.required("totalNumberOfBadges", summary.totalNumberOfBadges);
}

}  // namespace zenop
