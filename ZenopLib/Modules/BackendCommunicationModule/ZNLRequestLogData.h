#pragma once

// What the transport posts on the default notification center around every request.

#include <memory>
#include <variant>

#include <ZenopLib/Modules/BackendCommunicationModule/ZNLBackendRequest.h>
#include <ZenopLib/Modules/BackendCommunicationModule/ZNLBackendResponse.h>

namespace zenop {

/// With a `ZNLRequestStartLogData`, on the sending thread. Not for images, and not for a second send.
inline constexpr std::string_view ZNL_REQUEST_DID_START_NOTIFICATION = "ch.zenop.library.requestDidStart";

/// With a `ZNLRequestEndLogData`, on the main queue, just before the completion.
inline constexpr std::string_view ZNL_REQUEST_DID_END_NOTIFICATION = "ch.zenop.library.requestDidFinish";

/// The answer as the HTTP client gave it.
using RawResponseObject = std::variant<std::monostate, Bytes, Image>;

struct ZNLRequestStartLogData {
    std::shared_ptr<const ZNLBackendRequest> request;

    std::string description() const;
};

struct ZNLRequestEndLogData : ZNLRequestStartLogData {
    std::shared_ptr<const ZNLBackendResponse> response;
    RawResponseObject responseObject;
    std::optional<Error> error;
    Seconds elapsedTime{};

    std::string description() const;
};

/// The fields as a log may show them: the token and the cookies stand behind a mask.
Dictionary maskingCredentials(const HttpHeaders& headers);

/// The mask behind which a log shows a credential.
inline constexpr std::string_view credentialMask = "<redacted>";

}  // namespace zenop
