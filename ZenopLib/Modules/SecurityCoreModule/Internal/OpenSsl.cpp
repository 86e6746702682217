#include <ZenopLib/Modules/SecurityCoreModule/Internal/OpenSsl.h>

#include <algorithm>
#include <array>
#include <utility>

#include <fmt/core.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>

#include <ZenopLib/Models/Security/ZNLSecurityCoreError.h>

namespace zenop::openssl {
namespace {

std::string messageOf(unsigned long code) {
    if (ERR_GET_LIB(code) == ERR_LIB_RSA && ERR_GET_REASON(code) == RSA_R_DATA_GREATER_THAN_MOD_LEN) {
        return "Size of data to encrypt must not exceed size of RSA key.";
    }
    OPENSSL_init_crypto(OPENSSL_INIT_LOAD_CRYPTO_STRINGS, nullptr);
    std::array<char, 130> description{};
    ERR_error_string_n(code, description.data(), description.size());
    return fmt::format("OpenSSL internal error! (Code={},Description={})", code, description.data());
}

bool isBase64(char character) {
    return (character >= 'A' && character <= 'Z') || (character >= 'a' && character <= 'z') ||
           (character >= '0' && character <= '9') || character == '+' || character == '/' || character == '=';
}

}  // namespace

Error ErrorScope::error() const {
    const unsigned long code = ERR_get_error();
    return ZNLSecurityCoreError::make(ZNLSecurityCoreErrorCode::generalError,
                                      Error::described("OpenSSL", static_cast<int>(code), messageOf(code)));
}

Bio reading(std::string_view text) {
    if (!std::in_range<int>(text.size())) return nullptr;
    return Bio(BIO_new_mem_buf(text.data(), static_cast<int>(text.size())));
}

int refusePassPhrase(char*, int, int, void*) {
    return -1;
}

Key readPrivateKey(const Secret& pem) {
    Key key = readPem<Key>(pem.revealText(), PEM_read_bio_PrivateKey);
    return key && EVP_PKEY_is_a(key.get(), "RSA") ? std::move(key) : nullptr;
}

Key readPublicKey(std::string_view pem) {
    return readPem<Key>(pem, PEM_read_bio_PUBKEY);
}

Secret encodeSecretBase64(ByteView bytes) {
    Secret text = Secret::ofSize(EVP_ENCODE_LENGTH(bytes.size()));
    text.truncate(EVP_EncodeBlock(text.revealForWriting().data(), bytes.data(), static_cast<int>(bytes.size())));
    return text;
}

std::optional<Secret> decodeSecretBase64(std::string_view text) {
    Secret digits = Secret::ofSize(std::ranges::count_if(text, isBase64));
    std::ranges::copy_if(text, digits.revealForWriting().begin(), isBase64);
    if (digits.empty()) return Secret();

    const std::string_view padding = digits.revealText().substr(std::min(digits.revealText().find('='), digits.size()));
    if (!std::string_view("==").starts_with(padding) || !std::in_range<int>(digits.size())) return std::nullopt;

    // OpenSSL decodes the padding to zero bytes and counts them.
    Secret bytes = Secret::ofSize(digits.size());
    const int size =
        EVP_DecodeBlock(bytes.revealForWriting().data(), digits.reveal().data(), static_cast<int>(digits.size()));
    if (size < 0) return std::nullopt;
    bytes.truncate(size - padding.size());
    return bytes;
}

Secret joinSecret(std::span<const std::string_view> pieces) {
    std::size_t size = 0;
    for (const std::string_view piece : pieces) {
        size += piece.size();
    }
    Secret joined = Secret::ofSize(size);
    auto next = joined.revealForWriting().begin();
    for (const std::string_view piece : pieces) {
        next = std::ranges::copy(piece, next).out;
    }
    return joined;
}

}  // namespace zenop::openssl
