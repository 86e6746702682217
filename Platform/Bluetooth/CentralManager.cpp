#include <Platform/Bluetooth/CentralManager.h>

#include <algorithm>

namespace platform {

/// Hands the radio's answers to the central's queue. The radio holds it weakly, and it holds the central weakly.
class CentralManager::Listener final : public RadioListener {
public:
    Listener(std::weak_ptr<CentralManager> central, Queue queue)
        : central_(std::move(central)), queue_(std::move(queue)) {}

    void radioStateChanged(BluetoothState state) override {
        onQueue([state](CentralManager& central) { central.updateState(state); });
    }

    void radioDiscovered(const Uuid& device, const AdvertisementData& data, int rssi) override {
        onQueue([device, data, rssi](CentralManager& central) { central.handleDiscovery(device, data, rssi); });
    }

    void radioConnected(const Uuid& device) override {
        onQueue([device](CentralManager& central) {
            central.handleLinkChange(device, PeripheralState::connected, std::nullopt, false);
        });
    }

    void radioFailedToConnect(const Uuid& device, const Error& error) override {
        onQueue([device, error](CentralManager& central) {
            central.handleLinkChange(device, PeripheralState::disconnected, error, true);
        });
    }

    void radioDisconnected(const Uuid& device, const std::optional<Error>& error) override {
        onQueue([device, error](CentralManager& central) {
            central.handleLinkChange(device, PeripheralState::disconnected, error, false);
        });
    }

    void radioDiscoveredServices(const Uuid& device, const Result<std::vector<BluetoothUuid>>& services) override {
        onQueue([device, services](CentralManager& central) { central.handleServices(device, services); });
    }

    void radioDiscoveredCharacteristics(const Uuid& device, const BluetoothUuid& service,
                                        const Result<std::vector<RadioCharacteristic>>& characteristics) override {
        onQueue([device, service, characteristics](CentralManager& central) {
            central.handleCharacteristics(device, service, characteristics);
        });
    }

    void radioDiscoveredDescriptors(const Uuid& device, const BluetoothUuid& service,
                                    const BluetoothUuid& characteristic,
                                    const Result<std::vector<BluetoothUuid>>& descriptors) override {
        onCharacteristic(device, service, characteristic,
                         [error = descriptors.failure()](const auto& peripheral, const auto& found) {
                             if (const auto delegate = peripheral->delegate()) {
                                 delegate->didDiscoverDescriptorsForCharacteristic(peripheral, found, error);
                             }
                         });
    }

    void radioUpdatedValue(const Uuid& device, const BluetoothUuid& service, const BluetoothUuid& characteristic,
                           const Result<Bytes>& value) override {
        onCharacteristic(device, service, characteristic, [value](const auto& peripheral, const auto& found) {
            if (value) found->value_.set(*value);
            if (const auto delegate = peripheral->delegate()) {
                delegate->didUpdateValueForCharacteristic(peripheral, found, value.failure());
            }
        });
    }

    void radioWroteValue(const Uuid& device, const BluetoothUuid& service, const BluetoothUuid& characteristic,
                         const Result<>& outcome) override {
        onCharacteristic(device, service, characteristic,
                         [error = outcome.failure()](const auto& peripheral, const auto& found) {
                             if (const auto delegate = peripheral->delegate()) {
                                 delegate->didWriteValueForCharacteristic(peripheral, found, error);
                             }
                         });
    }

    void radioUpdatedNotificationState(const Uuid& device, const BluetoothUuid& service,
                                       const BluetoothUuid& characteristic, const Result<bool>& notifying) override {
        onCharacteristic(device, service, characteristic, [notifying](const auto& peripheral, const auto& found) {
            if (notifying) found->isNotifying_.set(*notifying);
            if (const auto delegate = peripheral->delegate()) {
                delegate->didUpdateNotificationStateForCharacteristic(peripheral, found, notifying.failure());
            }
        });
    }

private:
    template <class Body>
    void onQueue(Body body) const {
        queue_.post([central = central_, body = std::move(body)]() mutable {
            if (const auto alive = central.lock()) body(*alive);
        });
    }

    template <class Body>
    void onCharacteristic(const Uuid& device, const BluetoothUuid& service, const BluetoothUuid& characteristic,
                          Body body) const {
        onQueue([=](CentralManager& central) {
            const auto peripheral = central.retrievePeripheral(device);
            if (!peripheral) return;
            if (const auto found = central.find(peripheral, service, characteristic)) body(peripheral, found);
        });
    }

    const std::weak_ptr<CentralManager> central_;
    const Queue queue_;
};

CentralManager::CentralManager(std::weak_ptr<CentralManagerDelegate> delegate, Queue queue)
    : queue_(std::move(queue)), delegate_(std::move(delegate)) {}

std::shared_ptr<CentralManager> CentralManager::create(std::weak_ptr<CentralManagerDelegate> delegate, Queue queue,
                                                       CentralManagerOptions /*options*/,
                                                       std::shared_ptr<Radio> radio) {
    std::shared_ptr<CentralManager> central(new CentralManager(std::move(delegate), std::move(queue)));
    central->listener_ = std::make_shared<Listener>(central, central->queue_);
    if (radio) {
        central->session_ = radio->openSession(central->listener_);
    } else {
        central->listener_->radioStateChanged(BluetoothState::unsupported);
    }
    return central;
}

CentralManager::~CentralManager() = default;

BluetoothAuthorization CentralManager::authorization() {
    const auto radio = Radio::defaultRadio();
    return radio ? radio->authorization() : BluetoothAuthorization::allowedAlways;
}

BluetoothState CentralManager::state() const {
    const std::lock_guard lock(mutex_);
    return state_;
}

std::shared_ptr<CentralManagerDelegate> CentralManager::delegate() const {
    return delegate_.get().lock();
}

void CentralManager::setDelegate(std::weak_ptr<CentralManagerDelegate> delegate) {
    const std::lock_guard lock(delegateMutex_);
    delegate_.set(std::move(delegate));
}

void CentralManager::scanForPeripherals(std::vector<BluetoothUuid> services, bool allowDuplicates) {
    {
        const std::lock_guard lock(mutex_);
        if (state_ != BluetoothState::poweredOn || !session_) return;
        scanning_ = true;
        allowDuplicates_ = allowDuplicates;
        reportedInScan_.clear();
    }
    session_->startScan(std::move(services), allowDuplicates);
}

void CentralManager::stopScan() {
    {
        const std::lock_guard lock(mutex_);
        if (!scanning_) return;
        scanning_ = false;
        reportedInScan_.clear();
    }
    if (session_) session_->stopScan();
}

bool CentralManager::isScanning() const {
    const std::lock_guard lock(mutex_);
    return scanning_;
}

void CentralManager::connect(const std::shared_ptr<Peripheral>& peripheral) {
    if (!peripheral || !session_) return;
    peripheral->state_.set(PeripheralState::connecting);
    session_->connect(peripheral->identifier());
}

void CentralManager::cancelPeripheralConnection(const std::shared_ptr<Peripheral>& peripheral) {
    if (!peripheral || !session_) return;
    if (peripheral->state() != PeripheralState::disconnected) peripheral->state_.set(PeripheralState::disconnecting);
    session_->disconnect(peripheral->identifier());
}

std::shared_ptr<Peripheral> CentralManager::retrievePeripheral(const Uuid& identifier) const {
    const std::lock_guard lock(mutex_);
    const auto found = peripherals_.find(identifier);
    return found == peripherals_.end() ? nullptr : found->second.lock();
}

std::shared_ptr<Peripheral> CentralManager::peripheralFor(const Uuid& identifier) {
    const std::lock_guard lock(mutex_);
    auto& slot = peripherals_[identifier];
    if (auto peripheral = slot.lock()) return peripheral;
    std::erase_if(peripherals_, [](const auto& entry) { return entry.second.expired(); });
    auto peripheral = std::make_shared<Peripheral>(identifier, weak_from_this());
    peripherals_[identifier] = peripheral;
    return peripheral;
}

void CentralManager::updateState(BluetoothState state) {
    std::vector<std::shared_ptr<Peripheral>> linked;
    {
        const std::lock_guard lock(mutex_);
        state_ = state;
        if (state != BluetoothState::poweredOn) {
            scanning_ = false;
            for (const auto& [identifier, weak] : peripherals_) {
                if (auto peripheral = weak.lock()) linked.push_back(std::move(peripheral));
            }
        }
    }
    // Without power every link is gone, and nobody is told of each one.
    for (const auto& peripheral : linked) {
        peripheral->state_.set(PeripheralState::disconnected);
        peripheral->services_.set({});
    }
    if (const auto delegate = this->delegate()) delegate->centralManagerDidUpdateState(shared_from_this());
}

void CentralManager::handleDiscovery(const Uuid& device, const AdvertisementData& data, int rssi) {
    {
        const std::lock_guard lock(mutex_);
        if (!scanning_) return;
        if (!allowDuplicates_ && !reportedInScan_.insert(device).second) return;
    }
    const auto peripheral = peripheralFor(device);
    if (data.localName) peripheral->name_.set(data.localName);
    if (const auto delegate = this->delegate())
        delegate->didDiscoverPeripheral(shared_from_this(), peripheral, data, rssi);
}

void CentralManager::handleLinkChange(const Uuid& device, PeripheralState state, const std::optional<Error>& error,
                                      bool failed) {
    const auto peripheral = retrievePeripheral(device);
    if (!peripheral) return;
    peripheral->state_.set(state);
    if (state == PeripheralState::disconnected) peripheral->services_.set({});
    const auto delegate = this->delegate();
    if (!delegate) return;
    if (state == PeripheralState::connected) {
        delegate->didConnectPeripheral(shared_from_this(), peripheral);
    } else if (failed) {
        delegate->didFailToConnectPeripheral(shared_from_this(), peripheral,
                                             error.value_or(bluetoothError(BluetoothFailure::unknown, "")));
    } else {
        delegate->didDisconnectPeripheral(shared_from_this(), peripheral, error);
    }
}

void CentralManager::handleServices(const Uuid& device, const Result<std::vector<BluetoothUuid>>& services) {
    const auto peripheral = retrievePeripheral(device);
    if (!peripheral) return;
    if (services) {
        auto known = peripheral->services();
        for (const BluetoothUuid& uuid : *services) {
            if (std::ranges::none_of(known, [&](const auto& service) { return service->uuid() == uuid; })) {
                known.push_back(std::make_shared<Service>(uuid, peripheral));
            }
        }
        peripheral->services_.set(std::move(known));
    }
    if (const auto delegate = peripheral->delegate()) delegate->didDiscoverServices(peripheral, services.failure());
}

void CentralManager::handleCharacteristics(const Uuid& device, const BluetoothUuid& uuid,
                                           const Result<std::vector<RadioCharacteristic>>& characteristics) {
    const auto peripheral = retrievePeripheral(device);
    if (!peripheral) return;
    const auto services = peripheral->services();
    const auto service = std::ranges::find(services, uuid, &Service::uuid);
    if (service == services.end()) return;
    if (characteristics) {
        auto known = (*service)->characteristics();
        for (const RadioCharacteristic& description : *characteristics) {
            if (std::ranges::none_of(known, [&](const auto& found) { return found->uuid() == description.uuid; })) {
                known.push_back(std::make_shared<Characteristic>(description, *service));
            }
        }
        (*service)->characteristics_.set(std::move(known));
    }
    if (const auto delegate = peripheral->delegate()) {
        delegate->didDiscoverCharacteristicsForService(peripheral, *service, characteristics.failure());
    }
}

std::shared_ptr<Characteristic> CentralManager::find(const std::shared_ptr<Peripheral>& peripheral,
                                                     const BluetoothUuid& service,
                                                     const BluetoothUuid& characteristic) const {
    for (const auto& candidate : peripheral->services()) {
        if (candidate->uuid() != service) continue;
        for (const auto& found : candidate->characteristics()) {
            if (found->uuid() == characteristic) return found;
        }
    }
    return nullptr;
}

}  // namespace platform
