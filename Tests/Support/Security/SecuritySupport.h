#pragma once

// Real signers for the tests of other modules, and checks of what they produce that use nothing but OpenSSL. Link
// `SecurityTestSupport`. Certificates, requests and keys are PEM texts; one that cannot be read throws.

#include <memory>
#include <string>
#include <string_view>

#include <ZenopLib/Models/Security/ZNLSigner.h>

namespace tests {

struct DeviceSigners {
    std::shared_ptr<zenop::ZNLSigner> signer;
    std::shared_ptr<zenop::ZNLSigner> caSigner;
};

/// The signers of a new device, with no PIN or keychain. Their certificates start now and have the default lifetimes.
DeviceSigners makeDeviceSigners();

/// A merchant's request for a new RSA key. The subject is only the common name, or empty without one.
std::string makeCertificateRequest(std::string_view commonName = "Test Merchant");

/// Whether `signature` is the RSA PKCS#1 v1.5 signature of the SHA-256 of `data` by the certificate's key.
bool isSignedBy(std::string_view certificate, platform::ByteView signature, platform::ByteView data);

/// Whether the certificate names the other's subject as its issuer and is signed with the other's key.
bool isIssuedBy(std::string_view certificate, std::string_view issuerCertificate);

struct CertificateFacts {
    /// As in "/C=CH/O=ZENOP/CN=name".
    std::string subject;
    std::string issuer;
    long version = 0;
    long serial = 0;
    int extensionCount = 0;
    std::string signatureAlgorithm;
    platform::Date notBefore;
    platform::Date notAfter;
    std::string publicKey;
    platform::Bytes modulus;
    // The digests of the public key's PKCS#1 bytes, in hexadecimal.
    std::string sha1Fingerprint;
    std::string sha256Fingerprint;
};

/// Of a certificate for an RSA key.
CertificateFacts readCertificate(std::string_view certificate);

}  // namespace tests
