/*
 * Fetches the account summary, ranks client categories and turns raw numbers into authentication
 * states. The summary's `describe` functions bind JSON keys to members, and the service sends the
 * GET request with the response type to decode. The comparator reduces each category to an integer
 * rank, and its two predicates read the answer of `compare`, so the order is defined in one place.
 */
#include <ZenopLib/Modules/AccountModule/ZNLAccountService.h>

#include <ZenopLib/Commons/Coding/Coding.h>
#include <ZenopLib/Modules/BackendCommunicationModule/ZNLBackendService.h>

namespace zenop {
namespace {

/// The place in the order; the empty category ranks below CAT1.
int rankOf(ZNLClientCategory category) {
    // Any value without a case of its own gets -1, so two such values compare as the same.
    switch (category) {
        case ZNLClientCategory::cat1: return 0;
        case ZNLClientCategory::cat2: return 1;
        case ZNLClientCategory::cat3a: return 2;
        case ZNLClientCategory::cat3b: return 3;
        case ZNLClientCategory::cat4: return 4;
        default: return -1;
    }
}

}  // namespace

void describe(Fields& fields, ZNLZenopIdSummary& summary) {
    fields.type("ZNLZenopIdSummary");
    fields.required("firstName", summary.firstName);
    fields.required("lastName", summary.lastName);
}

void describe(Fields& fields, ZNLAccountSummaryResponse& summary) {
    fields.type("ZNLAccountSummaryResponse");
    fields.required("automaticConfirmationLimit", summary.automaticConfirmationLimit);
    fields.required("p2pSettings", summary.p2pSettings);
    fields.ifPresent("challengesSummary", summary.challengesSummary);
    fields.ifPresent("zenopIdSummary", summary.zenopIdSummary);
}

ZNLGetAccountSummaryHTTPRequest::ZNLGetAccountSummaryHTTPRequest()
    : JSONRequest(RestMethodGet, "/smartphone/service/v22/accountSummary") {}

void ZNLAccountDefaultService::fetchAccountSummary(Completion<ZNLAccountSummaryResponse> completion) {
    service_->send<ZNLAccountSummaryResponse>(ZNLGetAccountSummaryHTTPRequest(), std::move(completion));
}

ZNLComparisonResult ZNLClientCategoryComparator::compare(ZNLClientCategory first, ZNLClientCategory second) const {
    const int firstRank = rankOf(first);
    const int secondRank = rankOf(second);
    if (firstRank == secondRank) return ZNLComparisonResult::orderedSame;
    // The higher category counts as coming first: for CAT3A against CAT1 the ranks are 2 and 0,
    // which gives `orderedAscending`.
    return firstRank > secondRank ? ZNLComparisonResult::orderedAscending : ZNLComparisonResult::orderedDescending;
}

bool ZNLClientCategoryComparator::isCategoryHigherThanOrEqualTo(ZNLClientCategory category,
                                                                ZNLClientCategory other) const {
    // Ruling out only the "lower" answer lets equal categories pass, here and in the opposite test
    // below. Since `compare` is virtual, an override of it changes both.
    return compare(category, other) != ZNLComparisonResult::orderedDescending;
}

bool ZNLClientCategoryComparator::isCategoryLowerThanOrEqualTo(ZNLClientCategory category,
                                                               ZNLClientCategory other) const {
    return compare(category, other) != ZNLComparisonResult::orderedAscending;
}

std::optional<ZNLAuthenticationState> authenticationState(std::int64_t rawValue) {
    // The cast itself checks nothing, so the bounds must match the first and last enumerators, 0
    // and 7; -1 and 8 give nothing. A state added to the enumeration needs the upper bound raised.
    if (rawValue < 0 || rawValue > 7) return std::nullopt;
    return static_cast<ZNLAuthenticationState>(rawValue);
}

}  // namespace zenop
