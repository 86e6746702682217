#pragma once

// From what the HTTP client delivers to what the transport's caller gets.

#include <ZenopLib/Modules/BackendCommunicationModule/ZNLRequestLogData.h>

namespace zenop {

struct RawAnswer {
    std::optional<HttpResponse> response;
    RawResponseObject object;
    std::optional<Error> error;
};

struct NormalisedAnswer {
    ZNLBackendResponse response;
    std::optional<Error> parseError;
};

/// Turns the body into a dictionary, in the way that `type` asks for. The header fields move from the answer into the
/// response.
NormalisedAnswer processResponseContent(RawAnswer& answer, ZNLBackendResponseType type);

/// The `ZNLBackendRequestError` for an answer, or nothing for a success. `error` is the client's or else the reader's.
std::optional<Error> backendRequestErrorForStatusCodeForRequest(const ZNLBackendResponse& response,
                                                                const RawResponseObject& object,
                                                                std::optional<Error> error, bool isCanceled);

}  // namespace zenop
