#include <ZenopLib/Modules/SecurityCoreModule/Internal/ZNLDefaultSigner.h>

#include <Platform/Core/Text/Calendar.h>
#include <ZenopLib/Commons/Errors/ZNLError.h>
#include <ZenopLib/Commons/Logging/Log.h>
#include <ZenopLib/Commons/Time/ServerTimeSyncManager.h>
#include <ZenopLib/Modules/SecurityCoreModule/Internal/Certificates.h>

namespace zenop {
namespace {

using DigestContext = Handle<EVP_MD_CTX, EVP_MD_CTX_free>;

constexpr int missingDataErrorCode = 1;

}  // namespace

ZNLDefaultSigner::ZNLDefaultSigner(Secret signerKey, Bytes publicKey, std::string certificate,
                                   std::string certificateFingerprint,
                                   const ZNLSecurityCoreConfiguration& configuration)
    : signerKey_(std::move(signerKey)),
      loadedKey_(openssl::readPrivateKey(signerKey_)),
      publicKey_(std::move(publicKey)),
      certificate_(std::move(certificate)),
      certificateFingerprint_(std::move(certificateFingerprint)),
      configuration_(configuration.copy()) {}

Result<std::optional<Bytes>> ZNLDefaultSigner::signData(std::optional<ByteView> data) const {
    if (!data) {
        return Failure(
            znlErrorWithCode(missingDataErrorCode).with(Error::localizedFailureReasonKey, "Data to sign is nil."));
    }
    if (!loadedKey_) return std::nullopt;

    const openssl::ErrorScope scope;
    const DigestContext context(EVP_MD_CTX_new());
    Bytes signature(EVP_PKEY_get_size(loadedKey_.get()));
    std::size_t size = signature.size();
    if (!context || EVP_DigestSignInit(context.get(), nullptr, EVP_sha256(), nullptr, loadedKey_.get()) != 1 ||
        EVP_DigestSign(context.get(), signature.data(), &size, data->data(), data->size()) != 1) {
        return Failure(scope.error());
    }
    return signature;
}

std::optional<ZNLSignedCertificate> ZNLDefaultSigner::signCSR(
    std::string_view request, const std::optional<ZNLSecurityCoreCSRConfiguration>& attributes) const {
    const auto parsed = ZNL_X509CertificateSigningRequest::create(request);
    if (!parsed) return std::nullopt;

    CertificateContents contents{.subject = parsed->subject().or_else([&] { return freshName(*configuration_); }),
                                 .publicKey = parsed->pemFormattedPublicKey()};
    setValidity(contents, attributes.value_or(ZNLSecurityCoreCSRConfiguration()));

    const auto certificate = issueCertificate(contents, signerKey_, *configuration_);
    if (!certificate) {
        ZNL_LOG(error, app,
                "ZNLDefaultSigner failed to generate a valid certificate. notValidBefore: {}, notValidAfter: {}",
                textOf(contents.notValidBefore), textOf(contents.notValidAfter));
        return std::nullopt;
    }

    auto pem = certificate->toString();
    auto fingerprint = certificate->getFingerprintInHexWithDigest(EVP_sha256());
    if (!pem || !fingerprint) return std::nullopt;
    return ZNLSignedCertificate{std::move(*pem), std::move(*fingerprint), *certificate->notValidBeforeDate(),
                                *certificate->notValidAfterDate()};
}

void ZNLDefaultSigner::setValidity(CertificateContents& contents, const ZNLSecurityCoreCSRConfiguration& window) const {
    const auto& [start, end] = window;
    if (!start || !end) {
        contents.notValidBefore = ServerTimeSyncManager::shared().serverTime();
        contents.notValidAfter = contents.notValidBefore + Seconds(configuration_->merchantSigningCertTTL());
        ZNL_LOG_ASYNC(info, app, "Generating X509Certificate server time with notValidBefore: {}, notValidAfter: {}",
                      textOf(contents.notValidBefore), textOf(contents.notValidAfter));
        return;
    }

    ZNL_LOG_ASYNC(info, app, "Generating X509Certificate with CSR info with notValidBefore: {}, notValidAfter: {}",
                  textOf(start), textOf(end));
    contents.notValidBefore = *start;
    const auto bound = ZNL_X509Certificate(certificate_).notValidAfterDate();
    if (bound && *end < *bound) {
        contents.notValidAfter = end;
    } else if (bound) {
        contents.notValidAfter = Calendar().adding({.day = -1}, *bound);
        ZNL_LOG_ASYNC(info, app, "Trimming notValidAfter date to: {}", textOf(contents.notValidAfter));
    }
}

bool ZNLDefaultSigner::verifySignature(ByteView signature, ByteView key, ByteView original) const {
    const openssl::ErrorScope scope;
    const openssl::Key publicKey = openssl::readPublicKey(asText(key));
    const DigestContext context(EVP_MD_CTX_new());
    return publicKey && context && EVP_PKEY_is_a(publicKey.get(), "RSA") &&
           EVP_DigestVerifyInit(context.get(), nullptr, EVP_sha256(), nullptr, publicKey.get()) == 1 &&
           EVP_DigestVerify(context.get(), signature.data(), signature.size(), original.data(), original.size()) == 1;
}

}  // namespace zenop
