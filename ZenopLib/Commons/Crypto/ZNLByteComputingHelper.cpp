/*
 * Computes SHA-256 and HMAC-SHA256 through OpenSSL and reads the two halves of a UUID as numbers.
 * The functions keep no state; a failure of OpenSSL is raised as an internal inconsistency instead
 * of returning an empty digest.
 */
#include <ZenopLib/Commons/Crypto/ZNLByteComputingHelper.h>

#include <array>
#include <numeric>

#include <fmt/core.h>
#include <openssl/evp.h>
#include <openssl/sha.h>

#include <Platform/Core/Text/Unicode.h>
#include <ZenopLib/Commons/Errors/ZNLException.h>

namespace zenop {
namespace {

// Shifts the number left by eight bits for each byte, so the first byte ends up highest: 01 02
// gives 0x01, then 0x0102.
std::uint64_t readBigEndian(std::span<const std::uint8_t, sizeof(std::uint64_t)> bytes) {
    return std::accumulate(bytes.begin(), bytes.end(), std::uint64_t{0},
                           [](std::uint64_t number, std::uint8_t byte) { return number << 8 | byte; });
}

}  // namespace

std::string ZNLByteComputingHelper::sha256(std::string_view text) {
    // The whole text is checked before the cut at the NUL, so bad bytes behind a NUL throw as
    // well.
    if (!isValidUtf8(text)) {
        throw ZNLException(
            NSInternalInconsistencyException,
            fmt::format("The {} string cannot be losslessly converted to NSUTF8 string encoding", repairUtf8(text)));
    }
    // Without a NUL, find gives npos and substr keeps everything; "ab\0cd" is hashed as "ab".
    const ByteView bytes = asBytes(text.substr(0, text.find('\0')));
    std::array<std::uint8_t, SHA256_DIGEST_LENGTH> digest{};
    if (!SHA256(bytes.data(), bytes.size(), digest.data())) raiseInternalInconsistency("SHA-256 is not available.");
    return encodeHex(digest);
}

Bytes ZNLByteComputingHelper::calculateHmac(ByteView data, ByteView key) {
    // OpenSSL takes a null key for none at all, not for an empty one.
    const void* keyBytes = key.empty() ? static_cast<const void*>("") : key.data();
    // Sized beforehand, because OpenSSL writes into this buffer and is told its size as the limit.
    Bytes code(SHA256_DIGEST_LENGTH);
    if (!EVP_Q_mac(nullptr, "HMAC", nullptr, "SHA256", nullptr, keyBytes, key.size(), data.data(), data.size(),
                   code.data(), code.size(), nullptr)) {
        raiseInternalInconsistency("HMAC-SHA256 is not available.");
    }
    return code;
}

std::uint64_t ZNLByteComputingHelper::getMostSignificantBitsFrom(const Uuid& uuid) {
    return readBigEndian(std::span(uuid.bytes).first<sizeof(std::uint64_t)>());
}

std::uint64_t ZNLByteComputingHelper::getLeastSignificantBitsFrom(const Uuid& uuid) {
    return readBigEndian(std::span(uuid.bytes).last<sizeof(std::uint64_t)>());
}

}  // namespace zenop
