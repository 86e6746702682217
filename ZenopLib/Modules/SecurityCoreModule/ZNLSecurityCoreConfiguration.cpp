#include <ZenopLib/Modules/SecurityCoreModule/ZNLSecurityCoreConfiguration.h>

namespace zenop {

std::unique_ptr<ZNLSecurityCoreConfiguration> ZNLSecurityCoreDefaultConfiguration::copy() const {
    return std::make_unique<ZNLSecurityCoreDefaultConfiguration>();
}

std::string ZNLSecurityCoreDefaultConfiguration::saltStorageKey() const {
    return "ch.quorix.znlsignatureproviderservice.salt";
}

std::string ZNLSecurityCoreDefaultConfiguration::caPrivateKeyInitializationVectorKey() const {
    return "ch.quorix.znlsignatureproviderservice.initializationVector.caPrivateKey";
}

std::string ZNLSecurityCoreDefaultConfiguration::signingPrivateKeyInitializationVectorKey() const {
    return "ch.quorix.znlsignatureproviderservice.initializationVector.signingPrivateKey";
}

std::string ZNLSecurityCoreDefaultConfiguration::signingCertKey() const {
    return "ch.quorix.znlsignatureproviderservice.signingcert";
}

std::string ZNLSecurityCoreDefaultConfiguration::cACertKey() const {
    return "ch.quorix.znlsignatureproviderservice.caCert";
}

std::string ZNLSecurityCoreDefaultConfiguration::retryCounterKey() const {
    return "ch.quorix.znlsignatureproviderservice.retrycounter";
}

std::string ZNLSecurityCoreDefaultConfiguration::certificationCreationVersionKey() const {
    return "ch.quorix.znlsignatureproviderservice.certificationCreationVersion";
}

std::string ZNLSecurityCoreDefaultConfiguration::cAKeyIdentifier() const {
    return "ch.quorix.znlsignatureproviderservice.CA.identifier";
}

std::string ZNLSecurityCoreDefaultConfiguration::signingKeyIdentifier() const {
    return "ch.quorix.znlsignatureproviderservice.Sign.identifier";
}

}  // namespace zenop
