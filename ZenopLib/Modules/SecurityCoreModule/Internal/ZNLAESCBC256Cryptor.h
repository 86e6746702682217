#pragma once

#include <cstddef>

#include <ZenopLib/Modules/SecurityCoreModule/Internal/ZNLCryptor.h>

namespace zenop {

/// AES-256-CBC with PKCS#7 padding, between UTF-8 text and Base64. The key is the first 32 bytes of a key text; a
/// shorter text throws. Any thread.
class ZNLAESCBC256Cryptor final : public ZNLCryptor {
public:
    enum class Operation { encrypt = 0, decrypt = 1 };

    static constexpr std::size_t keySize = 32;
    static constexpr std::size_t initializationVectorSize = 16;
    /// The longest plain text, in UTF-16 code units.
    static constexpr std::size_t maximumBlockSize = 65535;

    std::optional<std::string> encrypt(const std::optional<Secret>& plainText, const Secret& key,
                                       std::optional<ByteView> initializationVector,
                                       ZNLCryptoError* errors) const override;

    /// A result that is not UTF-8 gives nothing, but no entry.
    std::optional<Secret> decrypt(std::optional<std::string_view> cipherText, const Secret& key,
                                  std::optional<ByteView> initializationVector, ZNLCryptoError* errors) const override;

    std::optional<Secret> performOperation(Operation operation, ByteView data, const Secret& key,
                                           std::optional<ByteView> initializationVector, ZNLCryptoError* errors) const;
};

}  // namespace zenop
