#pragma once

// How every model is made from the bytes of an answer: `fromData<ZNLPaymentResponse>(response.getRawData())`.

#include <optional>
#include <string_view>

#include <Platform/Core/Json/Coding.h>
#include <ZenopLib/Commons/Prelude.h>

namespace zenop {

template <class T>
concept DataInitializable = Model<T>;

/// The library's parsing error: "Unable to instantiate NAME with nil data".
Error nilDataError(std::string_view modelName);

/// Decodes JSON; a decoding error comes back as it is. Empty bytes are malformed JSON, not absent ones.
template <DataInitializable T>
Result<T> fromData(std::optional<ByteView> data) {
    if (!data) return Failure(nilDataError(modelName<T>()));
    return decode<T>(*data);
}

template <DataInitializable T>
Result<T> fromData(const Bytes* data) {
    return fromData<T>(data ? std::optional<ByteView>(*data) : std::nullopt);
}

}  // namespace zenop
