/*
 * Turns order queries into backend requests and hands the answers to the caller's callbacks. Both
 * list operations build the same kind of request and meet in getOrdersWithRequest, which repacks
 * the backend's page as a ZNLOrderList. Details go straight from the backend service to the
 * caller's completion. The document takes a separate route through executeRequest, because its
 * body is image bytes, so the content type is checked here by hand. The only state is the backend
 * service, fixed at construction.
 */
#include <algorithm>

#include <ZenopLib/Commons/Errors/ZNLException.h>
#include <ZenopLib/Models/Orders/ZNLOrderError.h>
#include <ZenopLib/Modules/BackendCommunicationModule/ZNLBackendService.h>
#include <ZenopLib/Modules/OrderModule/ZNLOrderService.h>

namespace zenop {
namespace {

// A limit of 500 becomes 300 and -5 becomes 0, while an explicit 0 stays 0 and does not fall back
// to the default.
int pageSize(std::optional<int> limit) {
    return limit ? std::clamp(*limit, 0, ZNLOrderModuleMaxPageSize) : ZNLOrderModuleMaxPageSize;
}

// Given to both typed sends, so an undecodable list and an undecodable detail fail in the same
// way. The dereference relies on errorWithType yielding a value for the general type.
SendOptions orderErrors() {
    return {.decodingError = [](const Error& error) {
        return *ZNLOrderError::errorWithType(ZNLOrderError::Type::general, error);
    }};
}

}  // namespace

ZNLOrderDefaultService::ZNLOrderDefaultService(std::shared_ptr<ZNLBackendService> backendService)
    : backendService_(std::move(backendService)) {
    // Tests the member, since the parameter has already been moved from and is empty here either
    // way.
    if (!backendService_) {
        throw ZNLException(ZNLOrderModuleExceptionInvalidArgumentName, ZNLOrderModuleExceptionInvalidArgumentReason,
                           "ZNLBackendService");
    }
}

void ZNLOrderDefaultService::getOrdersSinceDate(Date since, std::optional<int> limit,
                                                Completion<ZNLOrderList> completion) {
    getOrdersWithRequest(ZNLOrderListHTTPRequest(pageSize(limit), std::nullopt, since), std::move(completion));
}

void ZNLOrderDefaultService::getOrdersWithPageToken(std::string pageToken, std::optional<int> limit,
                                                    Completion<ZNLOrderList> completion) {
    getOrdersWithRequest(ZNLOrderListHTTPRequest(pageSize(limit), std::move(pageToken), std::nullopt),
                         std::move(completion));
}

void ZNLOrderDefaultService::getOrdersWithRequest(ZNLOrderListHTTPRequest request,
                                                  Completion<ZNLOrderList> completion) {
    backendService_->send<ZNLOrderOverviewResponse>(
        std::move(request),
        [completion = std::move(completion)](Result<ZNLOrderOverviewResponse> page) {
            if (!completion) return;
            if (!page) return completion(Failure(page.error()));
            // Absent groups become an empty vector, so the caller need not tell the two apart.
            completion(
                ZNLOrderList{.entries = std::move(page->entries),
                             .groups = std::move(page->groups).value_or(std::vector<ZNLOrderOverviewGroupResponse>()),
                             .serverUpdateTime = page->serverUpdateTime,
                             .pageToken = std::move(page->pageToken)});
        },
        orderErrors());
}

void ZNLOrderDefaultService::getOrderWithUuid(Uuid orderUuid, Completion<ZNLOrderDetailResponse> completion) {
    backendService_->send<ZNLOrderDetailResponse>(ZNLOrderDetailsHTTPRequest(orderUuid), std::move(completion),
                                                  orderErrors());
}

void ZNLOrderDefaultService::getOrderDocumentWithUuid(Uuid orderUuid,
                                                      std::function<void(Bytes, ZNLDocContentType)> success,
                                                      OnFailure failure) {
    const auto request =
        HTTPRequestTransformer::znlRawBackendRequest(ZNLFindOrderDocumentContentHTTPRequest(orderUuid));
    backendService_->executeRequest(request, [success = std::move(success), failure = std::move(failure)](
                                                 const std::shared_ptr<const ZNLBackendResponse>& response,
                                                 const std::optional<Error>& error) {
        if (error) {
            if (failure) failure(*error);
            return;
        }
        // Without a response or headers the type is empty, equals no entry below and ends as error
        // 3.
        const auto type = response && response->headers ? (*response->headers)["Content-Type"] : std::nullopt;
        static const std::pair<std::string_view, ZNLDocContentType> kinds[] = {{"image/gif", ZNLDocContentType::gif},
                                                                               {"image/png", ZNLDocContentType::png},
                                                                               {"image/jpeg", ZNLDocContentType::jpeg}};
        // The whole header value has to match, so image/png followed by a parameter counts as
        // unknown.
        const auto* kind = std::ranges::find_if(kinds, [&](const auto& entry) { return type == entry.first; });
        if (kind == std::end(kinds)) {
            if (failure) failure(znlErrorWithCode(3));
            return;
        }
        // A match implies that the response exists, so it needs no null check here. Absent data
        // still succeeds, with empty bytes.
        const auto data = response->getRawData();
        if (success) success(data ? Bytes(data->begin(), data->end()) : Bytes(), kind->second);
    });
}

}  // namespace zenop
