#include <ZenopLib/Modules/SecurityCoreModule/Internal/ZNLRSACryptor.h>

#include <array>
#include <bit>

#include <fmt/core.h>
#include <openssl/rsa.h>

#include <Platform/Core/Environment/Application.h>

namespace zenop {
namespace {

constexpr unsigned keyBits = 2048;

constexpr std::uint8_t sequenceTag = 0x30;
constexpr std::uint8_t bitStringTag = 0x03;
constexpr std::uint8_t noUnusedBits = 0x00;
/// A length from here on is the count of the bytes that hold the real one.
constexpr std::uint8_t longLength = 0x80;
constexpr std::array<std::uint8_t, 15> rsaAlgorithmIdentifier{0x30, 0x0D, 0x06, 0x09, 0x2A, 0x86, 0x48, 0x86,
                                                              0xF7, 0x0D, 0x01, 0x01, 0x01, 0x05, 0x00};

Bytes derElement(std::uint8_t tag, ByteView head, ByteView rest) {
    Bytes element{tag};
    ZNLRSACryptor::encode(element, head.size() + rest.size());
    element.insert(element.end(), head.begin(), head.end());
    element.insert(element.end(), rest.begin(), rest.end());
    return element;
}

Bytes subjectPublicKeyInfo(ByteView key) {
    return derElement(sequenceTag, rsaAlgorithmIdentifier, derElement(bitStringTag, std::array{noUnusedBits}, key));
}

std::optional<ByteView> keyInSubjectPublicKeyInfo(ByteView der) {
    const auto skip = [&](std::uint8_t first, std::size_t size) {
        if (der.size() <= size || der.front() != first) return false;
        der = der.subspan(size);
        return true;
    };
    const auto enter = [&](std::uint8_t tag) {
        return skip(tag, 1) && skip(der.front(), der.front() > longLength ? 1 + der.front() - longLength : 1);
    };
    if (enter(sequenceTag) && skip(sequenceTag, rsaAlgorithmIdentifier.size()) && enter(bitStringTag) &&
        skip(noUnusedBits, 1)) {
        return der;
    }
    return std::nullopt;
}

Secret base64Lines(ByteView der) {
    const Secret text = openssl::encodeSecretBase64(der);
    std::vector<std::string_view> pieces;
    for (std::size_t start = 0; start < text.size(); start += ZNLRSACryptor::PEMWrapWidth) {
        if (start > 0) pieces.emplace_back("\r\n");
        pieces.push_back(text.revealText().substr(start, ZNLRSACryptor::PEMWrapWidth));
    }
    return openssl::joinSecret(pieces);
}

Secret armoured(ByteView der, std::string_view header, std::string_view footer) {
    const Secret lines = base64Lines(der);
    const std::string_view pieces[] = {header, "\n", lines.revealText(), "\n", footer};
    return openssl::joinSecret(pieces);
}

std::optional<Secret> unarmoured(std::string_view text, std::string_view header, std::string_view footer) {
    return openssl::decodeSecretBase64(ZNLRSACryptor::strippedKey(text, header, footer).revealText());
}

/// Empty when `write`, one of the `i2d_` functions, fails.
Secret derOf(const EVP_PKEY& key, auto write) {
    const int size = write(&key, nullptr);
    if (size <= 0) return {};
    Secret der = Secret::ofSize(size);
    std::uint8_t* output = der.revealForWriting().data();
    return write(&key, &output) == size ? der : Secret();
}

std::string keyIdentifier(std::string_view kind, std::optional<std::string_view> tag) {
    const std::string identifier = fmt::format("{}.{}", Application::bundle().identifier, kind);
    return tag ? fmt::format("{}.{}", identifier, *tag) : identifier;
}

}  // namespace

std::optional<ZNLRSACryptorKeyPair> ZNLRSACryptor::generateKeyPairWithKeyIdentifier(std::string_view identifier,
                                                                                    ZNLCryptoError* errors) {
    const std::string publicTag = publicKeyIdentifierWithTag(identifier);
    const std::string privateTag = privateKeyIdentifierWithTag(identifier);
    removeKey(publicTag);
    removeKey(privateTag);

    const openssl::ErrorScope scope;
    const openssl::Key key(EVP_RSA_gen(keyBits));
    if (!key) return recordFailure(errors, ZNLCryptoErrorRSAGenerateKey);
    addKey(publicTag, {KeyClass::publicKey, derOf(*key, i2d_PublicKey)}, errors);
    addKey(privateTag, {KeyClass::privateKey, derOf(*key, i2d_PrivateKey)}, errors);

    auto publicKey = X509FormattedPublicKey(publicTag, errors);
    auto privateKey = PEMFormattedPrivateKey(privateTag, errors);
    if (!publicKey || !privateKey) return std::nullopt;
    return ZNLRSACryptorKeyPair{std::move(*publicKey), std::move(*privateKey)};
}

std::optional<Secret> ZNLRSACryptor::PEMFormattedPrivateKey(std::string_view tag, ZNLCryptoError* errors) const {
    const auto key = keyDataWithTag(tag, errors);
    if (!key || ZNLCryptoError::containsErrorType(errors, ZNLCryptoErrorRSACopyKey, ZNLCryptorError::errorClass)) {
        return std::nullopt;
    }
    return armoured(key->reveal(), PEMPrivateHeader, PEMPrivateFooter);
}

std::optional<std::string> ZNLRSACryptor::X509FormattedPublicKey(std::string_view tag, ZNLCryptoError* errors) const {
    return X509FormattedPublicKey(tag, true, errors);
}

std::optional<std::string> ZNLRSACryptor::X509FormattedPublicKey(std::string_view tag, bool withHeadersAndFooters,
                                                                 ZNLCryptoError* errors) const {
    const auto key = keyDataWithTag(tag, errors);
    if (!key) return std::nullopt;
    const Bytes der = subjectPublicKeyInfo(key->reveal());
    const Secret text = withHeadersAndFooters ? armoured(der, X509PublicHeader, X509PublicFooter) : base64Lines(der);
    return std::string(text.revealText());
}

void ZNLRSACryptor::setPrivateKey(const Secret& key, std::string_view tag, ZNLCryptoError* errors) {
    removeKey(tag);
    auto der = unarmoured(key.revealText(), PEMPrivateHeader, PEMPrivateFooter);
    if (der && isPrivateKey(key.revealText())) {
        addKey(tag, {KeyClass::privateKey, std::move(*der)}, errors);
    } else {
        recordFailure(errors, ZNLCryptoErrorRSAKeyFormat);
    }
}

void ZNLRSACryptor::setPublicKey(std::string_view key, std::string_view tag, ZNLCryptoError* errors) {
    removeKey(tag);
    const auto der = strippedPublicKey(key, errors);
    if (der && !ZNLCryptoError::errorContainsErrors(errors)) addKey(tag, {KeyClass::publicKey, Secret(*der)}, errors);
}

std::optional<Secret> ZNLRSACryptor::keyDataWithTag(std::string_view tag, ZNLCryptoError* errors) const {
    return findKey(tag, errors).transform([](const KeyItem& item) { return item.data; });
}

openssl::Key ZNLRSACryptor::keyRefWithTag(std::string_view tag, ZNLCryptoError* errors) const {
    const auto item = findKey(tag, errors);
    return item ? item->parse() : nullptr;
}

void ZNLRSACryptor::removeKey(std::string_view tag) {
    keys_.with([&](auto& keys) { keys.erase(std::string(tag)); });
}

std::optional<Bytes> ZNLRSACryptor::strippedPublicKey(std::string_view key, ZNLCryptoError* errors) {
    std::optional<Secret> der;
    std::optional<ByteView> bytes;
    if (isX509PublicKey(key)) {
        der = unarmoured(key, X509PublicHeader, X509PublicFooter);
        if (der) bytes = keyInSubjectPublicKeyInfo(der->reveal());
    } else if (isPKCS1PublicKey(key)) {
        der = unarmoured(key, PKCS1PublicHeader, PKCS1PublicFooter);
        if (der) bytes = der->reveal();
    }
    if (!bytes) return recordFailure(errors, ZNLCryptoErrorRSAKeyFormat);
    return Bytes(bytes->begin(), bytes->end());
}

Secret ZNLRSACryptor::strippedKey(std::string_view key, std::string_view header, std::string_view footer) {
    Secret body = Secret::ofSize(key.size());
    std::size_t size = 0;
    while (!key.empty()) {
        if (!header.empty() && key.starts_with(header)) {
            key.remove_prefix(header.size());
        } else if (!footer.empty() && key.starts_with(footer)) {
            key.remove_prefix(footer.size());
        } else {
            if (key.front() != '\n' && key.front() != ' ') body.revealForWriting()[size++] = key.front();
            key.remove_prefix(1);
        }
    }
    body.truncate(size);
    return body;
}

bool ZNLRSACryptor::isPrivateKey(std::string_view key) {
    return key.contains(PEMPrivateHeader) && key.contains(PEMPrivateFooter);
}

bool ZNLRSACryptor::isX509PublicKey(std::string_view key) {
    return key.contains(X509PublicHeader) && key.contains(X509PublicFooter);
}

bool ZNLRSACryptor::isPKCS1PublicKey(std::string_view key) {
    return key.contains(PKCS1PublicHeader) && key.contains(PKCS1PublicFooter);
}

std::string ZNLRSACryptor::publicKeyIdentifierWithTag(std::optional<std::string_view> tag) {
    return keyIdentifier("publicKey", tag);
}

std::string ZNLRSACryptor::privateKeyIdentifierWithTag(std::optional<std::string_view> tag) {
    return keyIdentifier("privateKey", tag);
}

std::size_t ZNLRSACryptor::encode(Bytes& buffer, std::size_t length) {
    if (length < longLength) {
        buffer.push_back(static_cast<std::uint8_t>(length));
        return 1;
    }
    const std::size_t count = (std::bit_width(length) + 7) / 8;
    buffer.push_back(static_cast<std::uint8_t>(longLength + count));
    for (std::size_t left = count; left > 0; --left) {
        buffer.push_back(static_cast<std::uint8_t>(length >> 8 * (left - 1)));
    }
    return 1 + count;
}

openssl::Key ZNLRSACryptor::KeyItem::parse() const {
    const openssl::ErrorScope scope;
    const auto read = keyClass == KeyClass::privateKey ? d2i_PrivateKey : d2i_PublicKey;
    const std::uint8_t* input = data.reveal().data();
    return openssl::Key(input ? read(EVP_PKEY_RSA, nullptr, &input, std::ssize(data.reveal())) : nullptr);
}

std::optional<ZNLRSACryptor::KeyItem> ZNLRSACryptor::findKey(std::string_view tag, ZNLCryptoError* errors) const {
    return keys_.with([&](const auto& keys) -> std::optional<KeyItem> {
        const auto item = keys.find(std::string(tag));
        if (item == keys.end()) return recordFailure(errors, ZNLCryptoErrorRSACopyKey);
        return item->second;
    });
}

void ZNLRSACryptor::addKey(std::string_view tag, KeyItem item, ZNLCryptoError* errors) {
    if (item.parse()) {
        keys_.with([&](auto& keys) { keys.emplace(tag, std::move(item)); });
    } else {
        recordFailure(errors, ZNLCryptoErrorRSAAddKey);
    }
}

}  // namespace zenop
