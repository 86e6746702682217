#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace zenop {

/// The security core's parameters. Stored keys open only under the values they were made with. Any thread may ask.
class ZNLSecurityCoreConfiguration {
public:
    virtual ~ZNLSecurityCoreConfiguration() = default;

    /// What a signer keeps.
    virtual std::unique_ptr<ZNLSecurityCoreConfiguration> copy() const = 0;

    /// The iterations of PBKDF2.
    virtual std::uint64_t rounds() const = 0;
    /// In bits; a multiple of 8.
    virtual std::uint64_t saltSize() const = 0;
    /// The length of the key that is derived from the PIN, in bytes.
    virtual std::uint64_t keySize() const = 0;

    // The lifetimes of certificates, in seconds.
    virtual std::uint64_t caCertTTL() const = 0;
    virtual std::uint64_t signingCertTTL() const = 0;
    virtual std::uint64_t merchantSigningCertTTL() const = 0;

    /// How many wrong PINs set the offline lock.
    virtual std::uint64_t maxTries() const = 0;

    // The keys of keychain items.
    virtual std::string saltStorageKey() const = 0;
    virtual std::string caPrivateKeyInitializationVectorKey() const = 0;
    virtual std::string signingPrivateKeyInitializationVectorKey() const = 0;
    virtual std::string signingCertKey() const = 0;
    virtual std::string cACertKey() const = 0;
    virtual std::string retryCounterKey() const = 0;
    virtual std::string certificationCreationVersionKey() const = 0;

    // The names of the two key pairs.
    virtual std::string cAKeyIdentifier() const = 0;
    virtual std::string signingKeyIdentifier() const = 0;

    // The organisation and country of every name in a device certificate, and the common name of the CA.
    virtual std::string caIssuerOrganization() const = 0;
    virtual std::string caIssuerCountry() const = 0;
    virtual std::string caIssuerName() const = 0;

    /// The value of the version field: 2 means X.509 version 3.
    virtual std::uint64_t certX509Version() const = 0;

    /// Keys made by a later version of the app have SHA-256 fingerprints, the others SHA-1.
    virtual std::string minCertificationCreationVersionForSHA2Fingerprints() const = 0;
};

/// A host that derives from this to change a few values overrides `copy` too.
class ZNLSecurityCoreDefaultConfiguration : public ZNLSecurityCoreConfiguration {
public:
    std::unique_ptr<ZNLSecurityCoreConfiguration> copy() const override;

    std::uint64_t rounds() const override { return 10'000; }
    std::uint64_t saltSize() const override { return 64; }
    std::uint64_t keySize() const override { return 2048; }
    std::uint64_t caCertTTL() const override { return 3650 * secondsPerDay; }
    std::uint64_t signingCertTTL() const override { return 730 * secondsPerDay; }
    std::uint64_t merchantSigningCertTTL() const override { return 390 * secondsPerDay; }
    std::uint64_t maxTries() const override { return 3; }

    std::string saltStorageKey() const override;
    std::string caPrivateKeyInitializationVectorKey() const override;
    std::string signingPrivateKeyInitializationVectorKey() const override;
    std::string signingCertKey() const override;
    std::string cACertKey() const override;
    std::string retryCounterKey() const override;
    std::string certificationCreationVersionKey() const override;
    std::string cAKeyIdentifier() const override;
    std::string signingKeyIdentifier() const override;

    std::string caIssuerOrganization() const override { return "ZENOP"; }
    std::string caIssuerCountry() const override { return "CH"; }
    std::string caIssuerName() const override { return "165C71EF-97C0-457B-8E9E-8F17A4BA7194"; }
    std::uint64_t certX509Version() const override { return 2; }
    std::string minCertificationCreationVersionForSHA2Fingerprints() const override { return "5.0"; }

private:
    static constexpr std::uint64_t secondsPerDay = 86'400;
};

}  // namespace zenop
