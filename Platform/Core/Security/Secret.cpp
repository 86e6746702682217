/*
 * Keeps secret bytes from lingering in memory: destruction and assignment both end in `truncate`,
 * which does the wiping.
 */
#include <Platform/Core/Security/Secret.h>

#include <cstring>

namespace platform {

Secret Secret::ofSize(std::size_t size) {
    Secret secret;
    secret.bytes_.resize(size);
    return secret;
}

Secret& Secret::operator=(Secret other) noexcept {
    // `other` leaves with the old bytes, and its destructor wipes them.
    bytes_.swap(other.bytes_);
    return *this;
}

Secret::~Secret() {
    truncate(0);
}

void Secret::truncate(std::size_t size) {
    if (size >= bytes_.size()) return;
    // Wiped before the resize, which would leave the dropped bytes in memory. Unlike a plain
    // memset, this call is not optimised away.
    explicit_bzero(bytes_.data() + size, bytes_.size() - size);
    bytes_.resize(size);
}

bool Secret::operator==(const Secret& other) const {
    if (size() != other.size()) return false;
    // Differences are gathered over the whole length, and volatile keeps the compiler from ending
    // the loop early.
    volatile std::uint8_t difference = 0;
    for (std::size_t index = 0; index < size(); ++index) {
        difference = difference | (bytes_[index] ^ other.bytes_[index]);
    }
    return difference == 0;
}

}  // namespace platform
