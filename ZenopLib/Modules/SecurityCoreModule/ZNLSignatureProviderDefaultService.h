/*
 * Declares the keychain-backed implementation of the signature provider interface, whose
 * documentation sets the contract for PINs, locking and errors. It keeps a shared keychain store
 * and a signing function of its own, which the overrides have in common as state. Replacing a key
 * pair takes two calls in order: a certificateDescription call makes the pair, then the matching
 * store call puts it in force.
 */
#pragma once

#include <memory>
#include <string_view>

#include <ZenopLib/Modules/SecurityCoreModule/ZNLSecurityCoreConfiguration.h>
#include <ZenopLib/Modules/SecurityCoreModule/ZNLSignatureProviderService.h>

namespace zenop {

// Forward declarations suffice here because the members hold these types through smart pointers.
class KeychainStore;
class ZNLSigningFunction;

/// The signature provider over the app's keychain. One thread at a time.
class ZNLSignatureProviderDefaultService final : public ZNLSignatureProviderService {
public:
    static constexpr std::string_view keychainServiceName = "ch.quorix.znlsignatureproviderservice.store";

    /// Null stands for the default configuration. Reads the keychain, so the host chooses its vault before.
    explicit ZNLSignatureProviderDefaultService(
        std::shared_ptr<const ZNLSecurityCoreConfiguration> configuration = nullptr);
    // Has to be defined where ZNLSigningFunction is a complete type, since the unique_ptr member
    // deletes it there.
    ~ZNLSignatureProviderDefaultService() override;

    Result<> initializeKeysWithPin(const std::optional<Secret>& pin) override;
    Result<> changePinWithOldPin(const std::optional<Secret>& oldPin, const std::optional<Secret>& newPin) override;
    Result<> resetFailureCounterWithPin(const std::optional<Secret>& pin) override;
    void activateOfflineLock() override;
    bool isOfflineLocked() override;
    bool isDevicePasscodeSet() override;
    std::optional<std::string> getDeviceCertificate() override;
    std::optional<std::string> getDeviceCACertificate() override;
    Result<std::shared_ptr<ZNLSigner>> getDeviceSignerWithPin(const std::optional<Secret>& pin) override;
    Result<std::shared_ptr<ZNLSigner>> getDeviceCASignerWithPin(const std::optional<Secret>& pin) override;
    std::optional<std::string> getDeviceCertificateFingerprint() override;
    std::optional<std::string> getDeviceCACertificateFingerprint() override;
    Result<ZNLCertificateDescription> certificateDescriptionWithCACertificateWithKey(
        const std::optional<Secret>& pin, std::optional<Date> expirationDate) override;
    // A false result means that nothing was stored, so callers must look at it. If two CA
    // descriptions are made, A and then B, storing A gives false.
    [[nodiscard]] bool storeCACertificateWithCertificateDescription(
        const ZNLCertificateDescription& description) override;
    Result<ZNLCertificateDescription> certificateDescriptionWithSigningCertificateWithKey(
        const std::optional<Secret>& pin, std::optional<Date> expirationDate) override;
    [[nodiscard]] bool storeSigningCertificateWithCertificateDescription(
        const ZNLCertificateDescription& description) override;
    void deleteAllKeys() override;

private:
    std::shared_ptr<KeychainStore> keychainStore_;
    // Declared after keychainStore_, so it is destroyed first, while this object still holds the
    // store.
    std::unique_ptr<ZNLSigningFunction> signingFunction_;
};

}  // namespace zenop
