#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include <Platform/Core/Values/Bytes.h>
#include <Platform/Core/Values/Uuid.h>
#include <ZenopLib/Commons/Prelude.h>

namespace zenop {

/// Digests and the halves of a UUID. Any thread.
struct ZNLByteComputingHelper {
    /// The digest of the text up to its first NUL, in lower-case hexadecimal. Throws when the text is not UTF-8.
    static std::string sha256(std::string_view text);

    /// HMAC-SHA256: 32 bytes.
    static Bytes calculateHmac(ByteView data, ByteView key);

    /// The first eight bytes, read big-endian.
    static std::uint64_t getMostSignificantBitsFrom(const Uuid& uuid);

    /// The last eight bytes, read big-endian.
    static std::uint64_t getLeastSignificantBitsFrom(const Uuid& uuid);
};

}  // namespace zenop
