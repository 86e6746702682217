#include <ZenopLib/Modules/MobileMarketingModule/ZNLMobileMarketingRequests.h>

#include <Platform/Core/Json/Coding.h>

namespace zenop {
namespace {

constexpr std::string_view messagesPath = "/smartphone/service/v22/privateCustomers/messages";

std::string messagesPathTo(std::string_view rest) {
    return std::string(messagesPath).append(rest);
}

std::string flag(bool value) {
    return value ? "true" : "false";
}

void addIfSet(QueryItems& items, std::string_view name, const std::optional<Decimal>& value) {
    if (value) items.push_back({std::string(name), value->toString()});
}

}  // namespace

void describe(Fields& fields, ZNLFindMessageContentsViaCmsRequest& request) {
    fields.type("ZNLFindMessageContentsViaCmsRequest");
    fields.required("ids", request.ids);
}

ZNLFindHomestreamMessagesViaSASHTTPRequest::ZNLFindHomestreamMessagesViaSASHTTPRequest(bool isBle, bool isLocation,
                                                                                       bool isOptin, bool isPush,
                                                                                       std::optional<Decimal> balance,
                                                                                       std::optional<Decimal> latitude,
                                                                                       std::optional<Decimal> longitude)
    : JSONRequest(RestMethodGet, messagesPathTo("/homestream")),
      balance(std::move(balance)),
      isBle(isBle),
      isLocation(isLocation),
      isOptin(isOptin),
      isPush(isPush),
      latitude(std::move(latitude)),
      longitude(std::move(longitude)) {}

std::optional<QueryItems> ZNLFindHomestreamMessagesViaSASHTTPRequest::queryItems() const {
    QueryItems items;
    addIfSet(items, "balance", balance);
    items.push_back({"isBle", flag(isBle)});
    items.push_back({"isLocation", flag(isLocation)});
    items.push_back({"isOptin", flag(isOptin)});
    items.push_back({"isPush", flag(isPush)});
    addIfSet(items, "latitude", latitude);
    addIfSet(items, "longitude", longitude);
    return items;
}

ZNLFindMarketplaceMessagesViaSASHTTPRequest::ZNLFindMarketplaceMessagesViaSASHTTPRequest(
    bool isOptin, std::optional<Decimal> latitude, std::optional<Decimal> longitude)
    : JSONRequest(RestMethodGet, messagesPathTo("/marketplace")),
      isOptin(isOptin),
      latitude(std::move(latitude)),
      longitude(std::move(longitude)) {}

std::optional<QueryItems> ZNLFindMarketplaceMessagesViaSASHTTPRequest::queryItems() const {
    QueryItems items{{"isOptin", flag(isOptin)}};
    addIfSet(items, "latitude", latitude);
    addIfSet(items, "longitude", longitude);
    return items;
}

ZNLFindWalletMessageViaSASHTTPRequest::ZNLFindWalletMessageViaSASHTTPRequest()
    : JSONRequest(RestMethodGet, messagesPathTo("/wallet")) {}

ZNLFindMessageContentsViaCmsHTTPRequest::ZNLFindMessageContentsViaCmsHTTPRequest(Body body)
    : JSONBodyRequest(RestMethodPost, messagesPathTo("/content/search"), std::move(body)) {}

ZNLUpdateMessageStatusesViaSASHTTPRequest::ZNLUpdateMessageStatusesViaSASHTTPRequest(Body body)
    : JSONBodyRequest(RestMethodPut, messagesPathTo("/statuses"), std::move(body), sendsJSON()) {}

ZNLGetChallengesOverviewHTTPRequest::ZNLGetChallengesOverviewHTTPRequest(std::int64_t numberOfBadges,
                                                                         std::int64_t numberOfPastChallenges)
    : JSONRequest(RestMethodGet, messagesPathTo("/challenges/overview")),
      numberOfBadges(numberOfBadges),
      numberOfPastChallenges(numberOfPastChallenges) {}

std::optional<QueryItems> ZNLGetChallengesOverviewHTTPRequest::queryItems() const {
    return QueryItems{{"numberOfBadges", std::to_string(numberOfBadges)},
                      {"numberOfPastChallenges", std::to_string(numberOfPastChallenges)}};
}

ZNLGetPastChallengesHTTPRequest::ZNLGetPastChallengesHTTPRequest(std::int64_t numberOfChallenges,
                                                                 std::int64_t pageNumber)
    : JSONRequest(RestMethodGet, messagesPathTo("/challenges/past")),
      numberOfChallenges(numberOfChallenges),
      pageNumber(pageNumber) {}

std::optional<QueryItems> ZNLGetPastChallengesHTTPRequest::queryItems() const {
    return QueryItems{{"numberOfChallenges", std::to_string(numberOfChallenges)},
                      {"pageNumber", std::to_string(pageNumber)}};
}

ZNLGetBadgesHTTPRequest::ZNLGetBadgesHTTPRequest(std::int64_t numberOfBadges, std::int64_t pageNumber)
    : JSONRequest(RestMethodGet, messagesPathTo("/badges")), numberOfBadges(numberOfBadges), pageNumber(pageNumber) {}

std::optional<QueryItems> ZNLGetBadgesHTTPRequest::queryItems() const {
    return QueryItems{{"numberOfBadges", std::to_string(numberOfBadges)}, {"pageNumber", std::to_string(pageNumber)}};
}

ZNLGetChallengeHTTPRequest::ZNLGetChallengeHTTPRequest(std::string messageId)
    : JSONRequest(RestMethodGet, messagesPathTo("/challenge/") + messageId), messageId(std::move(messageId)) {}

ZNLFindZenopMoreItemsHTTPRequest::ZNLFindZenopMoreItemsHTTPRequest()
    : JSONRequest(RestMethodGet, "/smartphone/service/v22/privateCustomers/zenopmore/items") {}

ZNLFindZenopMoreFavoriteItemsHTTPRequest::ZNLFindZenopMoreFavoriteItemsHTTPRequest()
    : JSONRequest(RestMethodGet, "/smartphone/service/v22/privateCustomers/zenopmore/favoriteItems") {}

}  // namespace zenop
