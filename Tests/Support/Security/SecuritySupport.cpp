/*
 * Makes real RSA keys, certificates and requests for tests, and takes finished certificates apart
 * again. Handles free the OpenSSL objects, `require` turns a failed call into an exception, and
 * `written` collects what a PEM writer produces. Only makeDeviceSigners goes through the library's
 * issuing code. The checks and readCertificate start from the PEM text, so they see what any other
 * reader of it would.
 */
#include <Tests/Support/Security/SecuritySupport.h>

#include <ctime>

#include <openssl/core_names.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>

#include <Platform/Core/Errors/Exception.h>
#include <Platform/Core/Queues/Clock.h>
#include <ZenopLib/Modules/SecurityCoreModule/Internal/Certificates.h>
#include <ZenopLib/Modules/SecurityCoreModule/Internal/ZNLDefaultSigner.h>

namespace tests {
namespace {

using namespace zenop;
using Bio = Handle<BIO, BIO_free>;
using Key = Handle<EVP_PKEY, EVP_PKEY_free>;
using Certificate = Handle<X509, X509_free>;

// Takes a bool because OpenSSL's calls differ in how they report failure: callers compare with
// zero where a negative result is possible, and pass the value as it is where zero means failure.
void require(bool succeeded) {
    if (!succeeded) throw Exception("OpenSSL failed", ERR_error_string(ERR_get_error(), nullptr));
}

// `write` gets the sink and returns OpenSSL's status. BIO_get_mem_data only points into the sink's
// memory, so the text is copied before the sink is freed.
std::string written(const auto& write) {
    const Bio sink(BIO_new(BIO_s_mem()));
    require(write(sink.get()) > 0);
    char* text = nullptr;
    const long size = BIO_get_mem_data(sink.get(), &text);
    return std::string(text, size);
}

/// Three primes are found several times sooner than two, and nothing outside the key can tell.
Key quickKey() {
    const Handle<EVP_PKEY_CTX, EVP_PKEY_CTX_free> context(EVP_PKEY_CTX_new_id(EVP_PKEY_RSA, nullptr));
    EVP_PKEY* key = nullptr;
    // Size and number of primes can only be set between init and generation; the chain keeps that
    // order and stops at the first failure.
    require(EVP_PKEY_keygen_init(context.get()) > 0 && EVP_PKEY_CTX_set_rsa_keygen_bits(context.get(), 2048) > 0 &&
            EVP_PKEY_CTX_set_rsa_keygen_primes(context.get(), 3) > 0 && EVP_PKEY_keygen(context.get(), &key) > 0);
    return Key(key);
}

std::string publicPem(const EVP_PKEY* key) {
    return written([&](BIO* sink) { return PEM_write_bio_PUBKEY(sink, key); });
}

// The null cipher and passphrase leave the PEM unencrypted, so the text can be read without a PIN.
Secret privatePem(const Key& key) {
    return Secret(written([&](BIO* sink) {
        return PEM_write_bio_PrivateKey_traditional(sink, key.get(), nullptr, nullptr, 0, nullptr, nullptr);
    }));
}

Certificate parse(std::string_view pem) {
    // The BIO reads the caller's characters in place. The explicit length means the view needs no
    // terminating null.
    const Bio source(BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())));
    Certificate certificate(PEM_read_bio_X509(source.get(), nullptr, nullptr, nullptr));
    require(certificate != nullptr);
    return certificate;
}

std::string nameText(const X509_NAME* name) {
    char text[512];
    return X509_NAME_oneline(name, text, sizeof text);
}

// The parts are in UTC, hence timegm: mktime would shift them by the machine's zone.
Date dateOf(const ASN1_TIME* time) {
    std::tm parts{};
    require(ASN1_TIME_to_tm(time, &parts));
    return dateSince1970(static_cast<double>(timegm(&parts)));
}

Bytes modulusOf(const EVP_PKEY* key) {
    BIGNUM* number = nullptr;
    // With a null pointer passed in, the call allocates the number, and the caller must free it.
    require(EVP_PKEY_get_bn_param(key, OSSL_PKEY_PARAM_RSA_N, &number));
    // Sized without leading zeros: 256 bytes for a 2048-bit modulus.
    Bytes modulus(BN_num_bytes(number));
    BN_bn2bin(number, modulus.data());
    BN_free(number);
    return modulus;
}

std::string digestOf(const EVP_PKEY* key, const EVP_MD* kind) {
    // A null output only measures the encoding. The second call writes it and moves `output` past
    // the end, so the digest reads from `der` itself.
    Bytes der(i2d_PublicKey(key, nullptr));
    std::uint8_t* output = der.data();
    // SHA-1 gives 20 bytes and so 40 hexadecimal digits, SHA-256 gives 32 and so 64.
    Bytes digest(EVP_MD_get_size(kind));
    require(i2d_PublicKey(key, &output) > 0 &&
            EVP_Digest(der.data(), der.size(), digest.data(), nullptr, kind, nullptr));
    return encodeHex(digest);
}

}  // namespace

DeviceSigners makeDeviceSigners() {
    const ZNLSecurityCoreDefaultConfiguration configuration;
    // Signs both certificates: the signer's, which makes it the issuer, and its own, which is thus
    // self-signed.
    const Key caKey = quickKey();
    const auto signerOf = [&](const Key& key, std::optional<ZNL_X509Name> subject, std::uint64_t lifetime) {
        const CertificateContents contents{std::move(subject), publicPem(key.get()), Clock::now(),
                                           Clock::now() + Seconds(lifetime)};
        const auto certificate = issueCertificate(contents, privatePem(caKey), configuration).value().toString();
        return std::make_shared<ZNLDefaultSigner>(privatePem(key), modulusOf(key.get()), certificate.value(),
                                                  digestOf(key.get(), EVP_sha256()), configuration);
    };
    return {signerOf(quickKey(), freshName(configuration), configuration.signingCertTTL()),
            signerOf(caKey, caName(configuration), configuration.caCertTTL())};
}

std::string makeCertificateRequest(std::string_view commonName) {
    const Key key = quickKey();
    const Handle<X509_REQ, X509_REQ_free> request(X509_REQ_new());
    // An empty name skips the entry and leaves the subject empty. The -1 and 0 append the entry as
    // a new component at the end.
    require(commonName.empty() ||
            X509_NAME_add_entry_by_txt(X509_REQ_get_subject_name(request.get()), "CN", MBSTRING_UTF8,
                                       asBytes(commonName).data(), static_cast<int>(commonName.size()), -1, 0));
    // The key goes in before signing, since the signature covers it.
    require(X509_REQ_set_pubkey(request.get(), key.get()) && X509_REQ_sign(request.get(), key.get(), EVP_sha256()) > 0);
    return written([&](BIO* sink) { return PEM_write_bio_X509_REQ(sink, request.get()); });
}

bool isSignedBy(std::string_view certificate, ByteView signature, ByteView data) {
    // X509_get_pubkey returns a reference of its own, so the key outlives the certificate parsed
    // in the same expression.
    const Key key(X509_get_pubkey(parse(certificate).get()));
    const Handle<EVP_MD_CTX, EVP_MD_CTX_free> context(EVP_MD_CTX_new());
    require(EVP_DigestVerifyInit(context.get(), nullptr, EVP_sha256(), nullptr, key.get()) > 0);
    // A mismatch gives 0 and other errors may give a negative number; both count as not signed.
    return EVP_DigestVerify(context.get(), signature.data(), signature.size(), data.data(), data.size()) == 1;
}

bool isIssuedBy(std::string_view certificate, std::string_view issuerCertificate) {
    const Certificate issued = parse(certificate);
    const Certificate issuer = parse(issuerCertificate);
    // Both halves are needed: equal names alone prove no signature, and a valid signature alone
    // does not show that the issuer is named. The validity dates play no part.
    return X509_NAME_cmp(X509_get_issuer_name(issued.get()), X509_get_subject_name(issuer.get())) == 0 &&
           X509_verify(issued.get(), X509_get0_pubkey(issuer.get())) == 1;
}

CertificateFacts readCertificate(std::string_view certificate) {
    const Certificate parsed = parse(certificate);
    // Borrowed, like the key below, from `parsed`, which must live until the facts are copied out.
    const X509* x509 = parsed.get();
    const EVP_PKEY* key = X509_get0_pubkey(x509);
    return {.subject = nameText(X509_get_subject_name(x509)),
            .issuer = nameText(X509_get_issuer_name(x509)),
            .version = X509_get_version(x509),
            .serial = ASN1_INTEGER_get(X509_get0_serialNumber(x509)),
            .extensionCount = X509_get_ext_count(x509),
            .signatureAlgorithm = OBJ_nid2ln(X509_get_signature_nid(x509)),
            .notBefore = dateOf(X509_get0_notBefore(x509)),
            .notAfter = dateOf(X509_get0_notAfter(x509)),
            .publicKey = publicPem(key),
            .modulus = modulusOf(key),
            .sha1Fingerprint = digestOf(key, EVP_sha1()),
            .sha256Fingerprint = digestOf(key, EVP_sha256())};
}

}  // namespace tests
