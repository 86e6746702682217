#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include <Platform/Core/Utilities/Subscription.h>
#include <ZenopLib/Modules/SecurityCoreModule/Internal/Certificates.h>
#include <ZenopLib/Modules/SecurityCoreModule/Internal/ZNLRSACryptor.h>
#include <ZenopLib/Modules/SecurityCoreModule/KeychainStore.h>
#include <ZenopLib/Modules/SecurityCoreModule/ZNLSignatureProviderService.h>

namespace zenop {

/// Keeps the CA key and the signing key in the keychain, each wrapped under a key derived from the PIN, and counts the
/// wrong PINs. `ZNLSignatureProviderService` tells what the operations do. One thread at a time.
///
/// An operation that takes a PIN or writes is one keychain transaction. So a crash leaves it done or not begun, and
/// processes that try PINs side by side get no more tries than one.
class ZNLSigningFunction {
public:
    using Pin = std::optional<Secret>;

    ZNLSigningFunction(std::shared_ptr<KeychainStore> store,
                       std::shared_ptr<const ZNLSecurityCoreConfiguration> configuration);

    bool isCACertificateStored() { return isStored(caKey()); }
    bool isSigningCertificateStored() { return isStored(signingKey()); }
    bool isReady() { return isCACertificateStored() && isSigningCertificateStored(); }

    std::optional<std::string> caCertificate() { return certificateOf(caKey()); }
    std::optional<std::string> signingCertificate() { return certificateOf(signingKey()); }
    std::optional<std::string> caFingerPrint() { return fingerprintOf(caKey()); }
    std::optional<std::string> signingFingerPrint() { return fingerprintOf(signingKey()); }
    std::optional<std::string> fingerprintForCertificate(const ZNL_X509Certificate& certificate);

    Result<std::shared_ptr<ZNLSigner>> deviceSignerWithPin(const Pin& pin) { return signerOf(signingKey(), pin); }
    Result<std::shared_ptr<ZNLSigner>> deviceCASignerWithPin(const Pin& pin) { return signerOf(caKey(), pin); }

    /// Fails under the offline lock.
    Result<> checkRetryCounter();
    void activateOfflineLock();
    Result<> resetFailureCounterWithPin(const Pin& pin);

    Result<> createAndStoreCertificatesWithKey(const Pin& pin, const std::optional<std::string>& creationVersion);
    Result<> updateFromPin(const Pin& oldPin, const Pin& newPin);

    Result<ZNLCertificateDescription> certificateDescriptionWithCACertificateWithKey(
        const Pin& pin, std::optional<Date> expirationDate);
    Result<ZNLCertificateDescription> certificateDescriptionWithSigningCertificateWithKey(
        const Pin& pin, std::optional<Date> expirationDate);
    bool storeCACertificateWithCertificateDescription(const ZNLCertificateDescription& description);
    bool storeSigningCertificateWithCertificateDescription(const ZNLCertificateDescription& description);

    /// The key store in which generation makes its pairs, and from which it removes them once they are wrapped.
    const ZNLRSACryptor& cryptor() const { return cryptor_; }

    /// Deletes the signing key and its certificate. Always true.
    bool unregister();
    void destroyAll();

private:
    /// What differs between the two key pairs.
    struct KeySlot {
        std::string identifier;
        std::string initializationVectorKey;
        std::string certificateKey;

        std::string privateKeyKey() const { return ZNLRSACryptor::privateKeyIdentifierWithTag(identifier); }
        std::string publicKeyKey() const { return ZNLRSACryptor::publicKeyIdentifierWithTag(identifier); }
    };

    /// A pair, already wrapped, and its certificate.
    struct NewKey {
        ZNLRSACryptorKeyPair pair;
        ZNLCertificateDescription description;
    };

    /// The stored salt and wrapped key, one of which changes whenever the PIN may have.
    using Wrapping = std::pair<std::optional<Bytes>, std::optional<Bytes>>;

    struct PendingPair {
        ZNLRSACryptorKeyPair pair;
        /// Tells whether another process has changed the keys since the first phase.
        Wrapping madeFor;
    };

    class KeyDerivationCache {
    public:
        /// The key for `pin` and `salt`, from `derive` the first time.
        std::optional<Secret> find(const Secret& pin, ByteView salt,
                                   const std::function<std::optional<Secret>()>& derive);
        void clear();

    private:
        struct Entry {
            Secret pinDigest;
            Bytes salt;
            Secret key;
        };

        std::mutex mutex_;
        std::vector<Entry> entries_;
        unsigned timesCleared_ = 0;
    };

    // ZNLSigningFunction.cpp
    void verifyFunction();
    /// Clears a keychain whose items cannot be read at all; whether it did.
    bool clearIfDamaged(std::string_view caller);
    KeySlot caKey() const;
    KeySlot signingKey() const;
    bool isStored(const KeySlot& slot);
    std::optional<std::string> certificateOf(const KeySlot& slot);
    std::optional<std::string> fingerprintOf(const KeySlot& slot);
    bool shouldCreateSHA2Fingerprints();
    std::optional<std::string> certificateCreationVersion();
    void storeCertificateCreationVersion(std::string_view version);
    std::uint64_t retryCounter();
    void storeRetryCounter(std::uint64_t count);
    Error wrongPinError();
    Result<Secret> decryptKeyWithIdentifier(const KeySlot& slot, const Pin& pin);
    Result<ZNLRSACryptorKeyPair> loadKeyPairWithIdentifier(const KeySlot& slot, const Pin& pin);
    Result<std::shared_ptr<ZNLSigner>> signerOf(const KeySlot& slot, const Pin& pin);
    void deleteKey(const KeySlot& slot);

    // ZNLSigningFunctionWrapping.cpp
    std::optional<Bytes> salt();
    std::optional<Bytes> initializationVectorForPropertyName(const std::string& key);
    std::optional<Secret> derivedKey(const Pin& pin);
    void clearKeyDerivationCache() { keyDerivationCache_->clear(); }
    std::optional<std::string> encryptKey(const Secret& key, const KeySlot& slot, const Pin& pin,
                                          ZNLCryptoError& errors);
    std::optional<Secret> decryptedKeyAsData(const KeySlot& slot, const Pin& pin);

    // ZNLSigningFunctionKeyChanges.cpp
    Result<ZNLRSACryptorKeyPair> generateKeyPairWithIdentifier(const std::string& identifier);
    Result<NewKey> makeKey(const KeySlot& slot, const Pin& pin, const std::optional<Secret>& caPrivateKey,
                           std::optional<Date> expirationDate);
    Result<> createAndStoreCACertificateWithKey(const Pin& pin);
    Result<> createAndStoreSigningCertificateWithKey(const Pin& pin);
    Result<ZNLCertificateDescription> keepPending(const KeySlot& slot, Result<NewKey> key);
    bool storeCertificateWithCertificateDescription(const ZNLCertificateDescription& description, const KeySlot& slot);
    void saveKeyPair(const ZNLRSACryptorKeyPair& pair, std::string_view certificate, const KeySlot& slot);
    Wrapping wrappingOf(const KeySlot& slot);

    std::shared_ptr<KeychainStore> store_;
    std::shared_ptr<const ZNLSecurityCoreConfiguration> configuration_;
    ZNLRSACryptor cryptor_;
    /// Shared with the observer, which runs on the main thread.
    std::shared_ptr<KeyDerivationCache> keyDerivationCache_ = std::make_shared<KeyDerivationCache>();
    /// By key identifier.
    std::map<std::string, PendingPair> keyPairsCache_;
    Subscription backgroundObserver_;
};

}  // namespace zenop
