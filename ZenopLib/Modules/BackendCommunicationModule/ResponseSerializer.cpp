#include <ZenopLib/Modules/BackendCommunicationModule/ResponseSerializer.h>

#include <Platform/Core/Json/Json.h>
#include <Platform/Http/ImageDownloader.h>

namespace zenop {
namespace {

using Content = ResponseSerializer::Content;

constexpr std::string_view jsonMediaTypes[] = {"application/json", "text/json"};

template <class T>
Result<Content> asContent(Result<T> result) {
    if (!result) return Failure(result.error());
    return Content(std::move(*result));
}

Result<Content> readJson(const HttpResponse&, const Bytes& data) {
    if (data.empty()) return Content();
    return asContent(parseJson(asText(data)));
}

/// An answer without bytes has no data, so that a model decoded from it fails as one given nothing.
Result<Content> readData(const HttpResponse&, const Bytes& data) {
    if (data.empty()) return Content();
    return Content(Value(data));
}

Result<Content> readImage(const HttpResponse& response, const Bytes& data) {
    return asContent(ImageDownloader::imageIn(response, data));
}

}  // namespace

const ResponseSerializer* ResponseSerializer::forType(ZNLBackendResponseType type) {
    static constexpr ResponseSerializer json(jsonMediaTypes, readJson);
    static constexpr ResponseSerializer data({}, readData);
    static constexpr ResponseSerializer image(ImageDownloader::mediaTypes, readImage);
    switch (type) {
        case ZNLBackendResponseType::json: return &json;
        case ZNLBackendResponseType::image: return &image;
        case ZNLBackendResponseType::rawData:
        case ZNLBackendResponseType::xml: return &data;
    }
    return nullptr;
}

}  // namespace zenop
