#include <ZenopLib/Models/P2P/ZNLP2PSettingsResponse.h>

#include <Platform/Core/Json/Coding.h>

namespace zenop {

void describe(Fields& fields, ZNLP2PSettingsResponse& settings) {
    fields.type("ZNLP2PSettingsResponse");
    fields.required("hasDefaultReceivingAccount", settings.hasDefaultReceivingAccount);
    fields.required("isDefaultReceivingAccount", settings.isDefaultReceivingAccount);
    fields.required("isP2PEnabled", settings.isP2PEnabled);
    fields.required("otherAccountsRegistered", settings.otherAccountsRegistered);
}

}  // namespace zenop
