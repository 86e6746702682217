#pragma once

// A user-on-file connection lets one merchant charge the customer without a confirmation for each payment.

#include <Platform/Core/Json/Model.h>
#include <ZenopLib/Commons/Prelude.h>

namespace zenop {

enum class ZNLUofConnectionState {
    ACTIVE = 0,
    CANCELLED = 1,
    EXPIRED = 2,
    PROCESSING = 3,
};
const WireNames& wireNames(ZNLUofConnectionState);

/// One connection.
struct ZNLUofConnectionResponse {
    Uuid certificateUuid;
    ZNLUofConnectionState connectionState{};
    Date creationDate;
    Uuid merchantLogoUuid;
    std::string merchantName;
    Uuid merchantUuid;
    /// Names the connection in updates and revocations.
    Uuid uofConnectionUuid;
    std::optional<Date> expirationDate;
    /// The account that this merchant charges.
    std::optional<std::string> preferredFinancialAccountId;

    using Connections = std::optional<std::vector<ZNLUofConnectionResponse>>;

    // The groupings keep the order. A connection is either active or passive; one that is processing is also active.
    static Connections activeConnections(Connections connections);
    static Connections passiveConnections(Connections connections);
    static Connections processingConnections(Connections connections);

    /// A copy of `original` in another state.
    static ZNLUofConnectionResponse connection(ZNLUofConnectionResponse original, ZNLUofConnectionState updatedState);
};
void describe(Fields& fields, ZNLUofConnectionResponse& connection);

/// The answer that lists the connections.
struct ZNLUofConnectionSearchResponse {
    std::optional<std::vector<ZNLUofConnectionResponse>> connections;
};
void describe(Fields& fields, ZNLUofConnectionSearchResponse& response);

/// The answer to a revocation.
struct ZNLUofConnectionStatusResponse {
    Uuid connectionUuid;
    ZNLUofConnectionState state{};
};
void describe(Fields& fields, ZNLUofConnectionStatusResponse& response);

/// The body that changes which account a merchant charges.
struct ZNLUofConnectionUpdateRequest {
    std::optional<std::string> preferredFinancialAccountId;
};
void describe(Fields& fields, ZNLUofConnectionUpdateRequest& request);

}  // namespace zenop
