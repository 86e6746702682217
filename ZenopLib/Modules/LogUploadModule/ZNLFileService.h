#pragma once

// The upload of a log file to the backend's document store.

#include <memory>
#include <optional>

#include <Platform/Core/Json/Model.h>
#include <Platform/Core/Url/Url.h>
#include <ZenopLib/Wallet/Networking/HTTPRequest.h>

namespace zenop {

class ZNLBackendService;

/// The identifier of the stored document.
struct ZNLFileUploadResponse {
    std::optional<Uuid> uuid;
};
void describe(Fields& fields, ZNLFileUploadResponse& response);

/// One multipart file named "bytes", under a boundary of its own.
class ZNLUploadLogsHTTPRequest final : public BasicRequest {
public:
    explicit ZNLUploadLogsHTTPRequest(Bytes bytes);

    const Bytes& bytes() const { return bytes_; }
    std::optional<HttpHeaders> additionalHeaders() const override;
    Result<Bytes> httpBody() const override;

private:
    Bytes bytes_;
    std::string boundaryString_;
};

/// For the host, which names a file that it could not read. The library itself reports none.
struct FileServiceError {
    static constexpr ErrorClass errorClass{"FileServiceError", &Error::plainClass};
    static constexpr std::string_view domain = "ZenopLib.FileServiceError";

    /// Code 0, with the file's address under "source".
    static Error contentReadFailure(const Url& source);
};

/// Any thread; it answers on the main queue.
class ZNLFileService {
public:
    explicit ZNLFileService(std::shared_ptr<ZNLBackendService> backendService)
        : backendService_(std::move(backendService)) {}

    const std::shared_ptr<ZNLBackendService>& backendService() const { return backendService_; }

    /// The stored document's identifier, which the answer may leave out.
    void uploadLog(Bytes data, Completion<std::optional<Uuid>> completionHandler);

private:
    const std::shared_ptr<ZNLBackendService> backendService_;
};

}  // namespace zenop
