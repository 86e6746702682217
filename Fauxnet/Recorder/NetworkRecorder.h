#pragma once

#include <compare>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>

#include <Fauxnet/Routes/BackendMessage.h>
#include <Platform/Core/Errors/Error.h>
#include <Platform/Core/Files/Files.h>
#include <Platform/Core/Url/Url.h>

namespace fauxnet {

/// A request of the host's HTTP client. Its response finds it again by value.
struct RecordedRequest {
    std::optional<Url> url;
    std::optional<std::string> method;
    std::optional<HeaderMap> headers;
    std::optional<Bytes> body;

    auto operator<=>(const RecordedRequest&) const = default;
};

struct RecordedResponse {
    /// Absent when it is not an HTTP response.
    std::optional<std::int64_t> statusCode;
    std::optional<HeaderMap> headers;
};

/// A debugging aid that writes the host's traffic, with the mock or with a real backend, as text files:
///
///     networkRecorder/_external_users_current/GET_1/request.txt
///     networkRecorder/_external_users_current/GET_1/response_200.txt
///
/// Only the user can read them, and the values of credential headers and of the credentials of JSON bodies are masked;
/// URLs and other bodies are written as they are. Nothing is ever removed. Any thread.
class NetworkRecorder {
public:
    /// The folder "networkRecorder" in the documents directory, as it was on first use.
    const Path& logPath();

    /// Skips a request without a URL or a method.
    Result<> record(const RecordedRequest& request);

    /// Skips the response unless `request` was recorded, by any recorder, and has had no response yet.
    Result<> record(const RecordedResponse& response, std::optional<ByteView> data, const RecordedRequest& request);

private:
    std::once_flag logPathFound_;
    Path logPath_;
};

}  // namespace fauxnet
