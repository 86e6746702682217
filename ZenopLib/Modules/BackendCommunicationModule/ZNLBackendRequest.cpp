#include <ZenopLib/Modules/BackendCommunicationModule/ZNLBackendRequest.h>

#include <Platform/Http/MultipartForm.h>
#include <ZenopLib/Commons/Errors/ZNLException.h>
#include <ZenopLib/Commons/Helpers/Helpers.h>
#include <ZenopLib/Commons/Logging/Log.h>
#include <ZenopLib/Modules/BackendCommunicationModule/ResponseSerializer.h>

namespace zenop {
namespace {

using Parameters = ZNLBackendRequest::Parameters;

/// The entries of a nested dictionary are named "outer[inner]", and the elements of a list "name[]".
void appendFormFields(QueryItems& fields, const std::string& name, const Value& value) {
    if (const Dictionary* dictionary = value.dictionary()) {
        for (const auto& [key, entry] : *dictionary) {
            appendFormFields(fields, name.empty() ? key : fmt::format("{}[{}]", name, key), entry);
        }
    } else if (const List* list = value.list()) {
        for (const Value& element : *list) {
            appendFormFields(fields, name + "[]", element);
        }
    } else if (const Bytes* bytes = value.bytes()) {
        fields.push_back({name, std::string(asText(*bytes))});
    } else {
        fields.push_back({name, value.isNull() ? std::nullopt : std::optional(value.description())});
    }
}

QueryItems formFieldsOf(const Parameters& parameters) {
    QueryItems fields;
    if (parameters) appendFormFields(fields, "", *parameters);
    return fields;
}

/// Everything but the unreserved characters is escaped, a "+" included.
std::optional<Url> withParametersInQuery(std::string_view path, const Parameters& parameters) {
    const std::string_view fragment = path.substr(std::min(path.find('#'), path.size()));
    std::string text(path.substr(0, path.size() - fragment.size()));
    for (const auto& [name, value] : formFieldsOf(parameters)) {
        text += (text.contains('?') ? "&" : "?") + percentEncode(name) + (value ? "=" + percentEncode(*value) : "");
    }
    return Url::parse(text.append(fragment));
}

std::optional<UrlRequest> plainUrlRequest(std::string_view method, std::optional<Url> url, HttpHeaders headers = {},
                                          Bytes body = {}) {
    if (!url) return std::nullopt;
    return UrlRequest{std::move(url), std::string(method), std::move(headers), std::move(body)};
}

std::optional<UrlRequest> jsonUrlRequest(std::string_view method, std::string_view path, const Parameters& parameters,
                                         bool forceParametersInURI) {
    const bool usesQuery =
        forceParametersInURI || method == RestMethodGet || method == RestMethodDelete || method == "HEAD";
    if (usesQuery || !parameters) return plainUrlRequest(method, withParametersInQuery(path, parameters));

    const auto json = znl_toJsonString(*parameters);
    if (!json) return std::nullopt;
    return plainUrlRequest(method, Url::parse(path), {{"Content-Type", "application/json"}}, toBytes(*json));
}

std::shared_ptr<ZNLBackendRequest> makeRequest(std::string_view method, ZNLBackendResponseType responseType,
                                               ZNLBackendRequestType requestType, std::optional<UrlRequest> urlRequest,
                                               Parameters parameters) {
    auto request = std::make_shared<ZNLBackendRequest>(method, responseType);
    request->setRequestType(requestType);
    request->setUrlRequest(std::move(urlRequest));
    request->setParameters(std::move(parameters));
    return request;
}

}  // namespace

ZNLRequestImageContentType::ZNLRequestImageContentType(ImageContentType type) : type_(type) {
    if (type != ImageContentType::bytes && type != ImageContentType::data) {
        raiseInternalInconsistency("Unknown image content type");
    }
}

std::string_view ZNLRequestImageContentType::contentTypeName() const {
    return type_ == ImageContentType::bytes ? "bytes" : "data";
}

std::shared_ptr<ZNLBackendRequest> ZNLBackendRequest::jsonRequestWithRestMethod(std::string_view method,
                                                                                std::string_view path,
                                                                                Parameters parameters,
                                                                                bool forceParametersInURI) {
    auto urlRequest = jsonUrlRequest(method, path, parameters, forceParametersInURI);
    return makeRequest(method, ZNLBackendResponseType::json, ZNLBackendRequestType::json, std::move(urlRequest),
                       std::move(parameters));
}

std::shared_ptr<ZNLBackendRequest> ZNLBackendRequest::downloadDataRequestWithRestMethod(std::string_view method,
                                                                                        std::string_view path,
                                                                                        Parameters parameters) {
    auto request = jsonRequestWithRestMethod(method, path, std::move(parameters));
    request->setResponseType(ZNLBackendResponseType::rawData);
    return request;
}

std::shared_ptr<ZNLBackendRequest> ZNLBackendRequest::assetDownloadRequestFromPath(std::string_view path) {
    auto request = jsonRequestWithRestMethod(RestMethodGet, path);
    request->setResponseType(ZNLBackendResponseType::image);
    return request;
}

std::shared_ptr<ZNLBackendRequest> ZNLBackendRequest::uploadImageRequestWithRestMethod(
    std::string_view method, std::string_view path, const Image& image, double imageQuality,
    ZNLRequestImageContentType imageContentType, Parameters parameters) {
    std::optional<UrlRequest> urlRequest;
    if (const auto jpeg = image.encodeJpeg(imageQuality)) {
        MultipartForm form;
        for (const auto& [name, value] : formFieldsOf(parameters)) {
            form.addField(name, value.value_or(""));
        }
        form.addFile(imageContentType.contentTypeName(), "photo.jpg", "image/jpeg", *jpeg);
        urlRequest = plainUrlRequest(method, Url::parse(path), {{"Content-Type", form.contentType()}}, form.body());
    } else {
        ZNL_LOG(error, backendComm, "{}", jpeg.error());
    }
    return makeRequest(method, ZNLBackendResponseType::json, ZNLBackendRequestType::multipartImage,
                       std::move(urlRequest), std::move(parameters));
}

std::shared_ptr<ZNLBackendRequest> ZNLBackendRequest::xmlRequestWithPath(std::string_view path, std::string_view xml) {
    return makeRequest(
        RestMethodPost, ZNLBackendResponseType::xml, ZNLBackendRequestType::xml,
        plainUrlRequest(RestMethodPost, Url::parse(path), {{"Content-Type", "text/xml;charset=UTF-8"}}, toBytes(xml)),
        Dictionary{{"xmlData", xml}});
}

ZNLBackendRequest::ZNLBackendRequest(std::string_view restMethod, ZNLBackendResponseType responseType)
    : restMethod_(restMethod), responseType_(responseType) {}

std::optional<std::string> ZNLBackendRequest::path() const {
    const auto request = urlRequest();
    if (!request || !request->url) return std::nullopt;
    return request->url->path();
}

void ZNLBackendRequest::setPath(std::string_view path) {
    const auto given = givenUrlRequest();
    if (!given || !given->url) return;
    UrlRequest changed = *given;
    changed.url = given->url->withPath(path);
    setUrlRequest(std::move(changed));
}

std::shared_ptr<const UrlRequest> ZNLBackendRequest::urlRequest() const {
    return urlRequests_.with(
        [](const UrlRequests& requests) { return requests.sent ? requests.sent : requests.given; });
}

void ZNLBackendRequest::setUrlRequest(std::optional<UrlRequest> request) {
    urlRequests_.set({.given = request ? std::make_shared<const UrlRequest>(std::move(*request)) : nullptr});
}

void ZNLBackendRequest::setSentUrlRequest(std::shared_ptr<const UrlRequest> request) {
    urlRequests_.with([&](UrlRequests& requests) { requests.sent = std::move(request); });
}

const ResponseSerializer* ZNLBackendRequest::responseSerializer() const {
    return ResponseSerializer::forType(responseType_);
}

std::string ZNLBackendRequest::description() const {
    return fmt::format(
        "<ZNLBackendRequest: restMethod = {}, path = {}, requestType = {}, responseType = {}, isCanceled = {}>",
        restMethod_, textOf(path()), std::to_underlying(requestType_), std::to_underlying(responseType_), isCanceled());
}

}  // namespace zenop
