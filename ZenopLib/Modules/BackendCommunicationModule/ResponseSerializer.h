#pragma once

#include <span>
#include <string_view>
#include <variant>

#include <Platform/Imaging/Image.h>
#include <ZenopLib/Modules/BackendCommunicationModule/ZNLBackendRequest.h>

namespace zenop {

/// Reads the bytes of an answer as one kind of content. Any thread.
class ResponseSerializer {
public:
    using Content = std::variant<std::monostate, Value, Image>;

    /// Null for an unknown type.
    static const ResponseSerializer* forType(ZNLBackendResponseType type);

    /// What the request's "Accept" field names; none when anything will do.
    std::span<const std::string_view> acceptableMediaTypes() const { return mediaTypes_; }
    Result<Content> read(const HttpResponse& response, const Bytes& data) const { return reader_(response, data); }

private:
    using Reader = Result<Content> (*)(const HttpResponse&, const Bytes&);

    constexpr ResponseSerializer(std::span<const std::string_view> mediaTypes, Reader reader)
        : mediaTypes_(mediaTypes), reader_(reader) {}

    std::span<const std::string_view> mediaTypes_;
    Reader reader_;
};

}  // namespace zenop
