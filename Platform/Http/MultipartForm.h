#pragma once

#include <string>
#include <string_view>

#include <Platform/Core/Values/Bytes.h>

namespace platform {

/// Builds a "multipart/form-data" body (RFC 7578) with a random boundary.
class MultipartForm {
public:
    MultipartForm();

    void addField(std::string_view name, std::string_view value);
    void addFile(std::string_view name, std::string_view fileName, std::string_view mimeType, ByteView content);

    /// The value of the request's "Content-Type".
    std::string contentType() const;
    Bytes body() const;

private:
    void addPart(std::string_view headerLines, std::string_view content);

    std::string boundary_;
    std::string parts_;
};

}  // namespace platform
