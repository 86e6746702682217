#pragma once

#include <memory>
#include <optional>
#include <string>

#include <Platform/Core/Time/Date.h>
#include <Platform/Core/Values/Bytes.h>
#include <ZenopLib/Commons/Prelude.h>
#include <ZenopLib/Models/Payment/ZNLMerchantInformation.h>
#include <ZenopLib/Models/Payment/ZNLPaymentInfo.h>
#include <ZenopLib/Modules/SmartBeaconModule/ZNLBeaconEntry.h>

namespace zenop {

class ZNLSmartBeaconService;

/// Hears every step of a check-in at a beacon, on the main queue. The merchant may be reported before or after the
/// pairing's success.
class ZNLBeaconDelegate {
public:
    virtual ~ZNLBeaconDelegate() = default;

    virtual void beaconServiceDidDetectBeacon(ZNLSmartBeaconService& service) = 0;
    virtual bool shouldStartPairingWithBeacon(ZNLSmartBeaconService& service, const ZNLBeaconEntry& beacon) = 0;
    virtual void didPairingStartedWithBeacon(ZNLSmartBeaconService& service, const ZNLBeaconEntry& beacon) = 0;
    /// The beacon answered the challenge; `isOnline` is the decision between an online and an offline payment.
    virtual void didPairingSucceedWithBeacon(ZNLSmartBeaconService& service, const ZNLBeaconEntry& beacon,
                                             bool isOnline) = 0;
    /// Once per pairing.
    virtual void didBeaconPairingFailed(ZNLSmartBeaconService& service, const Error& error) = 0;
    /// The offline authorisation reached the beacon.
    virtual void beaconServiceDidOfflineConfirmationSent(ZNLSmartBeaconService& service) = 0;
    /// The merchant, or nothing for an offline payment.
    virtual void didReceiveMerchantInfo(ZNLSmartBeaconService& service,
                                        const std::optional<ZNLMerchantInformationResponse>& merchant) = 0;
};

/// Checks the customer in at a checkout beacon, and decides between an online and an offline payment. Main queue.
///
/// Scanning begins only once the host calls `initialize`; the library never does.
class ZNLSmartBeaconService {
public:
    virtual ~ZNLSmartBeaconService() = default;

    /// A second call does nothing. Any thread.
    virtual void initialize() = 0;

    /// Ends the current pairing, if there is one.
    virtual void stopPairing() = 0;

    /// Ends an online check-in by writing the empty transaction code to the beacon.
    virtual void confirmOnlinePairing() = 0;

    /// Ends an offline check-in by writing the payment's authorisation to the beacon.
    virtual void confirmOfflinePayment(ByteView paymentSignature, std::string_view certificateFingerprint,
                                       const ZNLPaymentInfo& paymentInfo, const ZNLBeaconEntry& beaconEntry,
                                       ByteView hmac, Date timestamp,
                                       const std::optional<std::string>& financialAccountId) = 0;

    /// How long the merchant lookup may take before the payment goes offline.
    virtual void setPairingTimeout(Seconds timeout) = 0;

    /// Pairs with the beacon that the phone is held against.
    virtual void pairWithBeacon() = 0;

    virtual std::shared_ptr<ZNLBeaconDelegate> beaconDelegate() const = 0;
    /// Held weakly.
    virtual void setBeaconDelegate(std::weak_ptr<ZNLBeaconDelegate> delegate) = 0;
};

}  // namespace zenop
