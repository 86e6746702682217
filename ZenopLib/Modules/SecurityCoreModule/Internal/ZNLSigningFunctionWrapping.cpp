// From a PIN to a wrapped private key and back. Every step is part of the stored format.

#include <climits>

#include <openssl/sha.h>

#include <Platform/Core/Security/Random.h>
#include <ZenopLib/Commons/Logging/Log.h>
#include <ZenopLib/Modules/SecurityCoreModule/Internal/ZNLAESCBC256Cryptor.h>
#include <ZenopLib/Modules/SecurityCoreModule/Internal/ZNLSigningFunction.h>

namespace zenop {
namespace {

std::optional<Bytes> saltOfLength(std::uint64_t bits) {
    if (bits % CHAR_BIT != 0) return std::nullopt;
    auto salt = randomBytes(bits / CHAR_BIT);
    if (!salt) return std::nullopt;
    return std::move(*salt);
}

std::optional<Secret> passwordDerivedKeyFromKey(const Secret& pin, ByteView salt, std::uint64_t rounds,
                                                std::uint64_t keySize) {
    if (std::max({pin.size(), salt.size(), rounds, keySize}) > INT_MAX) return std::nullopt;
    const openssl::ErrorScope scope;
    Secret key = Secret::ofSize(keySize);
    if (!PKCS5_PBKDF2_HMAC(pin.revealText().data(), static_cast<int>(pin.size()), salt.data(),
                           static_cast<int>(salt.size()), static_cast<int>(rounds), EVP_sha256(),
                           static_cast<int>(keySize), key.revealForWriting().data())) {
        return std::nullopt;
    }
    return key;
}

/// The cryptor takes the first 32 characters of this text, not the derived bytes, for its key.
Secret keyTextOf(const Secret& derivedKey) {
    return openssl::encodeSecretBase64(derivedKey.reveal());
}

}  // namespace

std::optional<Secret> ZNLSigningFunction::KeyDerivationCache::find(
    const Secret& pin, ByteView salt, const std::function<std::optional<Secret>()>& derive) {
    // The digest of a few digits hides nothing, so it is as secret as the PIN.
    Secret pinDigest = Secret::ofSize(SHA256_DIGEST_LENGTH);
    if (!SHA256(pin.reveal().data(), pin.size(), pinDigest.revealForWriting().data())) return std::nullopt;

    std::unique_lock lock(mutex_);
    for (const Entry& entry : entries_) {
        if (entry.pinDigest == pinDigest && std::ranges::equal(entry.salt, salt)) return entry.key;
    }

    // The app must be able to leave the foreground meanwhile, and then the key is not kept.
    const unsigned timesCleared = timesCleared_;
    lock.unlock();
    auto key = derive();
    lock.lock();
    if (key && timesCleared == timesCleared_) {
        entries_.push_back({std::move(pinDigest), Bytes(salt.begin(), salt.end()), *key});
    }
    return key;
}

void ZNLSigningFunction::KeyDerivationCache::clear() {
    const std::lock_guard lock(mutex_);
    entries_.clear();
    ++timesCleared_;
}

std::optional<Bytes> ZNLSigningFunction::salt() {
    const std::string key = configuration_->saltStorageKey();
    if (auto stored = store_->dataForKey(key)) return stored;

    auto made = saltOfLength(configuration_->saltSize());
    if (made) store_->setData(*made, key);
    return made;
}

std::optional<Bytes> ZNLSigningFunction::initializationVectorForPropertyName(const std::string& key) {
    if (auto stored = store_->dataForKey(key)) return stored;

    auto made = randomBytes(ZNLAESCBC256Cryptor::initializationVectorSize);
    if (!made) {
        ZNL_LOG(warning, secCore, "Failed to generate random initialization vector for property: {}", key);
        return std::nullopt;
    }
    store_->setData(*made, key);
    return std::move(*made);
}

std::optional<Secret> ZNLSigningFunction::derivedKey(const Pin& pin) {
    const auto saltBytes = salt();
    if (!saltBytes) return std::nullopt;

    const auto derive = [&] {
        return passwordDerivedKeyFromKey(pin.value_or(Secret()), *saltBytes, configuration_->rounds(),
                                         configuration_->keySize());
    };
    return pin ? keyDerivationCache_->find(*pin, *saltBytes, derive) : derive();
}

std::optional<std::string> ZNLSigningFunction::encryptKey(const Secret& key, const KeySlot& slot, const Pin& pin,
                                                          ZNLCryptoError& errors) {
    const auto vector = initializationVectorForPropertyName(slot.initializationVectorKey);
    const auto masterKey = vector ? derivedKey(pin) : std::nullopt;
    if (!masterKey) return std::nullopt;
    return ZNLAESCBC256Cryptor().encrypt(key, keyTextOf(*masterKey), *vector, &errors);
}

std::optional<Secret> ZNLSigningFunction::decryptedKeyAsData(const KeySlot& slot, const Pin& pin) {
    const auto masterKey = derivedKey(pin);
    if (!masterKey) return std::nullopt;
    return ZNLAESCBC256Cryptor().decrypt(store_->stringForKey(slot.privateKeyKey()), keyTextOf(*masterKey),
                                         initializationVectorForPropertyName(slot.initializationVectorKey), nullptr);
}

}  // namespace zenop
