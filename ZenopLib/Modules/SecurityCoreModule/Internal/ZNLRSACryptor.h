#pragma once

#include <cstddef>
#include <map>

#include <Platform/Core/Utilities/Locked.h>
#include <ZenopLib/Modules/SecurityCoreModule/Internal/OpenSsl.h>
#include <ZenopLib/Modules/SecurityCoreModule/Internal/ZNLCryptor.h>

namespace zenop {

struct ZNLRSACryptorKeyPair {
    /// A SubjectPublicKeyInfo in PEM form.
    std::string publicKey;
    /// PKCS#1 in PEM form, or that text wrapped under the PIN.
    Secret privateKey;
};

/// Generates RSA key pairs and moves keys between PKCS#1 bytes and PEM texts. It keeps them by tag, and only in its
/// own memory. Any thread.
class ZNLRSACryptor final : public ZNLCryptor {
public:
    static constexpr std::size_t PEMWrapWidth = 64;
    static constexpr std::string_view X509PublicHeader = "-----BEGIN PUBLIC KEY-----";
    static constexpr std::string_view X509PublicFooter = "-----END PUBLIC KEY-----";
    static constexpr std::string_view PKCS1PublicHeader = "-----BEGIN RSA PUBLIC KEY-----";
    static constexpr std::string_view PKCS1PublicFooter = "-----END RSA PUBLIC KEY-----";
    static constexpr std::string_view PEMPrivateHeader = "-----BEGIN RSA PRIVATE KEY-----";
    static constexpr std::string_view PEMPrivateFooter = "-----END RSA PRIVATE KEY-----";

    // Nothing is encrypted with RSA: both give the empty text.
    std::optional<std::string> encrypt(const std::optional<Secret>&, const Secret&, std::optional<ByteView>,
                                       ZNLCryptoError*) const override {
        return std::string();
    }
    std::optional<Secret> decrypt(std::optional<std::string_view>, const Secret&, std::optional<ByteView>,
                                  ZNLCryptoError*) const override {
        return Secret();
    }

    /// A pair of 2048 bits, which it also keeps under the identifier's two tags.
    std::optional<ZNLRSACryptorKeyPair> generateKeyPairWithKeyIdentifier(std::string_view identifier,
                                                                         ZNLCryptoError* errors);

    std::optional<Secret> PEMFormattedPrivateKey(std::string_view tag, ZNLCryptoError* errors) const;
    std::optional<std::string> X509FormattedPublicKey(std::string_view tag, ZNLCryptoError* errors) const;
    std::optional<std::string> X509FormattedPublicKey(std::string_view tag, bool withHeadersAndFooters,
                                                      ZNLCryptoError* errors) const;

    // From PEM texts. A text that is refused still removes the key that had the tag.
    void setPrivateKey(const Secret& key, std::string_view tag, ZNLCryptoError* errors);
    void setPublicKey(std::string_view key, std::string_view tag, ZNLCryptoError* errors);

    /// The key's PKCS#1 bytes.
    std::optional<Secret> keyDataWithTag(std::string_view tag, ZNLCryptoError* errors) const;
    openssl::Key keyRefWithTag(std::string_view tag, ZNLCryptoError* errors) const;
    void removeKey(std::string_view tag);

    /// The PKCS#1 bytes of a public key in either PEM form.
    static std::optional<Bytes> strippedPublicKey(std::string_view key, ZNLCryptoError* errors);

    /// Without the armour, line feeds and spaces.
    static Secret strippedKey(std::string_view key, std::string_view header, std::string_view footer);

    static bool isPrivateKey(std::string_view key);
    static bool isX509PublicKey(std::string_view key);
    static bool isPKCS1PublicKey(std::string_view key);

    // These tags also name the keychain items of a stored pair.
    static std::string publicKeyIdentifierWithTag(std::optional<std::string_view> tag);
    static std::string privateKeyIdentifierWithTag(std::optional<std::string_view> tag);
    static std::string publicKeyIdentifier() { return publicKeyIdentifierWithTag(std::nullopt); }
    static std::string privateKeyIdentifier() { return privateKeyIdentifierWithTag(std::nullopt); }

    /// Appends a DER length and tells how many bytes that took.
    static std::size_t encode(Bytes& buffer, std::size_t length);

private:
    enum class KeyClass { publicKey, privateKey };

    struct KeyItem {
        KeyClass keyClass;
        Secret data;

        openssl::Key parse() const;
    };

    std::optional<KeyItem> findKey(std::string_view tag, ZNLCryptoError* errors) const;
    void addKey(std::string_view tag, KeyItem item, ZNLCryptoError* errors);

    Locked<std::map<std::string, KeyItem>> keys_;
};

}  // namespace zenop
