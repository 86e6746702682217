#include <Fauxnet/Routes/VRXEndpoints.h>

#include <fmt/core.h>

#include <Fauxnet/Commons/Prelude.h>
#include <Platform/Core/Text/Unicode.h>
#include <Platform/Core/Utilities/Locked.h>

namespace fauxnet::VRXEndpoints::Morvane {
namespace {

Locked<std::string>& validFundingsOAuthPath() {
    static Locked<std::string> path("external/users/current/oauth2/validfundings");
    return path;
}

}  // namespace

std::string validFundingsOAuth() {
    return validFundingsOAuthPath().get();
}

void setValidFundingsOAuth(std::string path) {
    validFundingsOAuthPath().set(std::move(path));
}

std::string confirmFinancialAccount(std::string_view id) {
    return fmt::format("external/financialaccounts/{}/confirm", id);
}

std::string deleteFinancialAccount(std::string_view id) {
    return fmt::format("external/financialaccounts/{}", id);
}

std::string replaceFinancialAccount(std::string_view id) {
    return fmt::format("external/financialaccounts/{}/replace", id);
}

std::string pinChange(std::string_view userUUID) {
    return fmt::format("v1/users/{}", toLower(userUUID));
}

std::string TwoFactorAuthStartAuthorization(std::string_view issuerID) {
    return fmt::format("exposed/issuers/{}/authorization", issuerID);
}

std::string TwoFactorAuthCompleteAuthorization(std::string_view authorizationUuid) {
    return fmt::format("exposed/authorization/{}/authorization", authorizationUuid);
}

std::string maintenanceStatusCheck(std::string_view issuerID) {
    return fmt::format("appbackend/issuers/{}/maintenance", issuerID);
}

}  // namespace fauxnet::VRXEndpoints::Morvane
