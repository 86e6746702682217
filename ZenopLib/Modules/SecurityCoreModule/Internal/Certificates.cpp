/*
 * Wraps OpenSSL's X.509 names, signing requests and certificates, and issues certificates with
 * them. issueCertificate() takes the issuer's name from the configuration, fills a new certificate
 * and signs it once its contents are complete. A certificate that could not be created or read has
 * a null cert_, which makes its setters and sign() return false. Failures are reported as false or
 * as an empty optional.
 */
#include <ZenopLib/Modules/SecurityCoreModule/Internal/Certificates.h>

#include <array>
#include <cmath>

#include <openssl/pem.h>

#include <Platform/Core/Queues/Clock.h>
#include <Platform/Core/Values/Uuid.h>

namespace zenop {
namespace {

using Time = Handle<ASN1_TIME, ASN1_TIME_free>;

/// Null outside the years that a certificate can name.
Time asn1Time(Date date) {
    constexpr double firstSecondOfYear0 = -62'167'219'200;
    constexpr double lastSecondOfYear9999 = 253'402'300'799;
    // Drops the fraction towards zero, so 1.9 gives 1 and -1.9 gives -1. The range is checked
    // while the value is still a double, because converting one that does not fit std::time_t is
    // undefined.
    const double seconds = std::trunc(secondsSince1970(date));
    const bool inRange = seconds >= firstSecondOfYear0 && seconds <= lastSecondOfYear9999;
    return Time(inRange ? ASN1_TIME_set(nullptr, static_cast<std::time_t>(seconds)) : nullptr);
}

bool addEntry(X509_NAME* name, const char* field, std::string_view text) {
    constexpr int atTheEnd = -1;
    // The length is passed explicitly, so the text needs no terminating null. The last 0 puts the
    // entry into a set of its own instead of joining it to a neighbour.
    return X509_NAME_add_entry_by_txt(name, field, MBSTRING_UTF8, asBytes(text).data(), static_cast<int>(text.size()),
                                      atTheEnd, 0);
}

/// A date that was never set stands at the start of 1970.
bool isSet(std::optional<Date> date) {
    return date && *date != dateSince1970(0);
}

}  // namespace

std::optional<ZNL_X509Name> ZNL_X509Name::create(std::string_view name, std::string_view organisation,
                                                 std::string_view country) {
    const openssl::ErrorScope scope;
    ZNL_X509Name result(X509_NAME_new());
    X509_NAME* entries = result.name_.get();
    // The order of the entries is part of a name: the same three in another order make a different
    // name, and issuer and subject would no longer match. OpenSSL takes only a two-letter country,
    // so any other length ends in an empty result.
    if (entries && addEntry(entries, "C", country) && addEntry(entries, "O", organisation) &&
        addEntry(entries, "CN", name)) {
        return result;
    }
    return std::nullopt;
}

std::optional<ZNL_X509Name> ZNL_X509Name::create(const X509_NAME* name) {
    // The wrapper frees what it holds, so it needs its own copy. subject() passes a name that
    // still belongs to the request.
    X509_NAME* copy = name ? X509_NAME_dup(name) : nullptr;
    if (!copy) return std::nullopt;
    return ZNL_X509Name(copy);
}

std::optional<ZNL_X509CertificateSigningRequest> ZNL_X509CertificateSigningRequest::create(std::string_view pem) {
    auto request = openssl::readPem<Request>(pem, PEM_read_bio_X509_REQ);
    if (!request) return std::nullopt;
    return ZNL_X509CertificateSigningRequest(std::move(request));
}

std::optional<ZNL_X509Name> ZNL_X509CertificateSigningRequest::subject() const {
    return ZNL_X509Name::create(X509_REQ_get_subject_name(request()));
}

std::optional<std::string> ZNL_X509CertificateSigningRequest::pemFormattedPublicKey() const {
    // The key is borrowed from the request and must not be freed here.
    return openssl::writePem(X509_REQ_get0_pubkey(request()), PEM_write_bio_PUBKEY);
}

bool ZNL_X509CertificateSigningRequest::verify() const {
    const openssl::ErrorScope scope;
    EVP_PKEY* key = X509_REQ_get0_pubkey(request());
    // OpenSSL returns 1 for a match, 0 for a mismatch and a negative number for an error, hence
    // the comparison with 1. Success shows that the request was signed with the private key that
    // belongs to the public key inside it.
    return key && X509_REQ_verify(request(), key) == 1;
}

ZNL_X509Certificate::ZNL_X509Certificate(std::uint64_t version) : cert_(X509_new()) {
    // X.509 versions are encoded from zero, so 2 stands for version 3. If one step fails the
    // handle is dropped, and no half-prepared certificate is left for the setters.
    if (!cert_ || !X509_set_version(cert_.get(), static_cast<long>(version)) ||
        !ASN1_INTEGER_set(X509_get_serialNumber(cert_.get()), 0)) {
        cert_.reset();
    }
}

ZNL_X509Certificate::ZNL_X509Certificate(std::string_view pem)
    : cert_(openssl::readPem<decltype(cert_)>(pem, PEM_read_bio_X509)) {}

bool ZNL_X509Certificate::setSubject(const ZNL_X509Name& name) {
    return cert_ && X509_set_subject_name(cert_.get(), name.name());
}

bool ZNL_X509Certificate::setIssuer(const ZNL_X509Name& name) {
    return cert_ && X509_set_issuer_name(cert_.get(), name.name());
}

bool ZNL_X509Certificate::addPublicKey(std::string_view publicKey) {
    const openssl::Key key = openssl::readPublicKey(publicKey);
    // The certificate takes its own reference to the key, so `key` may be released on return.
    return cert_ && key && X509_set_pubkey(cert_.get(), key.get());
}

// Sets both ends of the validity. Both dates are converted before either is written, so one that
// is out of range leaves the certificate unchanged.
bool ZNL_X509Certificate::setNotValidBefore(Date notValidBefore, Date notValidAfter) {
    const Time start = asn1Time(notValidBefore);
    const Time end = asn1Time(notValidAfter);
    return cert_ && start && end && X509_set1_notBefore(cert_.get(), start.get()) &&
           X509_set1_notAfter(cert_.get(), end.get());
}

bool ZNL_X509Certificate::sign(const Secret& privateKey) {
    const openssl::Key key = openssl::readPrivateKey(privateKey);
    // X509_sign returns the signature's size, or 0 on failure. The signature covers the other
    // fields, so changing one afterwards would invalidate it.
    return cert_ && key && X509_sign(cert_.get(), key.get(), EVP_sha256()) > 0;
}

std::optional<std::string> ZNL_X509Certificate::toString() const {
    return openssl::writePem(cert_.get(), PEM_write_bio_X509);
}

std::optional<Bytes> ZNL_X509Certificate::toData() const {
    // These are the bytes of the PEM text, not the binary DER form.
    return toString().transform(toBytes);
}

bool ZNL_X509Certificate::hasPublicKey(std::string_view publicKey) const {
    const openssl::ErrorScope scope;
    const openssl::Key key = openssl::readPublicKey(publicKey);
    // EVP_PKEY_eq also has negative results, for instance for keys of different types, so only 1
    // counts as equal.
    return cert_ && key && EVP_PKEY_eq(X509_get0_pubkey(cert_.get()), key.get()) == 1;
}

std::optional<std::string> ZNL_X509Certificate::getFingerprintInHexWithDigest(const EVP_MD* digest) const {
    std::array<std::uint8_t, EVP_MAX_MD_SIZE> bytes{};
    unsigned size = 0;
    // The digest is taken over the public key, not the whole certificate, so certificates that
    // share a key share the fingerprint. With SHA-256, `size` becomes 32 and the text has 64 hex
    // digits.
    if (!cert_ || !digest || !X509_pubkey_digest(cert_.get(), digest, bytes.data(), &size)) return std::nullopt;
    return encodeHex(std::span(bytes).first(size));
}

int ZNL_X509Certificate::compareCurrentTimeWith(const ASN1_TIME* time) {
    auto now = static_cast<std::time_t>(secondsSince1970(Clock::now()));
    // Negative when `time` is now or earlier, positive when it is later. 0 means that there was no
    // usable time, not that the two are equal.
    return time ? X509_cmp_time(time, &now) : 0;
}

std::optional<Date> ZNL_X509Certificate::dateFromASN1Time(const ASN1_TIME* time) {
    const Time epoch = asn1Time(dateSince1970(0));
    int days = 0;
    int seconds = 0;
    // ASN1_TIME_diff would take a null time for the current one, so null is ruled out first. For
    // 1970-01-02T00:00:10Z it yields 1 day and 10 seconds, which add up to 86410 seconds since
    // 1970.
    if (!time || !epoch || !ASN1_TIME_diff(&days, &seconds, epoch.get(), time)) return std::nullopt;
    return Date(std::chrono::days(days) + std::chrono::seconds(seconds));
}

std::optional<ZNL_X509Name> caName(const ZNLSecurityCoreConfiguration& configuration) {
    return ZNL_X509Name::create(configuration.caIssuerName(), configuration.caIssuerOrganization(),
                                configuration.caIssuerCountry());
}

std::optional<ZNL_X509Name> freshName(const ZNLSecurityCoreConfiguration& configuration) {
    // A random UUID serves as the common name, so each call gives a new name under the CA's
    // organisation and country.
    return ZNL_X509Name::create(Uuid::random().toString(), configuration.caIssuerOrganization(),
                                configuration.caIssuerCountry());
}

std::optional<ZNL_X509Certificate> issueCertificate(const CertificateContents& contents, const Secret& issuerKey,
                                                    const ZNLSecurityCoreConfiguration& configuration) {
    const auto issuer = caName(configuration);
    // These optionals are dereferenced below, so a missing one has to end the call here.
    if (!issuer || !contents.subject || !contents.publicKey || !contents.notValidAfter) return std::nullopt;

    const openssl::ErrorScope scope;
    ZNL_X509Certificate certificate(configuration.certX509Version());
    // The chain runs from left to right and stops at the first failure, which puts signing after
    // all the setters. The dates are then read back from the finished certificate, and one that is
    // missing or stands exactly at the start of 1970 rejects it.
    if (certificate.setSubject(*contents.subject) && certificate.setIssuer(*issuer) &&
        certificate.addPublicKey(*contents.publicKey) &&
        certificate.setNotValidBefore(contents.notValidBefore, *contents.notValidAfter) &&
        certificate.sign(issuerKey) && isSet(certificate.notValidBeforeDate()) &&
        isSet(certificate.notValidAfterDate())) {
        return certificate;
    }
    return std::nullopt;
}

}  // namespace zenop
