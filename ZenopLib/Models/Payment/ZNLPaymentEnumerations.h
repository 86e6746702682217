#pragma once

#include <Platform/Core/Json/Model.h>
#include <ZenopLib/Commons/Prelude.h>

namespace zenop {

/// A payment's status.
enum class ZNLPaymentInformationResponseState {
    canceled = 0,
    /// Customer and checkout are paired, but there is no order to confirm yet.
    customerPaired = 1,
    error = 2,
    successful = 3,
    /// The issuer wants more than the signature before the payment can be confirmed.
    waitingAdditionalAuthorization = 4,
    waitingConfirmation = 5,
    waitingConfirmationWithCoupon = 6,
};
const WireNames& wireNames(ZNLPaymentInformationResponseState);

/// How a payment reached the library.
enum class ZNLPaymentSource {
    /// A resolved code, an app switch or a pending payment.
    backendInitiated = 0,
    /// A check-in at a checkout beacon.
    beaconPairing = 1,
};

/// A source has no wire names, so `fromRawValue` does not know it.
std::optional<ZNLPaymentSource> paymentSourceFromRawValue(std::int64_t rawValue);

/// Where a payment started, as the backend names it.
enum class ZNLStartingOrigin {
    none = 0,
    externalApp = 1,
    externalWebBrowser = 2,
    qrCodeScan = 3,
    smallBusinessSolution = 4,
    zenopMore = 5,
    zenopMoreDigitalGoods = 6,
    userInput = 7,
};
const WireNames& wireNames(ZNLStartingOrigin);

/// The payments that a checkout beacon takes.
enum class ZNLPaymentMethod {
    none = 0,
    all = 1,
    offline = 2,
    online = 3,
};
const WireNames& wireNames(ZNLPaymentMethod);

}  // namespace zenop
