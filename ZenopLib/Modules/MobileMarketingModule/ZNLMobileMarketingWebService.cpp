/*
 * Turns marketing calls into backend requests and hands the decoded answers to the callers'
 * callbacks. Plain reads go through `fetch`, which decodes into the type that the success callback
 * takes. Template lookups share `contentTemplates`, which has a parser of its own, and every
 * status change ends in `updateStatuses` as a list of records. These routes pass errors through
 * `mapMarketingError`, while the asset download supplies no mapper. Two inputs are refused before
 * a request is built: an item without an animation path and a challenge id with a dot segment.
 */
#include <ZenopLib/Modules/MobileMarketingModule/ZNLMobileMarketingWebService.h>

#include <algorithm>

#include <Platform/Core/Json/Json.h>
#include <Platform/Core/Queues/Queue.h>
#include <Platform/Core/Text/Unicode.h>
#include <ZenopLib/Modules/BackendCommunicationModule/ZNLBackendService.h>
#include <ZenopLib/Modules/MobileMarketingModule/ZNLMobileMarketingRequests.h>

namespace zenop {
namespace {

using enum ZNLSASMessagePlayoutScreen;
using enum ZNLSASMessageStatusAction;

// Both local refusals use this code, so only the reason text tells them apart.
constexpr int invalidArgumentCode = 1;

/// Rewraps the library's parsing errors; all others stay as they are.
Error mapMarketingError(const Error& error) {
    // `noAnswerData` creates errors with this same code, so an answer without usable data is
    // rewrapped as well wherever this mapper is passed along.
    if (isZNLErrorWithCode(error, ZNLErrorCode::parsing))
        return parsingError<PlainError>(error, "MobileMarketingModule");
    return error;
}

// Stands for an answer that arrived but holds nothing to decode: no raw data at all, or a JSON
// list where the template object was expected.
Error noAnswerData() {
    return znlErrorWithCode<PlainError>(ZNLErrorCode::parsing);
}

/// Whether a segment of the id is "." or "..", which the path it goes into would resolve away. Percent signs are sent
/// escaped, so an encoded dot stays a plain character.
bool hasDotSegmentAsItStands(std::string_view id) {
    // The id is cut at each slash and whole segments are compared: "a/../b" gives "a", "..", "b"
    // and is caught, while "a..b" is one segment and passes.
    return std::ranges::any_of(split(id, "/"),
                               [](std::string_view segment) { return segment == "." || segment == ".."; });
}

Error invalidArgument(std::string_view reason) {
    return znlErrorWithCode<PlainError>(invalidArgumentCode, {{std::string(Error::localizedFailureReasonKey), reason}});
}

/// The content search's answer without its null entries.
Result<ZNLContentTemplates> parseContentTemplates(const ZNLBackendResponse& response) {
    // The raw data is checked before parsing because it may be absent.
    const auto data = response.getRawData();
    if (!data) return Failure(noAnswerData());
    auto json = parseJson(asText(*data));
    if (!json) return Failure(json.error());
    // Lists have to be sorted out before the dictionary check. Otherwise they would fall into the
    // error below, whose text says that the answer is no array.
    if (json->kind() == Value::Kind::list) return Failure(noAnswerData());
    const Dictionary* templates = json->dictionary();
    // Reached by valid JSON that is a bare value, such as a number or a string.
    if (!templates) {
        return Failure(decodingError(DecodingFailure::dataCorrupted, "The answer is neither an array nor an object."));
    }
    // The kept entries are copied in their original order, so {"a": {}, "b": null, "c": {}}
    // becomes a and c. To the caller, an id with a null template looks the same as one the backend
    // left out. If every entry is null, the result is an empty dictionary and still a success.
    std::vector<Dictionary::Entry> entries;
    entries.reserve(templates->size());
    for (const Dictionary::Entry& entry : *templates) {
        if (!entry.second.isNull()) entries.push_back(entry);
    }
    return Dictionary(std::move(entries));
}

// `T` is deduced from the callback, so the declared type of `onSuccess` decides what the answer is
// decoded into. Pass a `std::function`, since a bare lambda would not let the compiler deduce it.
template <class T>
void fetch(ZNLBackendService& backend, BackendCall call, std::function<void(T)> onSuccess, OnFailure onFailure) {
    backend.execute<T>(std::move(call), mapMarketingError, std::move(onSuccess), std::move(onFailure));
}

}  // namespace

// The backend service must not be null; the calls below dereference it without a check.
ZNLMobileMarketingDefaultWebService::ZNLMobileMarketingDefaultWebService(
    std::shared_ptr<ZNLBackendService> backendService)
    : backendService_(std::move(backendService)) {}

void ZNLMobileMarketingDefaultWebService::getHomeStreamMessagesWith(
    const ZNLHomeStreamSettings& settings, OnSuccess<ZNLListHomestreamMessageDataFromSAS> onSuccess,
    OnFailure onFailure) {
    // The settings are read while the request is built, so the reference is not needed after this
    // call. The four flags go in the order BLE, location, opt-in, push; being all bool, two
    // swapped ones would still compile.
    fetch(*backendService_,
          ZNLFindHomestreamMessagesViaSASHTTPRequest(settings.isBleEnabled(), settings.isLocationEnabled(),
                                                     settings.isOptinEnabled(), settings.isPushEnabled(),
                                                     settings.balance(), settings.latitude(), settings.longitude()),
          std::move(onSuccess), std::move(onFailure));
}

void ZNLMobileMarketingDefaultWebService::getHomeStreamMessageContentTemplatesForContentIds(
    std::vector<std::string> contentIds, OnSuccess<ZNLContentTemplates> onSuccess, OnFailure onFailure) {
    contentTemplates(std::move(contentIds), std::move(onSuccess), std::move(onFailure));
}

void ZNLMobileMarketingDefaultWebService::getMarketplaceMessagesWith(
    const ZNLMarketplaceSettings& settings, OnSuccess<ZNLListMarketplaceMessageDataFromSAS> onSuccess,
    OnFailure onFailure) {
    fetch(*backendService_,
          ZNLFindMarketplaceMessagesViaSASHTTPRequest(settings.isOptinEnabled(), settings.latitude(),
                                                      settings.longitude()),
          std::move(onSuccess), std::move(onFailure));
}

void ZNLMobileMarketingDefaultWebService::getMarketplaceMessageContentTemplatesForContentIds(
    std::vector<std::string> contentIds, OnSuccess<ZNLContentTemplates> onSuccess, OnFailure onFailure) {
    contentTemplates(std::move(contentIds), std::move(onSuccess), std::move(onFailure));
}

void ZNLMobileMarketingDefaultWebService::getWalletMessagesOnSuccess(
    OnSuccess<ZNLListWalletMessageDataFromSAS> onSuccess, OnFailure onFailure) {
    fetch(*backendService_, ZNLFindWalletMessageViaSASHTTPRequest(), std::move(onSuccess), std::move(onFailure));
}

void ZNLMobileMarketingDefaultWebService::getWalletMessageContentTemplatesForContentIds(
    std::vector<std::string> contentIds, OnSuccess<ZNLContentTemplates> onSuccess, OnFailure onFailure) {
    contentTemplates(std::move(contentIds), std::move(onSuccess), std::move(onFailure));
}

// The home stream, marketplace and wallet lookups all end here with the same request, so a change
// affects all three screens.
void ZNLMobileMarketingDefaultWebService::contentTemplates(std::vector<std::string> contentIds,
                                                           OnSuccess<ZNLContentTemplates> onSuccess,
                                                           OnFailure onFailure) {
    // Calls the backend directly instead of using `fetch`, because the null entries have to be
    // dropped by `parseContentTemplates`.
    backendService_->execute<ZNLContentTemplates>(
        ZNLFindMessageContentsViaCmsHTTPRequest({.ids = std::move(contentIds)}), parseContentTemplates,
        mapMarketingError, std::move(onSuccess), std::move(onFailure));
}

void ZNLMobileMarketingDefaultWebService::getZenopMoreItemsOnSuccess(OnSuccess<ZNLFindZenopMoreItemsResponse> onSuccess,
                                                                     OnFailure onFailure) {
    ZNLFindZenopMoreItemsHTTPRequest request;
    // Replaces the reloading policy that the request starts with, and so has to happen before the
    // request is moved into the call.
    request.setCachePolicy(CachePolicy::useProtocolCachePolicy);
    fetch(*backendService_, std::move(request), std::move(onSuccess), std::move(onFailure));
}

void ZNLMobileMarketingDefaultWebService::getZenopMoreFavoriteItemsOnSuccess(
    OnSuccess<ZNLFindZenopMoreFavoriteItemsResponse> onSuccess, OnFailure onFailure) {
    ZNLFindZenopMoreFavoriteItemsHTTPRequest request;
    // With this policy the answer may come from the cache, and so may still list a favourite that
    // was removed a moment ago.
    request.setCachePolicy(CachePolicy::useProtocolCachePolicy);
    fetch(*backendService_, std::move(request), std::move(onSuccess), std::move(onFailure));
}

void ZNLMobileMarketingDefaultWebService::getChallengesOvierviewWithNumberOfBadges(
    std::int64_t numberOfBadges, std::int64_t numberOfPastChallenges,
    OnSuccess<ZNLChallengesOverviewResponse> onSuccess, OnFailure onFailure) {
    fetch(*backendService_, ZNLGetChallengesOverviewHTTPRequest(numberOfBadges, numberOfPastChallenges),
          std::move(onSuccess), std::move(onFailure));
}

void ZNLMobileMarketingDefaultWebService::trackZenopMoreItemTappedWithZenopMoreItem(const ZNLZenopMoreItem& item,
                                                                                    OnSuccess<> onSuccess,
                                                                                    OnFailure onFailure) {
    // A record holds the type id, the screen, the action and an optional message id. ZenopMore
    // items are reported without a message id.
    updateStatuses({{messageTypeId(item), zenopmore, viewDetail, std::nullopt}}, std::move(onSuccess),
                   std::move(onFailure));
}

void ZNLMobileMarketingDefaultWebService::removeFeaturedWithZenopMoreItem(const ZNLZenopMoreItem& item,
                                                                          OnSuccess<> onSuccess, OnFailure onFailure) {
    // Differs from the tap report only in its action; the backend is told of the removal through
    // the same status update.
    updateStatuses({{messageTypeId(item), zenopmore, removeZenopMore, std::nullopt}}, std::move(onSuccess),
                   std::move(onFailure));
}

void ZNLMobileMarketingDefaultWebService::loadAdditionalDataFor(const ZNLMobileMarketingItem& item,
                                                                OnSuccess<Bytes> onSuccess, OnFailure onFailure) {
    const auto path = item.localizedPathForAnimation();
    if (!path) {
        if (onFailure) onFailure(invalidArgument("Animation path is missing"));
        return;
    }
    auto request = ZNLBackendRequest::assetDownloadRequestFromPath(*path);
    // The parser below reads the raw data, so the response type is set before the request is
    // handed over.
    request->setResponseType(ZNLBackendResponseType::rawData);
    // The null argument takes the mapper's place, so a missing body is not rewrapped by
    // `mapMarketingError` here. Present but empty data counts as success and gives empty `Bytes`.
    backendService_->execute<Bytes>(
        std::move(request),
        [](const ZNLBackendResponse& response) -> Result<Bytes> {
            const auto data = response.getRawData();
            if (!data) return Failure(noAnswerData());
            return Bytes(data->begin(), data->end());
        },
        nullptr, std::move(onSuccess), std::move(onFailure));
}

void ZNLMobileMarketingDefaultWebService::updateStatusFor(
    const std::vector<std::shared_ptr<ZNLMobileMarketingItem>>& items, ZNLSASMessageStatusAction action,
    OnSuccess<> onSuccess, OnFailure onFailure) {
    // One action applies to the whole list; the transformer turns the items into the records to
    // send.
    updateStatuses(ZNLUpdateMarketingItemListTransformer::transform(items, action), std::move(onSuccess),
                   std::move(onFailure));
}

void ZNLMobileMarketingDefaultWebService::activateChallenge(const ZNLChallenge& challenge, OnSuccess<> onSuccess,
                                                            OnFailure onFailure) {
    // Screen and action are chosen together: an available challenge is sent as `ongoingChallenges`
    // with the activate action, and one in any other status as `upcomingChallenges` with
    // `prepareChallenge`.
    const bool isAvailable = challenge.status == ZNLChallengeStatus::available;
    // The activate action needs its enum name in front, because inside this class the plain name
    // `activateChallenge` finds the method.
    updateStatuses(
        {{challenge.typeId, isAvailable ? ongoingChallenges : upcomingChallenges,
          isAvailable ? ZNLSASMessageStatusAction::activateChallenge : prepareChallenge, challenge.messageId}},
        std::move(onSuccess), std::move(onFailure));
}

void ZNLMobileMarketingDefaultWebService::getPastChallengesWithPageSize(std::int64_t pageSize, std::int64_t pageNumber,
                                                                        OnSuccess<ZNLPastChallengesResponse> onSuccess,
                                                                        OnFailure onFailure) {
    // The page size becomes the request's number of challenges. Both arguments are plain integers,
    // so their order matters; neither is checked or adjusted here.
    fetch(*backendService_, ZNLGetPastChallengesHTTPRequest(pageSize, pageNumber), std::move(onSuccess),
          std::move(onFailure));
}

void ZNLMobileMarketingDefaultWebService::getBadgesWithPageSize(std::int64_t pageSize, std::int64_t pageNumber,
                                                                OnSuccess<ZNLGetBadgesResponse> onSuccess,
                                                                OnFailure onFailure) {
    fetch(*backendService_, ZNLGetBadgesHTTPRequest(pageSize, pageNumber), std::move(onSuccess), std::move(onFailure));
}

void ZNLMobileMarketingDefaultWebService::getChallengeWith(const std::string& messageId,
                                                           OnSuccess<ZNLGetChallengeResponse> onSuccess,
                                                           OnFailure onFailure) {
    // The id is put into an authorised path, which a dot segment would lead elsewhere.
    if (hasDotSegmentAsItStands(messageId)) {
        // The refusal is posted, so the callback does not run inside this call. It is moved into
        // the task, which is why the code must return before the `fetch` below would use it again.
        Queue::main().post([onFailure = std::move(onFailure)] {
            if (onFailure) onFailure(invalidArgument("The challenge id is no single path segment"));
        });
        return;
    }
    fetch(*backendService_, ZNLGetChallengeHTTPRequest(messageId), std::move(onSuccess), std::move(onFailure));
}

void ZNLMobileMarketingDefaultWebService::markChallengeAsSeen(const ZNLChallenge& challenge, OnSuccess<> onSuccess,
                                                              OnFailure onFailure) {
    // Sent with the same screen and action whatever the challenge's status is, and with its
    // message id, unlike the ZenopMore records.
    updateStatuses({{challenge.typeId, challengeDetail, displayedImpression, challenge.messageId}},
                   std::move(onSuccess), std::move(onFailure));
}

void ZNLMobileMarketingDefaultWebService::updateStatuses(std::vector<ZNLMessageStatusSASUpdateData> records,
                                                         OnSuccess<> onSuccess, OnFailure onFailure) {
    // The backend's answer is not decoded, so success carries no value. `either` joins the two
    // callbacks into the single completion that this call takes.
    backendService_->executeIgnoringResponse(ZNLUpdateMessageStatusesViaSASHTTPRequest({.items = std::move(records)}),
                                             mapMarketingError, either(std::move(onSuccess), std::move(onFailure)));
}

}  // namespace zenop
