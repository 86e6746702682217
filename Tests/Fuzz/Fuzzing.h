#pragma once

// What the harnesses share. A harness is one file, Tests/Fuzz/NAME.cpp, that defines `LLVMFuzzerTestOneInput` and has
// its seeds in Tests/Fuzz/Seeds/NAME. It may give an input any meaning, but a wrong result it can tell is a fault: it
// calls `expect`, which aborts, so that libFuzzer keeps the input.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include <Platform/Core/Json/Coding.h>
#include <Platform/Core/Values/Bytes.h>

namespace fuzzing {

inline std::string_view textOf(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

inline platform::ByteView bytesOf(const std::uint8_t* data, std::size_t size) {
    return {data, size};
}

inline void expect(bool holds, std::string_view what, std::string_view detail = {}) {
    if (holds) return;
    std::fprintf(stderr, "Expected %.*s\n%.*s\n", static_cast<int>(what.size()), what.data(),
                 static_cast<int>(detail.size()), detail.data());
    std::abort();
}

/// Decodes `json` as a `T`. What decodes must print, and its encoding must decode again. The first reading may
/// normalise (-0 becomes 0, and a number with more digits than a double holds loses some); from then on the text stays.
template <class T>
void decodeAndRoundTrip(std::string_view json) {
    const auto decoded = platform::decode<T>(json);
    if (!decoded) return;
    (void)platform::debugDescription(*decoded);
    std::string encoded = platform::encode(*decoded);
    for (int reading = 0; reading < 2; ++reading) {
        const auto again = platform::decode<T>(encoded);
        expect(again.has_value(), "an encoded model to decode", encoded);
        std::string reencoded = platform::encode(*again);
        expect(reading == 0 || reencoded == encoded, "a model to survive its encoding", encoded);
        encoded = std::move(reencoded);
    }
}

}  // namespace fuzzing
