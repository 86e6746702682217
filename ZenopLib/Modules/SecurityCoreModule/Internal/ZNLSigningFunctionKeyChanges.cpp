// Everything that writes a private key: creating the keys, changing their PIN and replacing one of them.

#include <Platform/Core/Queues/Clock.h>
#include <ZenopLib/Commons/Time/ServerTimeSyncManager.h>
#include <ZenopLib/Modules/SecurityCoreModule/Internal/ZNLSigningFunction.h>

namespace zenop {
namespace {

using Code = ZNLSecurityCoreErrorCode;

Failure failure(Code code, const ZNLCryptoError& causes = {}) {
    return Failure(ZNLSecurityCoreError::make(code, causes.first()));
}

}  // namespace

Result<> ZNLSigningFunction::createAndStoreCertificatesWithKey(const Pin& pin,
                                                               const std::optional<std::string>& creationVersion) {
    if (!pin || !creationVersion) return failure(Code::keyGenerationImpossible);

    return store_->transaction([&]() -> Result<> {
        if (!salt() || !initializationVectorForPropertyName(caKey().initializationVectorKey) ||
            !initializationVectorForPropertyName(signingKey().initializationVectorKey)) {
            store_->rollBack();
            return failure(Code::keyGenerationImpossible);
        }
        storeCertificateCreationVersion(*creationVersion);
        if (auto created = createAndStoreCACertificateWithKey(pin); !created) return created;
        keyPairsCache_.clear();
        return createAndStoreSigningCertificateWithKey(pin);
    });
}

Result<> ZNLSigningFunction::createAndStoreCACertificateWithKey(const Pin& pin) {
    const auto key = makeKey(caKey(), pin, std::nullopt, std::nullopt);
    if (!key) return Failure(key.error());
    saveKeyPair(key->pair, key->description.certificate, caKey());
    return {};
}

Result<> ZNLSigningFunction::createAndStoreSigningCertificateWithKey(const Pin& pin) {
    storeRetryCounter(0);
    const auto caPrivateKey = decryptKeyWithIdentifier(caKey(), pin);
    if (!caPrivateKey) return failure(Code::keyGenerationImpossible);

    const auto key = makeKey(signingKey(), pin, *caPrivateKey, std::nullopt);
    if (!key) return Failure(key.error());
    saveKeyPair(key->pair, key->description.certificate, signingKey());
    return {};
}

Result<> ZNLSigningFunction::updateFromPin(const Pin& oldPin, const Pin& newPin) {
    if (!oldPin || !newPin) return failure(Code::changeImpossible);
    if (*oldPin == *newPin) return {};

    auto changed = store_->transaction([&]() -> Result<> {
        std::vector<std::pair<KeySlot, Secret>> keys;
        for (const KeySlot& slot : {signingKey(), caKey()}) {
            auto key = decryptKeyWithIdentifier(slot, oldPin);
            if (!key) return Failure(key.error());
            keys.emplace_back(slot, std::move(*key));
        }

        // Wrapping makes a new salt and new vectors when it finds none.
        store_->deleteValueWithKey(configuration_->saltStorageKey());
        for (const auto& [slot, key] : keys) {
            store_->deleteValueWithKey(slot.initializationVectorKey);
            ZNLCryptoError errors;
            const auto wrapped = encryptKey(key, slot, newPin, errors);
            if (!wrapped) {
                store_->rollBack();
                return failure(Code::changeImpossible, errors);
            }
            store_->setString(*wrapped, slot.privateKeyKey());
        }
        return {};
    });
    if (changed) keyPairsCache_.clear();
    return changed;
}

Result<ZNLCertificateDescription> ZNLSigningFunction::certificateDescriptionWithCACertificateWithKey(
    const Pin& pin, std::optional<Date> expirationDate) {
    return store_->transaction(
        [&] { return keepPending(caKey(), makeKey(caKey(), pin, std::nullopt, expirationDate)); });
}

Result<ZNLCertificateDescription> ZNLSigningFunction::certificateDescriptionWithSigningCertificateWithKey(
    const Pin& pin, std::optional<Date> expirationDate) {
    return store_->transaction([&]() -> Result<ZNLCertificateDescription> {
        const auto caPrivateKey = decryptKeyWithIdentifier(caKey(), pin);
        if (!caPrivateKey) return Failure(caPrivateKey.error());
        return keepPending(signingKey(), makeKey(signingKey(), pin, *caPrivateKey, expirationDate));
    });
}

/// Ends a first phase. One that failed leaves no new salt or vector behind, and the earlier pending pair in its place.
Result<ZNLCertificateDescription> ZNLSigningFunction::keepPending(const KeySlot& slot, Result<NewKey> key) {
    if (!key) {
        store_->rollBack();
        return Failure(key.error());
    }
    keyPairsCache_.insert_or_assign(slot.identifier, PendingPair{std::move(key->pair), wrappingOf(slot)});
    return std::move(key->description);
}

bool ZNLSigningFunction::storeCACertificateWithCertificateDescription(const ZNLCertificateDescription& description) {
    return storeCertificateWithCertificateDescription(description, caKey());
}

bool ZNLSigningFunction::storeSigningCertificateWithCertificateDescription(
    const ZNLCertificateDescription& description) {
    return storeCertificateWithCertificateDescription(description, signingKey());
}

bool ZNLSigningFunction::storeCertificateWithCertificateDescription(const ZNLCertificateDescription& description,
                                                                    const KeySlot& slot) {
    const auto entry = keyPairsCache_.find(slot.identifier);
    if (description.identifier != slot.identifier || entry == keyPairsCache_.end()) return false;

    const PendingPair& pending = entry->second;
    const ZNL_X509Certificate certificate(description.certificate);
    const auto pem = certificate.toString();
    if (!pem || !certificate.hasPublicKey(pending.pair.publicKey)) return false;

    const bool stored = store_->transaction([&] {
        if (wrappingOf(slot) != pending.madeFor) return false;
        saveKeyPair(pending.pair, *pem, slot);
        storeRetryCounter(0);
        return true;
    });
    keyPairsCache_.erase(entry);
    return stored;
}

/// Without `caPrivateKey` the new key is the CA's, and certifies itself.
Result<ZNLSigningFunction::NewKey> ZNLSigningFunction::makeKey(const KeySlot& slot, const Pin& pin,
                                                               const std::optional<Secret>& caPrivateKey,
                                                               std::optional<Date> expirationDate) {
    const auto pair = generateKeyPairWithIdentifier(slot.identifier);
    if (!pair) return Failure(pair.error());

    ZNLCryptoError errors;
    const auto wrapped = encryptKey(pair->privateKey, slot, pin, errors);
    if (!wrapped) return failure(Code::keyGenerationImpossible, errors);

    // The host's date is on the device's clock, the certificate's dates are on the server's.
    const Seconds lifetime = expirationDate ? *expirationDate - Clock::now() : Seconds::zero();
    if (lifetime < Seconds::zero()) return failure(Code::expirationDate);
    const Date start = ServerTimeSyncManager::shared().serverTime();

    const auto certificate =
        issueCertificate({.subject = caPrivateKey ? freshName(*configuration_) : caName(*configuration_),
                          .publicKey = pair->publicKey,
                          .notValidBefore = start,
                          .notValidAfter = start + (lifetime == Seconds::zero() ? slot.lifetime : lifetime)},
                         caPrivateKey.value_or(pair->privateKey), *configuration_);
    auto pem = certificate ? certificate->toString() : std::nullopt;
    auto fingerprint = certificate ? fingerprintForCertificate(*certificate) : std::nullopt;
    if (!pem || !fingerprint) return failure(Code::keyGenerationImpossible);

    return NewKey{{pair->publicKey, Secret(*wrapped)}, {slot.identifier, std::move(*pem), std::move(*fingerprint)}};
}

Result<ZNLRSACryptorKeyPair> ZNLSigningFunction::generateKeyPairWithIdentifier(const std::string& identifier) {
    ZNLCryptoError errors;
    auto pair = cryptor_.generateKeyPairWithKeyIdentifier(identifier, &errors);

    // No unwrapped key may outlive the operation, not even in memory.
    cryptor_.removeKey(ZNLRSACryptor::privateKeyIdentifierWithTag(identifier));
    cryptor_.removeKey(ZNLRSACryptor::publicKeyIdentifierWithTag(identifier));
    if (!pair) return failure(Code::keyGenerationImpossible, errors);
    return std::move(*pair);
}

void ZNLSigningFunction::saveKeyPair(const ZNLRSACryptorKeyPair& pair, std::string_view certificate,
                                     const KeySlot& slot) {
    store_->setData(pair.privateKey.reveal(), slot.privateKeyKey());
    store_->setString(pair.publicKey, slot.publicKeyKey());
    store_->setString(certificate, slot.certificateKey);
}

ZNLSigningFunction::Wrapping ZNLSigningFunction::wrappingOf(const KeySlot& slot) {
    return {store_->dataForKey(configuration_->saltStorageKey()), store_->dataForKey(slot.privateKeyKey())};
}

}  // namespace zenop
