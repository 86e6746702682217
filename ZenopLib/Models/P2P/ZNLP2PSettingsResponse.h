#pragma once

#include <Platform/Core/Json/Model.h>
#include <ZenopLib/Commons/Prelude.h>

namespace zenop {

/// Whether the customer may send and receive money, and which of their accounts receives it.
struct ZNLP2PSettingsResponse {
    bool hasDefaultReceivingAccount = false;
    /// This wallet's account is the one that receives.
    bool isDefaultReceivingAccount = false;
    bool isP2PEnabled = false;
    bool otherAccountsRegistered = false;
};
void describe(Fields& fields, ZNLP2PSettingsResponse& settings);

}  // namespace zenop
