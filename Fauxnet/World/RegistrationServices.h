#pragma once

#include <Fauxnet/World/MockServices.h>

namespace fauxnet {

enum class VRXKobilTransactionStatus { canceled, pending, ready, timeout };
const WireNames& wireNames(VRXKobilTransactionStatus);

/// A new customer enrols a device, or a known one moves to another. The defaults walk every way of doing so to
/// success; each other operation replaces one route, mostly with a failure. No request is read. A host may derive it
/// and override its operations. The defaults write their routes themselves: of the others they call only
/// `getTransactionStatusService`, through its override.
class RegistrationServices : public MockServices {
public:
    using MockServices::MockServices;

    virtual void configureDefaultResponses();

    /// Only the phone-number routes of both flows.
    virtual void configureDemoModeResponses();

    // Registration: the phone number.
    virtual void configureMaintenance();
    virtual void configureMaintenanceWithMessage();
    virtual void configurePhoneNumberWrongFormat();
    virtual void configureUnknownError();

    // Registration: the device.
    virtual void configureOTPInvalid();
    virtual void configurePINWrongFormat();

    // Registration: the bank login and the choice of account.
    virtual void configureEBankingLoginFailed();
    virtual void configureResponseCodeInvalidDebitCard();
    virtual void configureInvalidCredetials();
    virtual void configureInvalidAccountSelected();

    // Registration through kobil.
    virtual void configureKobilRegistrationContractNumberInvalid();
    virtual void configureKobilRegistrationContractNumberInternalServerError();
    virtual void configureKobilRegistrationCurrentStatus(VRXKobilTransactionStatus status);
    virtual void configureKobilOnboardingCurrentStatusServerError();
    virtual void configureKobilGetAccountsTransactionNotSuccessful();
    virtual void configureKobilCompleteWithSelectedAccountInvalidAccount();

    // Re-onboarding.
    virtual void configureWrongPIN();
    virtual void configureKobilReboardingCurrentStatus(VRXKobilTransactionStatus status);
    virtual void configureKobilReboardingCurrentStatusServerError();
    virtual void configureKobilCompleteWithDeviceInformationTransactionNotSuccessful();
    virtual void configurePinResetDuringReboardingWrongPIN();
    virtual void configurePinResetDuringReboardingInvalidDevice();
    virtual void configurePinResetDuringReboardingServerError();
    virtual void configurePinResetDuringReboardingOK();

    /// A new service that reports `status`. It is not registered.
    virtual std::shared_ptr<EndpointDefaultService> getTransactionStatusService(VRXKobilTransactionStatus status) const;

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
