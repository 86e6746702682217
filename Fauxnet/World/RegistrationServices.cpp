#include <Fauxnet/World/RegistrationServices.h>

#include <fmt/core.h>

#include <Platform/Core/Json/Json.h>

namespace fauxnet {
namespace {

// The patterns that more than one operation writes.
constexpr auto registrationPhoneNumbers = "public/registration/issuers/(.+)/phone-numbers";
constexpr auto registrationVerifyOtp = "public/registration/devices/current/verify-otp";
constexpr auto registrationCredential = "public/registration/devices/current/credential";
constexpr auto registrationEBankingUser = "public/registration/ebanking/users/current";
constexpr auto registrationDebitCardChallenge = "public/registration/debitcard-challenge/users/current/challenge";
constexpr auto registrationDebitCardUser = "public/registration/v2/debitcard-challenge/users/current";
constexpr auto registrationDebitCardSelect =
    "public/registration/debitcard-challenge/users/current/accounts/(.+)/select";
constexpr auto registrationKobilUser = "public/registration/kobil/users/current";
constexpr auto registrationKobilStatus = "public/registration/kobil/users/current/status";
constexpr auto registrationKobilAccounts = "public/registration/kobil/users/current/accounts";
constexpr auto registrationKobilSelect = "public/registration/kobil/users/current/accounts/(.+)/select";
constexpr auto reboardingPhoneNumbers = "public/reboarding/issuers/(.+)/phone-numbers";
constexpr auto reboardingCredential = "public/reboarding/devices/current/credential";
constexpr auto reboardingKobilStatus = "public/reboarding/kobil/users/current/status";
constexpr auto reboardingKobilDevice = "public/reboarding/kobil/devices/current";
constexpr auto reboardingPinReset = "public/reboarding/devices/current/uuid";

constexpr auto reboardedDeviceJson = R"({
  "addedValueServicesEnabled": true,
  "deviceUuid": "d3a61bd0-a41c-11e6-80f5-76304dec7eb7",
  "privateCustomerUuid": "35ca44a0-a7e5-11e6-80f5-76304dec7eb7",
  "zenopFinancialAccountId": "2b065723-acef-469a-ad4a-2ee32aad7f74"
})";

constexpr auto reboardedAccountJson = R"({
  "deviceUuid": "d3a61bd0-a41c-11e6-80f5-76304dec7eb7",
  "financialAccountId": 3,
  "privateCustomerUuid": "35ca44a0-a7e5-11e6-80f5-76304dec7eb7",
  "zenopFinancialAccountId": "2b065723-acef-469a-ad4a-2ee32aad7f74"
})";

constexpr auto debitCardAccountsJson = R"({
  "accounts": [
    {
      "accountId": "CH0000000000000000001",
      "amount": 1000,
      "bcnr": 100,
      "currency": "CHF",
      "description": "My private account",
      "ibanMasked": "CH00 0000 xxxx xxxx xxxx 1"
    },
    {
      "accountId": "CH0000000000000000002",
      "amount": 2000,
      "bcnr": 200,
      "currency": "CHF",
      "description": "My other account",
      "ibanMasked": "CH00 0000 xxxx xxxx xxxx 2"
    }
  ],
  "contractId": 0,
  "creditCards": [
    {
      "bcnr": 100,
      "description": "My credit card",
      "expMonth": 8,
      "expYear": 2020,
      "holderName": "SAMPLE SAM",
      "number": "4000 0000 0000 0000",
      "numberMasked": "4000 xxxx xxxx 0000",
      "verificationCode": "123"
    }
  ],
  "deviceUuid": "d3a61bd0-a41c-11e6-80f5-76304dec7eb7",
  "financialAccountId": 3,
  "privateCustomerUuid": "35ca44a0-a7e5-11e6-80f5-76304dec7eb7",
  "zenopFinancialAccountId": "1dffd174e1d84648b40b92a5111aa86e"
})";

constexpr auto accountSelectionJson = R"({
  "deviceUuid": "a1526cdc-86ea-4454-9981-c1106a46d936",
  "privateCustomerUuid": "e7046b46-52d3-4c94-8652-6d19c6d8be3f",
  "zenopFinancialAccountId": "1dffd174e1d84648b40b92a5111aa86e"
})";

constexpr auto accountsJson = R"({
  "accounts": [
    {"accountId": "CH0007870000000000011", "bcnr": 7870, "ibanMasked": "CHXXXXXXXXXXXXXXX0011"},
    {"accountId": "CH0007870000000000022", "bcnr": 7870, "ibanMasked": "CHXXXXXXXXXXXXXXX0022"}
  ],
  "creditCards": []
})";

constexpr auto codeChallengeJson = R"({
  "codeChallenge": "quitetangledpuzzlestring",
  "state": "brelid"
})";

constexpr auto maintenanceJson = "\t{\"message\":\"Maintenance ongoing\"}";

}  // namespace

const WireNames& wireNames(VRXKobilTransactionStatus) {
    using enum VRXKobilTransactionStatus;
    static const WireNames names("VRXKobilTransactionStatus",
                                 {{canceled, "CANCELED"}, {pending, "PENDING"}, {ready, "READY"}, {timeout, "TIMEOUT"}},
                                 WireNames::RawValues::names);
    return names;
}

std::shared_ptr<EndpointDefaultService> RegistrationServices::withToken(
    std::shared_ptr<EndpointDefaultService> service) const {
    service->response()->headers.emplace_back("REG-TOKEN", server().settings().deviceCredentialToken);
    return service;
}

std::shared_ptr<EndpointDefaultService> RegistrationServices::getTransactionStatusService(
    VRXKobilTransactionStatus status) const {
    return withToken(
        jsonService(fmt::format("\t{{\n\t\t\"transactionStatus\": \"{}\"\n\t}}", toString(status).value())));
}

void RegistrationServices::configureDefaultResponses() {
    const Dictionary password{{"devicePassword", server().settings().devicePassword}};
    const auto credential = withToken(jsonService(writeJson(password)));
    const auto reboardedDevice = withToken(jsonService(reboardedDeviceJson));
    const auto reboardedAccount = withToken(jsonService(reboardedAccountJson));
    const auto accountSelection = jsonService(accountSelectionJson);
    const auto accounts = jsonService(accountsJson);
    const auto codeChallenge = jsonService(codeChallengeJson);

    route(Method::post, {registrationPhoneNumbers, reboardingPhoneNumbers}, Service201);
    route(Method::post, {registrationVerifyOtp, "public/reboarding/devices/current/verify-otp"}, Service204);
    route(Method::put, registrationCredential, credential);
    route(Method::post, reboardingCredential, credential);
    route(Method::put,
          {
              "public/reboarding/oauth2/devices/current",
              // With the character HYPHEN: not the route below that looks the same when printed.
              "public/reboarding/app\u2010switch\u2010oauth/devices/current",
              "public/reboarding/v2/debitcard-challenge/devices/current",
              reboardingKobilDevice,
          },
          reboardedDevice);
    route(Method::put, {registrationKobilUser, "public/reboarding/kobil/users/current"}, Service201);
    route(Method::get, registrationKobilStatus, getTransactionStatusService(VRXKobilTransactionStatus::ready));
    route(Method::get, reboardingKobilStatus, getTransactionStatusService(VRXKobilTransactionStatus::ready));
    route(Method::put, "public/reboarding/app-switch-oauth/devices/current", reboardedAccount);
    route(Method::put, "public/reboarding/debitcard-challenge/users/current/challenge", Service204);
    route(Method::put,
          {
              "public/reboarding/debitcard/devices/current",
              "public/reboarding/app-switch/devices/current",
              "public/reboarding/app-switch-token/devices/current",
              "public/reboarding/ebanking/devices/current",
          },
          reboardedAccount);
    route(Method::put, "public/registration/debitcard/users/current", jsonService(debitCardAccountsJson));
    route(Method::post,
          {
              "public/registration/oauth2/users/current/accounts/(.+)/select",
              "public/registration/app-switch-oauth/users/current/accounts/(.+)/select",
          },
          accountSelection);
    route(Method::put, registrationDebitCardChallenge, Service204);
    route(Method::post,
          {
              "public/registration/debitcard/users/current/accounts/(.+)/select",
              registrationDebitCardSelect,
              "public/registration/app-switch/users/current/accounts/(.+)/select",
              "public/registration/app-switch-token/users/current/accounts/(.+)/select",
              "public/registration/ebanking/users/current/accounts/(.+)/select",
              registrationKobilSelect,
          },
          accountSelection);
    route(Method::put,
          {
              "public/registration/oauth2/users/current",
              "public/registration/app-switch-oauth/users/current",
              registrationDebitCardUser,
              "public/registration/app-switch/users/current",
              "public/registration/app-switch-token/users/current",
              registrationEBankingUser,
          },
          accounts);
    route(Method::get, registrationKobilAccounts, accounts);
    route(Method::post,
          {"public/reboarding/devices/current/code-challenge", "public/registration/devices/current/code-challenge"},
          codeChallenge);
    route(Method::post, reboardingPinReset, Service204);
}

void RegistrationServices::configureDemoModeResponses() {
    route(Method::post, {registrationPhoneNumbers, reboardingPhoneNumbers}, Service201);
}

void RegistrationServices::configureMaintenance() {
    route(Method::post, registrationPhoneNumbers, Service503);
}

void RegistrationServices::configureMaintenanceWithMessage() {
    route(Method::post, registrationPhoneNumbers, jsonService(maintenanceJson, StatusCode::serviceUnavailable));
}

void RegistrationServices::configurePhoneNumberWrongFormat() {
    route(Method::post, registrationPhoneNumbers, Service400);
}

void RegistrationServices::configureUnknownError() {
    route(Method::post, registrationPhoneNumbers, Service500);
}

void RegistrationServices::configureOTPInvalid() {
    route(Method::post, registrationVerifyOtp, Service400);
}

void RegistrationServices::configurePINWrongFormat() {
    route(Method::put, registrationCredential, Service400);
}

void RegistrationServices::configureEBankingLoginFailed() {
    route(Method::put, registrationEBankingUser, Service400);
}

void RegistrationServices::configureResponseCodeInvalidDebitCard() {
    route(Method::put, registrationDebitCardChallenge, Service400);
}

void RegistrationServices::configureInvalidCredetials() {
    route(Method::put, registrationDebitCardUser, Service400);
}

void RegistrationServices::configureInvalidAccountSelected() {
    route(Method::post, registrationDebitCardSelect, Service404);
}

void RegistrationServices::configureKobilRegistrationContractNumberInvalid() {
    route(Method::put, registrationKobilUser, Service400);
}

void RegistrationServices::configureKobilRegistrationContractNumberInternalServerError() {
    route(Method::put, registrationKobilUser, Service500);
}

void RegistrationServices::configureKobilRegistrationCurrentStatus(VRXKobilTransactionStatus status) {
    route(Method::get, registrationKobilStatus, getTransactionStatusService(status));
}

void RegistrationServices::configureKobilOnboardingCurrentStatusServerError() {
    route(Method::get, registrationKobilStatus, Service500);
}

void RegistrationServices::configureKobilGetAccountsTransactionNotSuccessful() {
    route(Method::get, registrationKobilAccounts, Service403);
}

void RegistrationServices::configureKobilCompleteWithSelectedAccountInvalidAccount() {
    route(Method::post, registrationKobilSelect, Service404);
}

void RegistrationServices::configureWrongPIN() {
    route(Method::post, reboardingCredential, Service400);
}

void RegistrationServices::configureKobilReboardingCurrentStatus(VRXKobilTransactionStatus status) {
    route(Method::get, reboardingKobilStatus, getTransactionStatusService(status));
}

void RegistrationServices::configureKobilReboardingCurrentStatusServerError() {
    route(Method::get, reboardingKobilStatus, Service500);
}

void RegistrationServices::configureKobilCompleteWithDeviceInformationTransactionNotSuccessful() {
    route(Method::put, reboardingKobilDevice, Service403);
}

void RegistrationServices::configurePinResetDuringReboardingWrongPIN() {
    route(Method::post, reboardingPinReset, Service400);
}

void RegistrationServices::configurePinResetDuringReboardingInvalidDevice() {
    route(Method::post, reboardingPinReset, statusService(StatusCode::forbidden));
}

void RegistrationServices::configurePinResetDuringReboardingServerError() {
    route(Method::post, reboardingPinReset, Service500);
}

void RegistrationServices::configurePinResetDuringReboardingOK() {
    route(Method::post, reboardingPinReset, Service204);
}

}  // namespace fauxnet
