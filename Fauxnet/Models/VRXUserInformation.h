#pragma once

#include <Fauxnet/Commons/Prelude.h>
#include <Platform/Core/Json/Model.h>

namespace fauxnet {

/// The current user's record. Its dates are written in the device's time zone.
struct VRXUserInformation {
    std::optional<bool> addedValueServicesEnabled;
    std::optional<Date> birthdate;
    std::optional<std::string> firstName;
    std::optional<std::string> lastName;
    std::optional<float> paymentConfirmationLimitAmount;
    std::optional<std::string> paymentConfirmationLimitCurrency;
    /// The mock writes "STRONG" or "WEAK".
    std::optional<std::string> authenticationLevel;
    std::optional<std::int64_t> agbVersion;
    std::optional<Date> registrationDate;
    std::optional<std::string> zenopFinancialAccountId;
};
void describe(Fields& fields, VRXUserInformation& user);

}  // namespace fauxnet
