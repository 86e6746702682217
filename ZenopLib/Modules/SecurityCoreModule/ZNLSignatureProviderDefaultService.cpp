#include <ZenopLib/Modules/SecurityCoreModule/ZNLSignatureProviderDefaultService.h>

#include <Platform/Core/Environment/Application.h>
#include <ZenopLib/Modules/SecurityCoreModule/Internal/ZNLSigningFunction.h>

namespace zenop {

ZNLSignatureProviderDefaultService::ZNLSignatureProviderDefaultService(
    std::shared_ptr<const ZNLSecurityCoreConfiguration> configuration)
    : keychainStore_(std::make_shared<KeychainStore>(std::string(keychainServiceName))),
      signingFunction_(std::make_unique<ZNLSigningFunction>(
          keychainStore_,
          configuration ? std::move(configuration) : std::make_shared<ZNLSecurityCoreDefaultConfiguration>())) {}

ZNLSignatureProviderDefaultService::~ZNLSignatureProviderDefaultService() = default;

Result<> ZNLSignatureProviderDefaultService::initializeKeysWithPin(const std::optional<Secret>& pin) {
    return signingFunction_->createAndStoreCertificatesWithKey(pin,
                                                               Application::bundle().info["CFBundleVersion"].text());
}

Result<> ZNLSignatureProviderDefaultService::changePinWithOldPin(const std::optional<Secret>& oldPin,
                                                                 const std::optional<Secret>& newPin) {
    return signingFunction_->updateFromPin(oldPin, newPin);
}

Result<> ZNLSignatureProviderDefaultService::resetFailureCounterWithPin(const std::optional<Secret>& pin) {
    return signingFunction_->resetFailureCounterWithPin(pin);
}

void ZNLSignatureProviderDefaultService::activateOfflineLock() {
    signingFunction_->activateOfflineLock();
}

bool ZNLSignatureProviderDefaultService::isOfflineLocked() {
    return !signingFunction_->checkRetryCounter();
}

bool ZNLSignatureProviderDefaultService::isDevicePasscodeSet() {
    return keychainStore_->isDevicePasscodeSet();
}

std::optional<std::string> ZNLSignatureProviderDefaultService::getDeviceCertificate() {
    return signingFunction_->signingCertificate();
}

std::optional<std::string> ZNLSignatureProviderDefaultService::getDeviceCACertificate() {
    return signingFunction_->caCertificate();
}

Result<std::shared_ptr<ZNLSigner>> ZNLSignatureProviderDefaultService::getDeviceSignerWithPin(
    const std::optional<Secret>& pin) {
    return signingFunction_->deviceSignerWithPin(pin);
}

Result<std::shared_ptr<ZNLSigner>> ZNLSignatureProviderDefaultService::getDeviceCASignerWithPin(
    const std::optional<Secret>& pin) {
    return signingFunction_->deviceCASignerWithPin(pin);
}

std::optional<std::string> ZNLSignatureProviderDefaultService::getDeviceCertificateFingerprint() {
    return signingFunction_->signingFingerPrint();
}

std::optional<std::string> ZNLSignatureProviderDefaultService::getDeviceCACertificateFingerprint() {
    return signingFunction_->caFingerPrint();
}

Result<ZNLCertificateDescription> ZNLSignatureProviderDefaultService::certificateDescriptionWithCACertificateWithKey(
    const std::optional<Secret>& pin, std::optional<Date> expirationDate) {
    return signingFunction_->certificateDescriptionWithCACertificateWithKey(pin, expirationDate);
}

bool ZNLSignatureProviderDefaultService::storeCACertificateWithCertificateDescription(
    const ZNLCertificateDescription& description) {
    return signingFunction_->storeCACertificateWithCertificateDescription(description);
}

Result<ZNLCertificateDescription>
ZNLSignatureProviderDefaultService::certificateDescriptionWithSigningCertificateWithKey(
    const std::optional<Secret>& pin, std::optional<Date> expirationDate) {
    return signingFunction_->certificateDescriptionWithSigningCertificateWithKey(pin, expirationDate);
}

bool ZNLSignatureProviderDefaultService::storeSigningCertificateWithCertificateDescription(
    const ZNLCertificateDescription& description) {
    return signingFunction_->storeSigningCertificateWithCertificateDescription(description);
}

void ZNLSignatureProviderDefaultService::deleteAllKeys() {
    signingFunction_->destroyAll();
}

}  // namespace zenop
