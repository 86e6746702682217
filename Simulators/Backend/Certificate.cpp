#include <Simulators/Backend/Certificate.h>

#include <atomic>

#include <openssl/x509v3.h>

#include <Platform/Core/Errors/Exception.h>
#include <Platform/Core/Queues/Clock.h>
#include <Platform/Core/Utilities/Handle.h>

namespace simulators {
namespace {

using namespace platform;

void require(bool succeeded) {
    if (!succeeded) throw Exception("CertificateException", "OpenSSL could not make the certificate.");
}

std::shared_ptr<EVP_PKEY> newKey() {
    std::shared_ptr<EVP_PKEY> key(EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256"), EVP_PKEY_free);
    require(key != nullptr);
    return key;
}

template <class T>
Bytes derOf(const T* object, int (*write)(const T*, unsigned char**)) {
    const int size = write(object, nullptr);
    require(size > 0);
    Bytes der(size);
    unsigned char* cursor = der.data();
    write(object, &cursor);
    return der;
}

void setCommonName(X509_NAME* field, const std::string& name) {
    require(X509_NAME_add_entry_by_txt(field, "CN", MBSTRING_UTF8, asBytes(name).data(), static_cast<int>(name.size()),
                                       -1, 0));
}

void setYearsFromNow(ASN1_TIME* field, int years) {
    require(ASN1_TIME_set(field, static_cast<std::time_t>(secondsSince1970(Clock::now() + std::chrono::years(years)))));
}

void addExtension(X509* certificate, int id, const std::string& value) {
    const Handle<X509_EXTENSION, X509_EXTENSION_free> extension(
        X509V3_EXT_conf_nid(nullptr, nullptr, id, value.c_str()));
    require(extension && X509_add_ext(certificate, extension.get(), -1));
}

bool isIpAddress(const std::string& host) {
    return host.find_first_not_of("0123456789.") == std::string::npos;
}

}  // namespace

Certificate Certificate::root(const std::string& name) {
    return {name, newKey(), nullptr, true, Validity::valid};
}

Certificate Certificate::issueAuthority(const std::string& name) const {
    return {name, newKey(), this, true, Validity::valid};
}

Certificate Certificate::issueServer(const std::string& host, Validity validity) const {
    return {host, newKey(), this, false, validity};
}

Certificate Certificate::renewAuthority(const Certificate& authority) const {
    return {authority.name_, authority.key_, this, true, Validity::valid};
}

Certificate::Certificate(std::string name, Key key, const Certificate* issuer, bool isAuthority, Validity validity)
    : name_(std::move(name)), key_(std::move(key)) {
    static std::atomic<long> lastSerialNumber = 0;
    const Certificate& signer = issuer ? *issuer : *this;

    const Handle<X509, X509_free> owner(X509_new());
    X509* certificate = owner.get();
    require(certificate && X509_set_version(certificate, X509_VERSION_3) && X509_set_pubkey(certificate, key_.get()) &&
            ASN1_INTEGER_set(X509_get_serialNumber(certificate), ++lastSerialNumber));
    setCommonName(X509_get_subject_name(certificate), name_);
    setCommonName(X509_get_issuer_name(certificate), signer.name_);
    setYearsFromNow(X509_getm_notBefore(certificate), -20);
    setYearsFromNow(X509_getm_notAfter(certificate), validity == Validity::valid ? 20 : -10);
    addExtension(certificate, NID_basic_constraints, isAuthority ? "critical,CA:TRUE" : "critical,CA:FALSE");
    if (!isAuthority) addExtension(certificate, NID_subject_alt_name, (isIpAddress(name_) ? "IP:" : "DNS:") + name_);
    require(X509_sign(certificate, signer.key_.get(), EVP_sha256()) > 0);

    if (issuer) chain_ = issuer->chain_;
    chain_.insert(chain_.begin(), derOf(certificate, i2d_X509));
}

TlsIdentity Certificate::identity() const {
    TlsIdentity identity{chain_, derOf(key_.get(), i2d_PrivateKey)};
    if (chain_.size() > 1) identity.chain.pop_back();
    return identity;
}

}  // namespace simulators
