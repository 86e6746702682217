#pragma once

#include <Platform/Core/Time/Date.h>
#include <ZenopLib/Commons/Prelude.h>

namespace zenop {

/// Checks the customer in at a checkout beacon, and decides between an online and an offline payment. Main queue.
///
/// Scanning begins only once the host calls `initialize`; the library never does.
class ZNLSmartBeaconService {
public:
    virtual ~ZNLSmartBeaconService() = default;

    /// A second call does nothing.
    virtual void initialize() = 0;

    /// Ends the current pairing, if there is one.
    virtual void stopPairing() = 0;

    /// Ends an online check-in by writing the empty transaction code to the beacon.
    virtual void confirmOnlinePairing() = 0;

    /// How long the merchant lookup may take before the payment goes offline.
    virtual void setPairingTimeout(Seconds timeout) = 0;

    /// Pairs with the beacon that the phone is held against.
    virtual void pairWithBeacon() = 0;
};

}  // namespace zenop
