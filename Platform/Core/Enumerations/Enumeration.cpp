/*
 * Translates between the cases of an enumeration and their wire names. The constructor copies the
 * cases into a vector and builds an open-addressed hash table over it, so a search by name probes
 * a few slots, while a search by raw value walks the vector. Both searches only read, so a
 * finished table needs no lock. A name that is not in the table comes back as a `Failure`.
 */
#include <Platform/Core/Enumerations/Enumeration.h>

#include <algorithm>
#include <bit>
#include <cstring>

#include <fmt/core.h>

namespace platform {

namespace {

/// Wire names share long beginnings and endings, so both ends go into the hash, and their length.
[[gnu::always_inline]] inline std::size_t hashOf(std::string_view name) {
    std::uint64_t front = 0;
    std::uint64_t back = 0;
    if (name.size() >= sizeof(std::uint64_t)) {
        std::memcpy(&front, name.data(), sizeof(std::uint64_t));
        std::memcpy(&back, name.data() + name.size() - sizeof(std::uint64_t), sizeof(std::uint64_t));
    } else if (name.size() >= sizeof(std::uint32_t)) {
        std::uint32_t first = 0;
        std::uint32_t last = 0;
        std::memcpy(&first, name.data(), sizeof(first));
        // From 4 to 7 bytes the two reads overlap: "ACTIVE" gives "ACTI" and "TIVE".
        std::memcpy(&last, name.data() + name.size() - sizeof(last), sizeof(last));
        front = first;
        back = last;
    } else {
        for (const char character : name) {
            // Without the cast a negative `char` would be sign-extended and overwrite the bytes
            // shifted in before it.
            front = front << 8 | static_cast<unsigned char>(character);
        }
    }
    const std::uint64_t mixed = (front * 0x9E3779B97F4A7C15u) ^ (back * 0xC2B2AE3D27D4EB4Fu) ^ name.size();
    // Callers mask off all but the low bits, so the high bits of the products are folded down into
    // them.
    return static_cast<std::size_t>(mixed ^ (mixed >> 29) ^ (mixed >> 47));
}

}  // namespace

// Only views are kept, so the type name and the case names must outlive the table, as literals do.
// `slots_` is sized from `cases_`, which is declared and thus initialised before it: 3 cases give
// bit_ceil(7) = 8 slots and the mask 7. More slots than cases means that one is always free, which
// is what ends a probe for an unknown name.
WireNames::WireNames(std::string_view typeName, std::initializer_list<Case> cases, RawValues rawValues)
    : typeName_(typeName), cases_(cases), rawValues_(rawValues), slots_(std::bit_ceil(2 * cases_.size() + 1)) {
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t index = 0; index < cases_.size(); ++index) {
        // A name that occurs twice keeps its first case, as a search from the front finds it.
        for (std::size_t slot = hashOf(cases_[index].name) & mask;; slot = (slot + 1) & mask) {
            if (slots_[slot] == 0) {
                slots_[slot] = static_cast<std::uint32_t>(index + 1);
                break;
            }
            if (cases_[slots_[slot] - 1].name == cases_[index].name) break;
        }
    }
}

std::optional<std::string_view> WireNames::name(std::int64_t rawValue) const {
    const auto found = std::ranges::find(cases_, rawValue, &Case::rawValue);
    if (found == cases_.end()) return std::nullopt;
    return found->name;
}

Result<std::int64_t> WireNames::rawValue(std::string_view name) const {
    const std::size_t mask = slots_.size() - 1;
    // Cases are never taken out of the table, so a free slot proves that the name is not further
    // on.
    for (std::size_t slot = hashOf(name) & mask; slots_[slot] != 0; slot = (slot + 1) & mask) {
        if (const Case& found = cases_[slots_[slot] - 1]; found.name == name) return found.rawValue;
    }
    return Failure(
        Error::described(enumDecodingErrorDomain, 0, fmt::format("Unsupported case: {} for {}", name, typeName_)));
}

Result<std::int64_t> WireNames::rawValue(std::nullopt_t) const {
    if (hasEmptyCase()) return 0;
    return Failure(
        Error::described(enumDecodingErrorDomain, 0, fmt::format("Unsupported case: nil for {}", typeName_)));
}

}  // namespace platform
