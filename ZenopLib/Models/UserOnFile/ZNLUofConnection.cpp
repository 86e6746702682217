#include <ZenopLib/Models/UserOnFile/ZNLUofConnection.h>

#include <algorithm>
#include <initializer_list>

#include <Platform/Core/Json/Coding.h>

namespace zenop {

namespace {

using Connections = ZNLUofConnectionResponse::Connections;

Connections inStates(Connections connections, std::initializer_list<ZNLUofConnectionState> states) {
    if (connections) {
        std::erase_if(*connections, [&](const ZNLUofConnectionResponse& connection) {
            return std::ranges::find(states, connection.connectionState) == states.end();
        });
    }
    return connections;
}

}  // namespace

const WireNames& wireNames(ZNLUofConnectionState) {
    using enum ZNLUofConnectionState;
    static const WireNames names(
        "ZNLUofConnectionState",
        {{ACTIVE, "ACTIVE"}, {CANCELLED, "CANCELLED"}, {EXPIRED, "EXPIRED"}, {PROCESSING, "PROCESSING"}});
    return names;
}

void describe(Fields& fields, ZNLUofConnectionResponse& connection) {
    fields.type("ZNLUofConnectionResponse");
    fields.required("certificateUuid", connection.certificateUuid);
    fields.required("connectionState", connection.connectionState);
    fields.required("creationDate", connection.creationDate);
    fields.required("merchantLogoUuid", connection.merchantLogoUuid);
    fields.required("merchantName", connection.merchantName);
    fields.required("merchantUuid", connection.merchantUuid);
    fields.required("uofConnectionUuid", connection.uofConnectionUuid);
    fields.optional("expirationDate", connection.expirationDate);
    fields.optional("preferredFinancialAccountId", connection.preferredFinancialAccountId);
}

Connections ZNLUofConnectionResponse::activeConnections(Connections connections) {
    return inStates(std::move(connections), {ZNLUofConnectionState::ACTIVE, ZNLUofConnectionState::PROCESSING});
}

Connections ZNLUofConnectionResponse::passiveConnections(Connections connections) {
    return inStates(std::move(connections), {ZNLUofConnectionState::CANCELLED, ZNLUofConnectionState::EXPIRED});
}

Connections ZNLUofConnectionResponse::processingConnections(Connections connections) {
    return inStates(std::move(connections), {ZNLUofConnectionState::PROCESSING});
}

ZNLUofConnectionResponse ZNLUofConnectionResponse::connection(ZNLUofConnectionResponse original,
                                                              ZNLUofConnectionState updatedState) {
    original.connectionState = updatedState;
    return original;
}

void describe(Fields& fields, ZNLUofConnectionSearchResponse& response) {
    fields.type("ZNLUofConnectionSearchResponse");
    fields.ifPresent("connections", response.connections);
}

void describe(Fields& fields, ZNLUofConnectionStatusResponse& response) {
    fields.type("ZNLUofConnectionStatusResponse");
    fields.required("connectionUuid", response.connectionUuid);
    fields.required("state", response.state);
}

void describe(Fields& fields, ZNLUofConnectionUpdateRequest& request) {
    fields.type("ZNLUofConnectionUpdateRequest");
    fields.ifPresent("preferredFinancialAccountId", request.preferredFinancialAccountId);
}

}  // namespace zenop
