#pragma once

#include <memory>

#include <Platform/Bluetooth/CentralManager.h>

namespace beaconry {

class Beaconry;
class BLEBeaconConnection;

/// What a pairing and its connections need of the manager that started them.
class BeaconryPairingOwner {
public:
    virtual ~BeaconryPairingOwner() = default;

    virtual bool bluetoothOn() const = 0;

    /// The pairing has ended; the owner lets go of it when it is its current one.
    virtual void didCompletePairing(const std::shared_ptr<Beaconry>& pairing) = 0;

    /// While the owner is the central's delegate, it passes the link callbacks on to this connection.
    virtual void setLiveConnection(std::weak_ptr<BLEBeaconConnection> connection) = 0;

    /// The central's delegate when no connection is.
    virtual std::weak_ptr<platform::CentralManagerDelegate> centralManagerDelegate() = 0;
};

}  // namespace beaconry
