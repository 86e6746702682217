/*
 * Wraps a block of bytes as a one-part multipart form, posts it through the backend service and
 * hands back the identifier found in the answer. The request draws its boundary once, on
 * construction, and both the Content-Type header and the body read that stored string, so the two
 * agree however often either is asked for. A failed call reaches the completion as the backend's
 * error, without change.
 */
#include <ZenopLib/Modules/LogUploadModule/ZNLFileService.h>

#include <Platform/Core/Json/Coding.h>
#include <ZenopLib/Modules/BackendCommunicationModule/ZNLBackendService.h>

namespace zenop {
namespace {

void append(Bytes& bytes, std::string_view text) {
    bytes.insert(bytes.end(), text.begin(), text.end());
}

}  // namespace

void describe(Fields& fields, ZNLFileUploadResponse& response) {
    fields.type("ZNLFileUploadResponse");
    fields.optional("uuid", response.uuid);
}

ZNLUploadLogsHTTPRequest::ZNLUploadLogsHTTPRequest(Bytes bytes)
    : BasicRequest(RestMethodPost, "/smartphone/file/v5/documents/log"),
      bytes_(std::move(bytes)),
      boundaryString_("Boundary-" + Uuid::random().toString()) {}

std::optional<HttpHeaders> ZNLUploadLogsHTTPRequest::additionalHeaders() const {
    return HttpHeaders{{"Accept", "application/json"},
                       {"Content-Type", "multipart/form-data; boundary=" + boundaryString_}};
}

Result<Bytes> ZNLUploadLogsHTTPRequest::httpBody() const {
    Bytes body;
    // With a UUID text of 36 characters the boundary has 45 and the framing takes 213 bytes, so
    // 256 spare bytes let the body grow without a second allocation.
    body.reserve(bytes_.size() + 256);
    append(body, "--" + boundaryString_ + "\r\n");
    append(body, "Content-Disposition: form-data; name=\"bytes\"; filename=\"bytes.file\"\r\n");
    // The second line break makes the empty line that ends the part's headers; without it the
    // content would be read as headers.
    append(body, "Content-Type: application/octet-stream\r\n\r\n");
    body.insert(body.end(), bytes_.begin(), bytes_.end());
    // The line break before the closing boundary belongs to the delimiter, not to the content, and
    // the trailing "--" marks the end of the form.
    append(body, "\r\n--" + boundaryString_ + "--\r\n");
    return body;
}

Error FileServiceError::contentReadFailure(const Url& source) {
    return Error(errorClass, domain, 0, {{"source", source.toString()}});
}

void ZNLFileService::uploadLog(Bytes data, Completion<std::optional<Uuid>> completionHandler) {
    backendService_->send<ZNLFileUploadResponse>(
        ZNLUploadLogsHTTPRequest(std::move(data)),
        [completion = std::move(completionHandler)](Result<ZNLFileUploadResponse> answer) {
            if (!answer) return completion(Failure(answer.error()));
            completion(answer->uuid);
        });
}

}  // namespace zenop
