#pragma once

// The messages by which a merchant's user-on-file offer becomes a connection.

#include <Platform/Core/Json/Model.h>
#include <ZenopLib/Commons/Prelude.h>
#include <ZenopLib/Models/UserOnFile/ZNLUofConnection.h>

namespace zenop {

/// The merchant's offer, as a resolved code brings it.
struct ZNLUofRegistrationResponse {
    /// PEM text, for the device to sign.
    std::string certificateSigningRequest;
    /// With `expirationDate`, the validity that the device grants by default.
    Date creationDate;
    Date expirationDate;
    Uuid orderUuid;
    std::optional<Uuid> merchantLogoUuid;
    std::optional<std::string> merchantName;
    std::optional<Uuid> merchantUuid;
};
void describe(Fields& fields, ZNLUofRegistrationResponse& offer);

/// The certificate that the device issued for an offer, with its validity.
struct ZNLUofRegistrationRequest {
    Date creationDate;
    Date expirationDate;
    Uuid orderUuid;
    /// PEM text.
    std::string signatureCertificate;
    std::string signatureCertificateFingerprint;
};
void describe(Fields& fields, ZNLUofRegistrationRequest& request);

enum class ZNLUofConnectionRegistrationState {
    error = 0,
    successful = 1,
    /// The device knows no state yet.
    unknown = 2,
    waitingMerchantConfirmation = 3,
};
const WireNames& wireNames(ZNLUofConnectionRegistrationState);

struct ZNLUofConnectionRegistrationStateResponse {
    ZNLUofConnectionRegistrationState registrationState{};
    std::optional<ZNLUofConnectionResponse> connection;
};
void describe(Fields& fields, ZNLUofConnectionRegistrationStateResponse& response);

/// One answer of the registration's long poll.
struct ZNLMonitorUofRegistrationResponse {
    /// Milliseconds until the next poll.
    std::int64_t pollingInterval = 0;
    /// Absent while there is nothing to report.
    std::optional<ZNLUofConnectionRegistrationStateResponse> uofConnectionRegistrationState;
};
void describe(Fields& fields, ZNLMonitorUofRegistrationResponse& response);

enum class ZNLUofRegistrationOrderState {
    canceledByApp = 0,
    canceledByMerchant = 1,
    canceledByPrivatecustomer = 2,
    failed = 3,
    received = 4,
    successful = 5,
    waitingAuthorization = 6,
    waitingMerchantUpdate = 7,
};
const WireNames& wireNames(ZNLUofRegistrationOrderState);

/// The answer to a registration's cancellation.
struct ZNLCancelUofRegistrationStatusResponse {
    ZNLUofRegistrationOrderState orderState{};
    Uuid orderUuid;
};
void describe(Fields& fields, ZNLCancelUofRegistrationStatusResponse& response);

}  // namespace zenop
