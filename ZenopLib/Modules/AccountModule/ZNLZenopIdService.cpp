/*
 * Turns the four operations on the user's ID object into backend requests and unwraps the answers.
 * Import, store and delete go through `send`, which takes care of the answer. Reading goes through
 * `executeRequest` instead, because it has to look at the status of an error before it decides
 * whether the call failed. No callback captures the service, only the caller's completion.
 */
#include <ZenopLib/Modules/AccountModule/ZNLZenopIdService.h>

#include <ZenopLib/Modules/BackendCommunicationModule/ZNLBackendService.h>

namespace zenop {
namespace {

// Reading, storing and deleting share this path and differ only in the HTTP method; the import has
// a path of its own.
constexpr auto zenopIdPath = "/smartphone/service/zenopidservice/v1/zenopid";

using Answer = std::shared_ptr<const ZNLBackendResponse>;

Result<ZNLZenopId> decodedZenopId(const Answer& response) {
    // A null response is passed on as absent data and not dereferenced, so `fromData` decides what
    // comes of it.
    auto decoded = fromData<ZNLZenopIdResponse>(response ? response->getRawData() : std::nullopt);
    if (!decoded) return Failure(decoded.error());
    return std::move(decoded->zenopId);
}

}  // namespace

ZNLGetZenopIdHTTPRequest::ZNLGetZenopIdHTTPRequest() : JSONRequest(RestMethodGet, zenopIdPath) {}

ZNLImportZenopIdHTTPRequest::ZNLImportZenopIdHTTPRequest()
    : JSONRequest(RestMethodGet, "/smartphone/service/zenopidservice/v1/import") {}

ZNLCreateOrUpdateZenopIdHTTPRequest::ZNLCreateOrUpdateZenopIdHTTPRequest(Body body)
    : JSONBodyRequest(RestMethodPut, zenopIdPath, std::move(body), sendsJSON()) {}

ZNLDeleteZenopIdHTTPRequest::ZNLDeleteZenopIdHTTPRequest() : BasicRequest(RestMethodDelete, zenopIdPath) {}

void ZNLZenopIdDefaultService::zenopId(Completion<std::optional<ZNLZenopId>> completion) {
    service_->executeRequest(HTTPRequestTransformer::znlRawBackendRequest(ZNLGetZenopIdHTTPRequest()),
                             [completion = std::move(completion)](const Answer& response, const auto& error) {
                                 if (error) {
                                     // This test must come before the general failure: a 404 is a
                                     // successful answer with an empty optional, while a 500, say,
                                     // reaches the caller as an error.
                                     if (statusCode(*error) == 404) return completion(std::nullopt);
                                     return completion(Failure(*error));
                                 }
                                 auto zenopId = decodedZenopId(response);
                                 if (!zenopId) return completion(Failure(zenopId.error()));
                                 completion(std::move(*zenopId));
                             });
}

void ZNLZenopIdDefaultService::importZenopId(Completion<ZNLZenopId> completion) {
    service_->send<ZNLZenopIdResponse>(ZNLImportZenopIdHTTPRequest(),
                                       [completion = std::move(completion)](Result<ZNLZenopIdResponse> response) {
                                           // The error goes on unchanged; the return keeps the
                                           // missing value from being read below.
                                           if (!response) return completion(Failure(response.error()));
                                           completion(std::move(response->zenopId));
                                       });
}

void ZNLZenopIdDefaultService::createOrUpdate(ZNLZenopId zenopId, Completion<> completion) {
    // The braces build the request body around the object, which is moved all the way and not
    // copied.
    service_->send(ZNLCreateOrUpdateZenopIdHTTPRequest({std::move(zenopId)}), std::move(completion));
}

void ZNLZenopIdDefaultService::deleteZenopId(Completion<> completion) {
    service_->send(ZNLDeleteZenopIdHTTPRequest(), std::move(completion));
}

}  // namespace zenop
