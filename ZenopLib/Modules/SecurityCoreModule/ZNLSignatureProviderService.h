#pragma once

#include <memory>
#include <optional>
#include <string>

#include <Platform/Core/Security/Secret.h>
#include <ZenopLib/Models/Security/ZNLSecurityCoreError.h>
#include <ZenopLib/Models/Security/ZNLSigner.h>

namespace zenop {

/// The certificate of a new key pair that is not stored yet.
struct ZNLCertificateDescription {
    /// Which of the two key pairs it is to replace.
    std::string identifier;
    /// In PEM form.
    std::string certificate;
    std::string fingerprint;
};

/// The device's two key pairs behind the user's PIN. The signing key confirms payments; the CA key certifies the
/// signing key and merchants' keys.
///
/// Every call is synchronous, from one thread at a time, and one that takes a PIN is slow on purpose. Errors are
/// `ZNLSecurityCoreError`s; a keychain that fails throws. Unless it says otherwise, a call counts a wrong PIN, and
/// refuses any PIN under the offline lock.
class ZNLSignatureProviderService {
public:
    virtual ~ZNLSignatureProviderService() = default;

    /// Makes both key pairs and their certificates, in place of any there are, and lifts the offline lock. Needs
    /// "CFBundleVersion" in the app's bundle information.
    virtual Result<> initializeKeysWithPin(const std::optional<Secret>& pin) = 0;

    virtual Result<> changePinWithOldPin(const std::optional<Secret>& oldPin, const std::optional<Secret>& newPin) = 0;

    /// Forgets the wrong PINs, which a right one alone does not. Works under the offline lock and counts nothing, so
    /// it is for a PIN that the backend has accepted.
    virtual Result<> resetFailureCounterWithPin(const std::optional<Secret>& pin) = 0;

    virtual void activateOfflineLock() = 0;
    virtual bool isOfflineLocked() = 0;

    /// Whether a secret of the user's protects the keychain.
    virtual bool isDevicePasscodeSet() = 0;

    // In PEM form.
    virtual std::optional<std::string> getDeviceCertificate() = 0;
    virtual std::optional<std::string> getDeviceCACertificate() = 0;

    // Null, without an error, while the device has no such key.
    virtual Result<std::shared_ptr<ZNLSigner>> getDeviceSignerWithPin(const std::optional<Secret>& pin) = 0;
    virtual Result<std::shared_ptr<ZNLSigner>> getDeviceCASignerWithPin(const std::optional<Secret>& pin) = 0;

    // The digest of the public key, in lower-case hexadecimal.
    virtual std::optional<std::string> getDeviceCertificateFingerprint() = 0;
    virtual std::optional<std::string> getDeviceCACertificateFingerprint() = 0;

    // A key pair is replaced in two phases. The first makes a pair and keeps it in memory; without an expiration date
    // its certificate has the configured lifetime. The second stores it and lifts the offline lock. It gives false, and
    // stores nothing, unless the description is that of the latest first phase and the keys have not changed since.

    /// Does not check the PIN: the new key will open with the one given here.
    virtual Result<ZNLCertificateDescription> certificateDescriptionWithCACertificateWithKey(
        const std::optional<Secret>& pin, std::optional<Date> expirationDate) = 0;
    [[nodiscard]] virtual bool storeCACertificateWithCertificateDescription(
        const ZNLCertificateDescription& description) = 0;

    virtual Result<ZNLCertificateDescription> certificateDescriptionWithSigningCertificateWithKey(
        const std::optional<Secret>& pin, std::optional<Date> expirationDate) = 0;
    [[nodiscard]] virtual bool storeSigningCertificateWithCertificateDescription(
        const ZNLCertificateDescription& description) = 0;

    /// With the certificates and the count of wrong PINs.
    virtual void deleteAllKeys() = 0;
};

}  // namespace zenop
