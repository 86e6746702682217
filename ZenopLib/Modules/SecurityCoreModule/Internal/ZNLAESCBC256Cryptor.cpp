#include <ZenopLib/Modules/SecurityCoreModule/Internal/ZNLAESCBC256Cryptor.h>

#include <array>
#include <utility>

#include <Platform/Core/Text/Unicode.h>
#include <ZenopLib/Commons/Errors/ZNLException.h>
#include <ZenopLib/Commons/Logging/Log.h>
#include <ZenopLib/Modules/SecurityCoreModule/Internal/OpenSsl.h>

namespace zenop {

std::optional<std::string> ZNLAESCBC256Cryptor::encrypt(const std::optional<Secret>& plainText, const Secret& key,
                                                        std::optional<ByteView> initializationVector,
                                                        ZNLCryptoError* errors) const {
    if (!plainText) return recordFailure(errors, ZNLCryptoErrorEncrypt);
    if (utf16Length(plainText->revealText()) > maximumBlockSize) {
        return recordFailure(errors, ZNLCryptoErrorAESPlainTextSize);
    }
    const auto encrypted = performOperation(Operation::encrypt, plainText->reveal(), key, initializationVector, errors);
    if (!encrypted) return std::nullopt;
    return encodeBase64(encrypted->reveal());
}

std::optional<Secret> ZNLAESCBC256Cryptor::decrypt(std::optional<std::string_view> cipherText, const Secret& key,
                                                   std::optional<ByteView> initializationVector,
                                                   ZNLCryptoError* errors) const {
    const auto encrypted = cipherText.and_then(openssl::decodeSecretBase64);
    if (!encrypted) return recordFailure(errors, ZNLCryptoErrorDecrypt);
    auto plainText = performOperation(Operation::decrypt, encrypted->reveal(), key, initializationVector, errors);

    // One wrong key in some 256 ends in valid padding by chance; what it gives is no text.
    if (!plainText || !isValidUtf8(plainText->revealText())) return std::nullopt;
    return plainText;
}

std::optional<Secret> ZNLAESCBC256Cryptor::performOperation(Operation operation, ByteView data, const Secret& key,
                                                            std::optional<ByteView> initializationVector,
                                                            ZNLCryptoError* errors) const {
    if (utf16Length(key.revealText()) < keySize) {
        throw ZNLException(NSInternalInconsistencyException,
                           fmt::format("Encryption key too short. Minimum key length: {}.", keySize));
    }
    if (!initializationVector) {
        ZNL_LOG(warning, secCore, "No initializationVector available, using empty array");
        static constexpr std::array<std::uint8_t, initializationVectorSize> zeros{};
        initializationVector = zeros;
    }

    const openssl::ErrorScope scope;
    const Handle<EVP_CIPHER_CTX, EVP_CIPHER_CTX_free> cipher(EVP_CIPHER_CTX_new());
    if (!cipher || initializationVector->size() < initializationVectorSize ||
        !EVP_CipherInit(cipher.get(), EVP_aes_256_cbc(), key.reveal().data(), initializationVector->data(),
                        operation == Operation::encrypt)) {
        return recordFailure(errors, ZNLCryptoErrorAESCreation);
    }

    Secret result = Secret::ofSize(data.size() + EVP_MAX_BLOCK_LENGTH);
    std::uint8_t* output = result.revealForWriting().data();
    int updated = 0;
    int finished = 0;
    if (!std::in_range<int>(result.size()) ||
        !EVP_CipherUpdate(cipher.get(), output, &updated, data.data(), static_cast<int>(data.size()))) {
        return recordFailure(errors, ZNLCryptoErrorAESUpdate);
    }
    if (!EVP_CipherFinal_ex(cipher.get(), output + updated, &finished)) {
        return recordFailure(errors, ZNLCryptoErrorAESFinal);
    }
    result.truncate(updated + finished);
    return result;
}

}  // namespace zenop
