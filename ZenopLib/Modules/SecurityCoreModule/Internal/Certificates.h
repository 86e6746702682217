#pragma once

// X.509 names, requests and certificates. Each lives for one operation, on one thread.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <openssl/x509.h>

#include <Platform/Core/Time/Date.h>
#include <ZenopLib/Modules/SecurityCoreModule/Internal/OpenSsl.h>
#include <ZenopLib/Modules/SecurityCoreModule/ZNLSecurityCoreConfiguration.h>

namespace zenop {

class ZNL_X509Name {
public:
    /// Reads C, O, CN from first to last. Nothing for texts that such entries cannot hold.
    static std::optional<ZNL_X509Name> create(std::string_view name, std::string_view organisation,
                                              std::string_view country);

    /// With a copy of `name`; nothing for null.
    static std::optional<ZNL_X509Name> create(const X509_NAME* name);

    const X509_NAME* name() const { return name_.get(); }

private:
    explicit ZNL_X509Name(X509_NAME* name) : name_(name) {}

    Handle<X509_NAME, X509_NAME_free> name_;
};

class ZNL_X509CertificateSigningRequest {
public:
    /// Nothing unless the text is a request in PEM form.
    static std::optional<ZNL_X509CertificateSigningRequest> create(std::string_view pem);

    X509_REQ* request() const { return signingRequest_.get(); }
    std::optional<ZNL_X509Name> subject() const;

    /// As a SubjectPublicKeyInfo.
    std::optional<std::string> pemFormattedPublicKey() const;

    /// Whether the request is signed with its own key.
    bool verify() const;

private:
    using Request = Handle<X509_REQ, X509_REQ_free>;
    explicit ZNL_X509CertificateSigningRequest(Request request) : signingRequest_(std::move(request)) {}

    Request signingRequest_;
};

/// When there is no certificate in it, the setters give false and the readers nothing.
class ZNL_X509Certificate {
public:
    /// An empty certificate with that version field and the serial number 0.
    explicit ZNL_X509Certificate(std::uint64_t version);
    explicit ZNL_X509Certificate(std::string_view pem);

    [[nodiscard]] bool setSubject(const ZNL_X509Name& name);
    [[nodiscard]] bool setIssuer(const ZNL_X509Name& name);

    /// From a SubjectPublicKeyInfo in PEM form.
    [[nodiscard]] bool addPublicKey(std::string_view publicKey);

    /// Drops the fractions of a second.
    [[nodiscard]] bool setNotValidBefore(Date notValidBefore, Date notValidAfter);

    /// With SHA-256 and an RSA key in PEM form.
    [[nodiscard]] bool sign(const Secret& privateKey);

    /// In PEM form.
    std::optional<std::string> toString() const;
    std::optional<Bytes> toData() const;

    bool hasPublicKey(std::string_view publicKey) const;

    /// The digest of the public key, not of the whole certificate.
    std::optional<std::string> getFingerprintInHexWithDigest(const EVP_MD* digest) const;

    std::optional<Date> notValidBeforeDate() const { return dateFromASN1Time(notBefore()); }
    std::optional<Date> notValidAfterDate() const { return dateFromASN1Time(notAfter()); }

    // Negative for a time in the past, positive for one in the future, 0 for none.
    int compareValidFromWithCurrentTime() const { return compareCurrentTimeWith(notBefore()); }
    int compareValidToWithCurrentTime() const { return compareCurrentTimeWith(notAfter()); }
    static int compareCurrentTimeWith(const ASN1_TIME* time);

    static std::optional<Date> dateFromASN1Time(const ASN1_TIME* time);

private:
    const ASN1_TIME* notBefore() const { return cert_ ? X509_get0_notBefore(cert_.get()) : nullptr; }
    const ASN1_TIME* notAfter() const { return cert_ ? X509_get0_notAfter(cert_.get()) : nullptr; }

    Handle<X509, X509_free> cert_;
};

/// The subject of the CA certificate, and the issuer of every certificate.
std::optional<ZNL_X509Name> caName(const ZNLSecurityCoreConfiguration& configuration);

/// A name whose common name is a new UUID.
std::optional<ZNL_X509Name> freshName(const ZNLSecurityCoreConfiguration& configuration);

struct CertificateContents {
    std::optional<ZNL_X509Name> subject;
    std::optional<std::string> publicKey;
    Date notValidBefore;
    std::optional<Date> notValidAfter;
};

/// A whole certificate in the CA's name, whose two dates can be read; nothing when a part is missing or a step fails.
std::optional<ZNL_X509Certificate> issueCertificate(const CertificateContents& contents, const Secret& issuerKey,
                                                    const ZNLSecurityCoreConfiguration& configuration);

}  // namespace zenop
