#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <Platform/Core/Errors/Error.h>
#include <Platform/Core/Time/Date.h>
#include <Platform/Core/Values/Bytes.h>
#include <ZenopLib/Commons/Prelude.h>

namespace zenop {

/// A certificate that a signer issued from a certificate signing request.
struct ZNLSignedCertificate {
    std::string pemCertificate;
    /// The SHA-256 digest of the certified public key, in lower-case hexadecimal.
    std::string certificateFingerprint;
    /// The certificate's not-before.
    Date creationDate;
    /// The certificate's not-after.
    Date expirationDate;

    bool operator==(const ZNLSignedCertificate&) const = default;
};

/// The validity asked for a certificate. It counts only when both dates are given.
struct ZNLSecurityCoreCSRConfiguration {
    std::optional<Date> startValidityDate;
    std::optional<Date> endValidityDate;

    bool operator==(const ZNLSecurityCoreCSRConfiguration&) const = default;
};

/// One unlocked device key with its certificate, which the host gets from the signature provider for the user's PIN.
/// Immutable, so any thread may use it.
class ZNLSigner {
public:
    virtual ~ZNLSigner() = default;

    /// The RSA PKCS#1 v1.5 signature of the data's SHA-256 digest. A signer whose key cannot be read gives neither a
    /// signature nor an error.
    virtual Result<std::optional<Bytes>> signData(std::optional<ByteView> data) const = 0;

    /// Issues a certificate for the subject and key of a PEM request, or nothing when that cannot be done. A requested
    /// validity that does not end before the signer's own is cut to end one day before it.
    virtual std::optional<ZNLSignedCertificate> signCSR(
        std::string_view request, const std::optional<ZNLSecurityCoreCSRConfiguration>& attributes) const = 0;

    /// The same, valid from the server's present time for the configured lifetime.
    std::optional<ZNLSignedCertificate> signCSR(std::string_view request) const {
        return signCSR(request, std::nullopt);
    }

    /// In lower-case hexadecimal.
    virtual std::string getCertificateFingerprint() const = 0;

    /// In PEM form.
    virtual std::string getCertificate() const = 0;

    /// The bare RSA modulus: 256 bytes, big-endian.
    virtual Bytes getPublicKey() const = 0;

    /// Whether `signature` is one of `original` under `key`, a SubjectPublicKeyInfo in PEM form.
    virtual bool verifySignature(ByteView signature, ByteView key, ByteView original) const = 0;
};

}  // namespace zenop
