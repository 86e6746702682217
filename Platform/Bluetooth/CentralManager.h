#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <vector>

#include <Platform/Bluetooth/Peripheral.h>
#include <Platform/Bluetooth/Radio.h>
#include <Platform/Core/Queues/Queue.h>

namespace platform {

/// What a central reports, on its queue.
class CentralManagerDelegate {
public:
    virtual ~CentralManagerDelegate() = default;

    virtual void centralManagerDidUpdateState(const std::shared_ptr<CentralManager>& central) = 0;
    virtual void didDiscoverPeripheral(const std::shared_ptr<CentralManager>&, const std::shared_ptr<Peripheral>&,
                                       const AdvertisementData&, int /*rssi*/) {}
    virtual void didConnectPeripheral(const std::shared_ptr<CentralManager>&, const std::shared_ptr<Peripheral>&) {}
    virtual void didFailToConnectPeripheral(const std::shared_ptr<CentralManager>&, const std::shared_ptr<Peripheral>&,
                                            const Error&) {}
    virtual void didDisconnectPeripheral(const std::shared_ptr<CentralManager>&, const std::shared_ptr<Peripheral>&,
                                         const std::optional<Error>&) {}
};

struct CentralManagerOptions {
    /// Whether the system may ask the user to switch Bluetooth on. There is no such dialogue here.
    bool showPowerAlert = true;
};

/// The phone's side of Bluetooth Low Energy: scans for peripherals and connects to them. Its delegate and the delegates
/// of its peripherals hear everything on the central's queue, one callback at a time. Any thread may call it.
///
/// It starts in the unknown state and reports the radio's state soon after its creation; without a radio that is the
/// unsupported state.
class CentralManager : public std::enable_shared_from_this<CentralManager> {
public:
    static std::shared_ptr<CentralManager> create(std::weak_ptr<CentralManagerDelegate> delegate, Queue queue,
                                                  CentralManagerOptions options = {},
                                                  std::shared_ptr<Radio> radio = Radio::defaultRadio());
    ~CentralManager();

    static BluetoothAuthorization authorization();

    BluetoothState state() const;
    const Queue& queue() const { return queue_; }

    std::shared_ptr<CentralManagerDelegate> delegate() const;
    void setDelegate(std::weak_ptr<CentralManagerDelegate> delegate);

    /// Held by whoever changes the delegate in several steps. Re-entrant.
    std::recursive_mutex& delegateMutex() const { return delegateMutex_; }

    /// Reports every advertisement when `allowDuplicates`, otherwise the first of each peripheral in this scan.
    void scanForPeripherals(std::vector<BluetoothUuid> services, bool allowDuplicates);
    void stopScan();
    bool isScanning() const;

    void connect(const std::shared_ptr<Peripheral>& peripheral);
    void cancelPeripheralConnection(const std::shared_ptr<Peripheral>& peripheral);

    /// The object of a device that the central has heard of and someone still holds.
    std::shared_ptr<Peripheral> retrievePeripheral(const Uuid& identifier) const;

private:
    friend class Peripheral;
    class Listener;

    CentralManager(std::weak_ptr<CentralManagerDelegate> delegate, Queue queue);

    // On the central's queue.
    std::shared_ptr<Peripheral> peripheralFor(const Uuid& identifier);
    void updateState(BluetoothState state);
    void handleDiscovery(const Uuid& device, const AdvertisementData& data, int rssi);
    void handleLinkChange(const Uuid& device, PeripheralState state, const std::optional<Error>& error, bool failed);
    void handleServices(const Uuid& device, const Result<std::vector<BluetoothUuid>>& services);
    void handleCharacteristics(const Uuid& device, const BluetoothUuid& service,
                               const Result<std::vector<RadioCharacteristic>>& characteristics);
    std::shared_ptr<Characteristic> find(const std::shared_ptr<Peripheral>& peripheral, const BluetoothUuid& service,
                                         const BluetoothUuid& characteristic) const;

    const Queue queue_;
    mutable std::recursive_mutex delegateMutex_;
    Locked<std::weak_ptr<CentralManagerDelegate>> delegate_;
    std::shared_ptr<Listener> listener_;
    std::unique_ptr<RadioSession> session_;

    mutable std::mutex mutex_;
    BluetoothState state_ = BluetoothState::unknown;
    bool scanning_ = false;
    bool allowDuplicates_ = false;
    std::set<Uuid> reportedInScan_;
    std::map<Uuid, std::weak_ptr<Peripheral>> peripherals_;
};

}  // namespace platform
