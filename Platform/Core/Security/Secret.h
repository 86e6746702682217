#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include <Platform/Core/Values/Bytes.h>

namespace platform {

/// The bytes of a PIN or a private key. They are wiped when they go, and there is no way to print them: every use of
/// them says `reveal`.
class Secret {
public:
    Secret() = default;
    explicit Secret(ByteView bytes) : bytes_(bytes.begin(), bytes.end()) {}
    explicit Secret(std::string_view text) : Secret(asBytes(text)) {}

    /// `size` zero bytes, to be filled through `revealForWriting`.
    static Secret ofSize(std::size_t size);

    Secret(const Secret&) = default;
    Secret(Secret&&) noexcept = default;
    Secret& operator=(Secret other) noexcept;
    ~Secret();

    bool empty() const { return bytes_.empty(); }
    std::size_t size() const { return bytes_.size(); }

    /// Wipes and drops what lies beyond `size`.
    void truncate(std::size_t size);

    ByteView reveal() const { return bytes_; }
    std::string_view revealText() const { return asText(bytes_); }
    std::span<std::uint8_t> revealForWriting() { return bytes_; }

    /// Takes the same time wherever two secrets of one size differ.
    bool operator==(const Secret& other) const;

private:
    Bytes bytes_;
};

}  // namespace platform
