#pragma once

#include <Fauxnet/World/MockServices.h>

namespace fauxnet {

enum class VRXKobilTransactionStatus { canceled, pending, ready, timeout };
const WireNames& wireNames(VRXKobilTransactionStatus);

/// A new customer enrols a device, or a known one moves to another. The defaults walk every way of doing so to
/// success; each other operation replaces one route, mostly with a failure. No request is read.
class RegistrationServices : public MockServices {
public:
    using MockServices::MockServices;

    void configureDefaultResponses();

    /// Only the phone-number routes of both flows.
    void configureDemoModeResponses();

    // Registration: the phone number.
    void configureMaintenance();
    void configureMaintenanceWithMessage();
    void configurePhoneNumberWrongFormat();
    void configureUnknownError();

    // Registration: the device.
    void configureOTPInvalid();
    void configurePINWrongFormat();

    // Registration: the bank login and the choice of account.
    void configureEBankingLoginFailed();
    void configureResponseCodeInvalidDebitCard();
    void configureInvalidCredetials();
    void configureInvalidAccountSelected();

    // Registration through kobil.
    void configureKobilRegistrationContractNumberInvalid();
    void configureKobilRegistrationContractNumberInternalServerError();
    void configureKobilRegistrationCurrentStatus(VRXKobilTransactionStatus status);
    void configureKobilOnboardingCurrentStatusServerError();
    void configureKobilGetAccountsTransactionNotSuccessful();
    void configureKobilCompleteWithSelectedAccountInvalidAccount();

    // Re-onboarding.
    void configureWrongPIN();
    void configureKobilReboardingCurrentStatus(VRXKobilTransactionStatus status);
    void configureKobilReboardingCurrentStatusServerError();
    void configureKobilCompleteWithDeviceInformationTransactionNotSuccessful();
    void configurePinResetDuringReboardingWrongPIN();
    void configurePinResetDuringReboardingInvalidDevice();
    void configurePinResetDuringReboardingServerError();
    void configurePinResetDuringReboardingOK();

    /// A new service that reports `status`. It is not registered.
    std::shared_ptr<EndpointDefaultService> getTransactionStatusService(VRXKobilTransactionStatus status) const;

    // Each is shared by all the routes that use it.
    const std::shared_ptr<EndpointDefaultService> Service201 = withToken(statusService(StatusCode::created));
    const std::shared_ptr<EndpointDefaultService> Service204 = withToken(statusService(StatusCode::noContent));
    const std::shared_ptr<EndpointDefaultService> Service400 = statusService(StatusCode::badRequest);
    const std::shared_ptr<EndpointDefaultService> Service404 = statusService(StatusCode::notFound);
    const std::shared_ptr<EndpointDefaultService> Service403 = statusService(StatusCode::forbidden);
    const std::shared_ptr<EndpointDefaultService> Service500 = statusService(StatusCode::internalServerError);
    const std::shared_ptr<EndpointDefaultService> Service503 = statusService(StatusCode::serviceUnavailable);

private:
    /// Appends the header "REG-TOKEN" to the service's response.
    std::shared_ptr<EndpointDefaultService> withToken(std::shared_ptr<EndpointDefaultService> service) const;
};

}  // namespace fauxnet
