#pragma once

// Wire texts that several tests share. Each has only its model's required keys.

#include <string_view>

#include <Platform/Core/Json/Coding.h>
#include <Tests/Support/TestSupport.h>
#include <ZenopLib/Commons/Prelude.h>

namespace zenop::samples {

inline constexpr std::string_view firstUuid = "11111111-1111-4111-8111-11111111111a";
inline constexpr std::string_view secondUuid = "22222222-2222-4222-8222-22222222222b";
inline constexpr std::string_view thirdUuid = "33333333-3333-4333-8333-33333333333c";
inline constexpr std::string_view fourthUuid = "44444444-4444-4444-8444-44444444444d";

/// Parses JSON in which a word such as $payment or $uuid1 stands for a sample.
Value expand(std::string_view text);

template <class T>
T decoded(std::string_view text) {
    return tests::valueOf(decodeValue<T>(expand(text)));
}

/// The object `base` with the members of the object `changes`.
std::string with(std::string_view base, std::string_view changes);

}  // namespace zenop::samples
