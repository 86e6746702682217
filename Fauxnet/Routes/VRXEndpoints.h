#pragma once

// A catalogue of backend paths, written like route patterns: without the leading "/". Being listed here does not give
// a path a route. Any thread.

#include <string>
#include <string_view>

namespace fauxnet::VRXEndpoints {

namespace Morvane {

inline constexpr std::string_view accountLimits = "external/users/current/limits";
inline constexpr std::string_view deviceInformation = "external/devices/current";
inline constexpr std::string_view validFundings = "external/users/current/validfundings";
inline constexpr std::string_view financialAccounts = "external/users/current/financialaccounts";
inline constexpr std::string_view defaultsFinancialAccount = "external/users/current/financialaccounts/defaults";
inline constexpr std::string_view financialAccountsOAuth = "external/users/current/oauth2/financialaccounts";
inline constexpr std::string_view bnplProfile = "external/users/current/bnpl-profile";
inline constexpr std::string_view bnplEligibility = "external/users/current/bnpl-eligibility";
inline constexpr std::string_view submitBnplPersonalData = "external/users/current/submit-bnpl-personal-data";
inline constexpr std::string_view backendRequestNamePath = "external/users/current/names";
inline constexpr std::string_view QRCodeVerify = "protected/users/current/qr-code/verify";
inline constexpr std::string_view TwoFactorAuthPinReset = "exposed/users/current/pin-reset";
inline constexpr std::string_view userInformation = "external/users/current";

/// One value for the whole process. Setting it moves the OAuth valid-fundings routes that are configured afterwards.
std::string validFundingsOAuth();
void setValidFundingsOAuth(std::string path);

std::string confirmFinancialAccount(std::string_view id);
std::string deleteFinancialAccount(std::string_view id);
std::string replaceFinancialAccount(std::string_view id);

/// The only builder that puts its argument in lower case.
std::string pinChange(std::string_view userUUID);

std::string TwoFactorAuthStartAuthorization(std::string_view issuerID);
std::string TwoFactorAuthCompleteAuthorization(std::string_view authorizationUuid);
std::string maintenanceStatusCheck(std::string_view issuerID);

}  // namespace Morvane

namespace Prepaid {

inline constexpr std::string_view setPinWithSecurityContact = "service/v3/privateCustomers/setPinWithSecurityContact";
inline constexpr std::string_view notificationSettings = "smartphone/service/v22/privateCustomers/notificationSettings";
inline constexpr std::string_view deviceConfiguration = "external/zenop-issuer/v3/devices/configurations";
inline constexpr std::string_view phoneNumberVerificationPath = "zenop-issuer/v1/mobileNumberVerifications";
inline constexpr std::string_view renewalCertificateServicePath =
    "external/zenop-issuer/v1/deviceCertificates/replacements";

}  // namespace Prepaid

}  // namespace fauxnet::VRXEndpoints
