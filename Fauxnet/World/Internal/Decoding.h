#pragma once

#include <optional>
#include <string_view>

#include <Fauxnet/Commons/Internal/Diagnostics.h>
#include <Fauxnet/Routes/BackendMessage.h>
#include <Platform/Core/Json/Coding.h>

namespace fauxnet {

/// Nothing when the body is empty, not UTF-8 or not a `T`.
template <Model T>
std::optional<T> decodeBody(const BackendRequest& request) {
    const auto json = request.json();
    if (!json) return std::nullopt;
    auto model = decode<T>(*json);
    if (!model) return std::nullopt;
    return std::move(*model);
}

/// Reads a group's own document, which only a mistake of the host can have broken.
template <Model T>
T decodeDocument(std::string_view json) {
    auto model = decode<T>(json);
    if (!model)
        fatalError(fmt::format("The stored {} does not decode: {}", modelName<T>(), model.error().description()));
    return std::move(*model);
}

}  // namespace fauxnet
