#include <ZenopLib/Modules/SecurityCoreModule/Internal/ZNLSigningFunction.h>

#include <algorithm>
#include <compare>

#include <Platform/Core/Environment/Application.h>
#include <Platform/Core/Notifications/NotificationCenter.h>
#include <ZenopLib/Commons/Logging/Log.h>
#include <ZenopLib/Modules/SecurityCoreModule/Internal/ZNLDefaultSigner.h>

namespace zenop {
namespace {

constexpr std::string_view digits = "0123456789";

/// Takes the leading run of digits off `text` and gives it without its leading zeros.
std::string_view takeNumber(std::string_view& text) {
    const std::string_view number = text.substr(0, text.find_first_not_of(digits));
    text.remove_prefix(number.size());
    return number.substr(std::min(number.find_first_not_of('0'), number.size()));
}

/// Runs of digits compare by their value, however long they are.
std::strong_ordering compareNumerically(std::string_view left, std::string_view right) {
    while (!left.empty() && !right.empty()) {
        auto order = left.substr(0, 1) <=> right.substr(0, 1);
        if (digits.contains(left.front()) && digits.contains(right.front())) {
            const std::string_view leftNumber = takeNumber(left);
            const std::string_view rightNumber = takeNumber(right);
            order = std::pair(leftNumber.size(), leftNumber) <=> std::pair(rightNumber.size(), rightNumber);
        } else {
            left.remove_prefix(1);
            right.remove_prefix(1);
        }
        if (order != 0) return order;
    }
    return left.size() <=> right.size();
}

std::optional<Bytes> modulusOf(std::string_view publicKey) {
    // Before it stand the tags and lengths of a sequence and an integer, and the integer's sign byte.
    constexpr std::size_t offset = 9;
    constexpr std::size_t size = 256;
    const auto der = ZNLRSACryptor::strippedPublicKey(publicKey, nullptr);
    if (!der || der->size() < offset + size) return std::nullopt;
    return Bytes(der->begin() + offset, der->begin() + offset + size);
}

}  // namespace

ZNLSigningFunction::ZNLSigningFunction(std::shared_ptr<KeychainStore> store,
                                       std::shared_ptr<const ZNLSecurityCoreConfiguration> configuration)
    : store_(std::move(store)),
      configuration_(std::move(configuration)),
      backgroundObserver_(NotificationCenter::defaultCenter().addObserver(
          Application::didEnterBackgroundNotification,
          [cache = keyDerivationCache_](const Notification&) { cache->clear(); })) {
    verifyFunction();
}

bool ZNLSigningFunction::clearIfDamaged(std::string_view caller) {
    if (!store_->clearIfDamaged()) return false;
    ZNL_LOG(warning, secCore, " {} - The keychain was damaged; its items are removed.", caller);
    return true;
}

void ZNLSigningFunction::verifyFunction() {
    clearIfDamaged(__func__);
    const auto hasCounter = [&] { return store_->dataForKey(configuration_->retryCounterKey()).has_value(); };
    if (hasCounter()) return;

    // Another process may have counted a wrong PIN since.
    store_->transaction([&] { storeRetryCounter(retryCounter()); });
    if (!hasCounter()) ZNL_LOG(warning, secCore, " {} - Signing function could not verify itself.", __func__);
}

ZNLSigningFunction::KeySlot ZNLSigningFunction::caKey() const {
    return {configuration_->cAKeyIdentifier(), configuration_->caPrivateKeyInitializationVectorKey(),
            configuration_->cACertKey()};
}

ZNLSigningFunction::KeySlot ZNLSigningFunction::signingKey() const {
    return {configuration_->signingKeyIdentifier(), configuration_->signingPrivateKeyInitializationVectorKey(),
            configuration_->signingCertKey()};
}

bool ZNLSigningFunction::isStored(const KeySlot& slot) {
    return store_->dataForKey(slot.certificateKey) && store_->dataForKey(slot.privateKeyKey());
}

std::optional<std::string> ZNLSigningFunction::certificateOf(const KeySlot& slot) {
    return store_->stringForKey(slot.certificateKey);
}

std::optional<std::string> ZNLSigningFunction::fingerprintOf(const KeySlot& slot) {
    const auto certificate = certificateOf(slot);
    if (!certificate) return std::nullopt;
    return fingerprintForCertificate(ZNL_X509Certificate(*certificate));
}

std::optional<std::string> ZNLSigningFunction::fingerprintForCertificate(const ZNL_X509Certificate& certificate) {
    return certificate.getFingerprintInHexWithDigest(shouldCreateSHA2Fingerprints() ? EVP_sha256() : EVP_sha1());
}

bool ZNLSigningFunction::shouldCreateSHA2Fingerprints() {
    const auto version = certificateCreationVersion();
    return version &&
           compareNumerically(*version, configuration_->minCertificationCreationVersionForSHA2Fingerprints()) > 0;
}

std::optional<std::string> ZNLSigningFunction::certificateCreationVersion() {
    return store_->stringForKey(configuration_->certificationCreationVersionKey());
}

void ZNLSigningFunction::storeCertificateCreationVersion(std::string_view version) {
    store_->setString(version, configuration_->certificationCreationVersionKey());
}

std::uint64_t ZNLSigningFunction::retryCounter() {
    return static_cast<std::uint64_t>(store_->integerForKey(configuration_->retryCounterKey()));
}

void ZNLSigningFunction::storeRetryCounter(std::uint64_t count) {
    store_->setInteger(static_cast<std::int64_t>(count), configuration_->retryCounterKey());
}

Result<> ZNLSigningFunction::checkRetryCounter() {
    if (retryCounter() < configuration_->maxTries()) return {};
    return Failure(ZNLSecurityCoreError::make(ZNLSecurityCoreErrorCode::offlineLock));
}

void ZNLSigningFunction::activateOfflineLock() {
    storeRetryCounter(configuration_->maxTries());
}

Result<> ZNLSigningFunction::resetFailureCounterWithPin(const Pin& pin) {
    return store_->transaction([&]() -> Result<> {
        const bool isRight = decryptedKeyAsData(signingKey(), pin).has_value();
        clearKeyDerivationCache();
        if (!isRight) return Failure(wrongPinError());
        storeRetryCounter(0);
        return {};
    });
}

Error ZNLSigningFunction::wrongPinError() {
    const std::uint64_t maxTries = configuration_->maxTries();
    return ZNLSecurityCoreError::wrongPin(maxTries - std::min(retryCounter(), maxTries));
}

/// The one way to a private key that respects the offline lock and counts a wrong PIN.
Result<Secret> ZNLSigningFunction::decryptKeyWithIdentifier(const KeySlot& slot, const Pin& pin) {
    if (const auto allowed = checkRetryCounter(); !allowed) return Failure(allowed.error());
    if (auto key = decryptedKeyAsData(slot, pin)) return std::move(*key);

    storeRetryCounter(retryCounter() + 1);
    return Failure(checkRetryCounter().failure().value_or(wrongPinError()));
}

Result<ZNLRSACryptorKeyPair> ZNLSigningFunction::loadKeyPairWithIdentifier(const KeySlot& slot, const Pin& pin) {
    auto privateKey = decryptKeyWithIdentifier(slot, pin);
    if (!privateKey) return Failure(privateKey.error());
    return ZNLRSACryptorKeyPair{store_->stringForKey(slot.publicKeyKey()).value_or(""), std::move(*privateKey)};
}

Result<std::shared_ptr<ZNLSigner>> ZNLSigningFunction::signerOf(const KeySlot& slot, const Pin& pin) {
    return store_->transaction([&]() -> Result<std::shared_ptr<ZNLSigner>> {
        if (!isStored(slot)) return nullptr;
        auto pair = loadKeyPairWithIdentifier(slot, pin);
        if (!pair) return Failure(pair.error());

        auto modulus = modulusOf(pair->publicKey);
        auto certificate = certificateOf(slot);
        auto fingerprint = fingerprintOf(slot);
        if (!modulus || !certificate || !fingerprint) return nullptr;
        return std::make_shared<ZNLDefaultSigner>(std::move(pair->privateKey), std::move(*modulus),
                                                  std::move(*certificate), std::move(*fingerprint), *configuration_);
    });
}

bool ZNLSigningFunction::unregister() {
    store_->transaction([&] { deleteKey(signingKey()); });
    return true;
}

void ZNLSigningFunction::destroyAll() {
    clearKeyDerivationCache();
    keyPairsCache_.clear();
    if (clearIfDamaged(__func__)) return;
    store_->transaction([&] {
        for (const KeySlot& slot : {caKey(), signingKey()}) {
            deleteKey(slot);
            store_->deleteValueWithKey(slot.initializationVectorKey);
        }
        store_->deleteValueWithKey(configuration_->saltStorageKey());
        store_->deleteValueWithKey(configuration_->retryCounterKey());
        store_->deleteValueWithKey(configuration_->certificationCreationVersionKey());
    });
}

void ZNLSigningFunction::deleteKey(const KeySlot& slot) {
    store_->deleteValueWithKey(slot.certificateKey);
    store_->deleteValueWithKey(slot.privateKeyKey());
    store_->deleteValueWithKey(slot.publicKeyKey());
}

}  // namespace zenop
