#pragma once

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <Platform/Core/Utilities/Locked.h>
#include <ZenopLib/Wallet/Networking/HTTPRequest.h>

namespace platform {
class DataTask;
class Image;
}  // namespace platform

namespace zenop {

class ResponseSerializer;

// For the host's backend configurations.
inline constexpr Seconds ZNLBackendRequestTimeoutShort{3.0};
inline constexpr Seconds ZNLBackendRequestTimeoutLong{30.0};

/// How the answer is read.
enum class ZNLBackendResponseType { json = 0, rawData = 1, image = 2, xml = 3 };

/// How the body was built.
enum class ZNLBackendRequestType { json = 0, raw = 1, multipartImage = 2, xml = 3 };

/// Names the form part that carries an uploaded image.
class ZNLRequestImageContentType {
public:
    enum class ImageContentType { bytes = 0, data = 1 };

    static ZNLRequestImageContentType bytes() { return ZNLRequestImageContentType(ImageContentType::bytes); }
    static ZNLRequestImageContentType data() { return ZNLRequestImageContentType(ImageContentType::data); }

    explicit ZNLRequestImageContentType(ImageContentType type);

    ImageContentType type() const { return type_; }
    std::string_view contentTypeName() const;

private:
    ImageContentType type_;
};

/// One call to the backend, and the handle by which it is cancelled. It is set up on one thread; once it has been
/// sent, any thread may read and cancel it.
class ZNLBackendRequest {
public:
    using Parameters = std::optional<Dictionary>;

    // A `path` is the text of a relative or absolute URL, so it is already percent-encoded. None of the factories
    // fails: one that cannot build its URL request leaves it absent, and sending reports that.
    //
    // The transport's token goes wherever the URL leads, and an image's server is not pinned. So an absolute URL must
    // be one that the host trusts, and text from outside belongs behind a fixed prefix, encoded and without dot
    // segments.

    /// The parameters go into the query for GET, HEAD and DELETE or when forced, and else into a JSON body.
    static std::shared_ptr<ZNLBackendRequest> jsonRequestWithRestMethod(std::string_view method, std::string_view path,
                                                                        Parameters parameters = std::nullopt,
                                                                        bool forceParametersInURI = false);
    static std::shared_ptr<ZNLBackendRequest> downloadDataRequestWithRestMethod(std::string_view method,
                                                                                std::string_view path,
                                                                                Parameters parameters = std::nullopt);
    static std::shared_ptr<ZNLBackendRequest> assetDownloadRequestFromPath(std::string_view path);

    /// Sends the image as a JPEG of that quality, from 0 to 1.
    static std::shared_ptr<ZNLBackendRequest> uploadImageRequestWithRestMethod(
        std::string_view method, std::string_view path, const Image& image, double imageQuality,
        ZNLRequestImageContentType imageContentType, Parameters parameters = std::nullopt);
    static std::shared_ptr<ZNLBackendRequest> xmlRequestWithPath(std::string_view path, std::string_view xml);

    ZNLBackendRequest(std::string_view restMethod, ZNLBackendResponseType responseType);

    const std::string& restMethod() const { return restMethod_; }

    /// What the request was built from.
    const Parameters& parameters() const { return parameters_; }
    void setParameters(Parameters parameters) { parameters_ = std::move(parameters); }

    /// The task that carries the request; none for an image.
    std::shared_ptr<DataTask> dataTask() const { return dataTask_.get(); }
    void setDataTask(std::shared_ptr<DataTask> task) { dataTask_.set(std::move(task)); }

    /// The path of the URL. Setting it keeps the URL's other parts.
    std::optional<std::string> path() const;
    void setPath(std::string_view path);

    ZNLBackendRequestType requestType() const { return requestType_; }
    void setRequestType(ZNLBackendRequestType type) { requestType_ = type; }

    /// The URL request as it was last sent, or before that as it was given; null when absent.
    std::shared_ptr<const UrlRequest> urlRequest() const;
    void setUrlRequest(std::optional<UrlRequest> request);

    /// Every send starts from the request as it was given, so that the credentials of one never reach the next.
    std::shared_ptr<const UrlRequest> givenUrlRequest() const { return urlRequests_.get().given; }
    void setSentUrlRequest(std::shared_ptr<const UrlRequest> request);

    const std::optional<HttpHeaders>& additionalHeaders() const { return additionalHeaders_; }
    void setAdditionalHeaders(std::optional<HttpHeaders> headers) { additionalHeaders_ = std::move(headers); }

    /// When above zero, it replaces the configuration's time-out.
    Seconds optionalTimeout() const { return optionalTimeout_; }
    void setOptionalTimeout(Seconds timeout) { optionalTimeout_ = timeout; }

    ZNLBackendResponseType responseType() const { return responseType_; }
    void setResponseType(ZNLBackendResponseType type) { responseType_ = type; }

    /// The reader for the response type; null for an unknown type.
    const ResponseSerializer* responseSerializer() const;

    /// Whether the caller has cancelled it.
    bool isCanceled() const { return isCanceled_; }
    void setIsCanceled(bool canceled) { isCanceled_ = canceled; }

    const std::shared_ptr<const HTTPRequest>& originalHttpRequest() const { return originalHttpRequest_; }
    void setOriginalHttpRequest(std::shared_ptr<const HTTPRequest> request) {
        originalHttpRequest_ = std::move(request);
    }

    /// Without header fields, query and body, which may hold credentials.
    std::string description() const;

private:
    struct UrlRequests {
        std::shared_ptr<const UrlRequest> given;
        std::shared_ptr<const UrlRequest> sent;
    };

    const std::string restMethod_;
    Parameters parameters_;
    Locked<std::shared_ptr<DataTask>> dataTask_;
    ZNLBackendRequestType requestType_ = ZNLBackendRequestType::json;
    Locked<UrlRequests> urlRequests_;
    std::optional<HttpHeaders> additionalHeaders_;
    Seconds optionalTimeout_{};
    ZNLBackendResponseType responseType_;
    std::atomic<bool> isCanceled_ = false;
    std::shared_ptr<const HTTPRequest> originalHttpRequest_;
};

}  // namespace zenop
