#pragma once

#include <array>
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

struct Uuid {
    std::array<std::uint8_t, 16> bytes{};

    /// A new version 4 UUID.
    static Uuid random();

    /// Reads the canonical 8-4-4-4-12 form, in either case.
    static std::optional<Uuid> parse(std::string_view text);

    /// The canonical form, always in lower case.
    std::string toString() const;

    auto operator<=>(const Uuid&) const = default;
};

}  // namespace platform

template <>
struct std::hash<platform::Uuid> {
    std::size_t operator()(const platform::Uuid& uuid) const {
        return hash<string_view>()({reinterpret_cast<const char*>(uuid.bytes.data()), uuid.bytes.size()});
    }
};
