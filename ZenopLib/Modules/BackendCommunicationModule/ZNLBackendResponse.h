#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <Platform/Core/Values/Value.h>
#include <Platform/Http/Messages.h>
#include <Platform/Imaging/Image.h>
#include <ZenopLib/Commons/Prelude.h>

namespace zenop {

inline constexpr std::string_view ZNL_BACKEND_RESPONSE_DATA_KEY = "data";
inline constexpr std::string_view ZNL_BACKEND_RESPONSE_IMAGE_KEY = "image";

// A body that is no dictionary is wrapped into one, with a note that says so.
inline constexpr std::string_view ZNLBackendServiceNoDictionaryResponseWrapperKey = "data";
inline constexpr std::string_view ZNLBackendServiceNoDictionaryResponseAnnotationKey = "note";
inline constexpr std::string_view ZNLBackendServiceNoDictionaryResponseAnnotationMessage =
    "Since the response of the service is not a dictionary it is wrapped into the data field. This is done by the "
    "SatchelLibrary.";

/// An answer of the backend. Whatever was sent, the body is a dictionary.
struct ZNLBackendResponse {
    /// Absent when no HTTP answer came.
    std::optional<HttpHeaders> headers;

    /// Absent only when an XML answer cannot be read.
    std::optional<Dictionary> body;

    /// 0 when no HTTP answer came.
    int statusCode = 0;

    /// The picture that the body's "image" entry stands for; a dictionary can only hold its description.
    std::optional<Image> image;

    /// The bytes of a raw-data answer. They live as long as this response.
    std::optional<ByteView> getRawData() const;
    const std::optional<Image>& getImage() const { return image; }

    std::string description() const;
};

}  // namespace zenop
