#pragma once

#include <memory>

#include <ZenopLib/Models/Security/ZNLSigner.h>
#include <ZenopLib/Modules/SecurityCoreModule/Internal/OpenSsl.h>
#include <ZenopLib/Modules/SecurityCoreModule/ZNLSecurityCoreConfiguration.h>

namespace zenop {

struct CertificateContents;

/// A signer that holds its private key in memory for as long as it lives. Any thread.
class ZNLDefaultSigner final : public ZNLSigner {
public:
    /// `signerKey` and `certificate` are PEM texts, `publicKey` the modulus.
    ZNLDefaultSigner(Secret signerKey, Bytes publicKey, std::string certificate, std::string certificateFingerprint,
                     const ZNLSecurityCoreConfiguration& configuration);

    using ZNLSigner::signCSR;

    Result<std::optional<Bytes>> signData(std::optional<ByteView> data) const override;
    std::optional<ZNLSignedCertificate> signCSR(
        std::string_view request, const std::optional<ZNLSecurityCoreCSRConfiguration>& attributes) const override;
    std::string getCertificateFingerprint() const override { return certificateFingerprint_; }
    std::string getCertificate() const override { return certificate_; }
    Bytes getPublicKey() const override { return publicKey_; }
    bool verifySignature(ByteView signature, ByteView key, ByteView original) const override;

private:
    void setValidity(CertificateContents& contents, const ZNLSecurityCoreCSRConfiguration& window) const;

    Secret signerKey_;
    /// Read once, since reading a key takes longer than signing with it.
    openssl::Key loadedKey_;
    Bytes publicKey_;
    std::string certificate_;
    std::string certificateFingerprint_;
    std::unique_ptr<const ZNLSecurityCoreConfiguration> configuration_;
};

}  // namespace zenop
