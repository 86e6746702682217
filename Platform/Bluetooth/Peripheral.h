#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <Platform/Bluetooth/Radio.h>
#include <Platform/Core/Utilities/Locked.h>

namespace platform {

class CentralManager;
class Peripheral;
class Service;

/// A value of a peripheral's service. Its value and notifying state are those of the last answer. Any thread.
class Characteristic {
public:
    Characteristic(const RadioCharacteristic& description, std::weak_ptr<Service> service);

    const BluetoothUuid& uuid() const { return uuid_; }
    CharacteristicProperties properties() const { return properties_; }
    std::shared_ptr<Service> service() const { return service_.lock(); }

    std::optional<Bytes> value() const { return value_.get(); }
    bool isNotifying() const { return isNotifying_.get(); }

private:
    friend class CentralManager;

    const BluetoothUuid uuid_;
    const CharacteristicProperties properties_;
    const std::weak_ptr<Service> service_;
    Locked<std::optional<Bytes>> value_;
    Locked<bool> isNotifying_;
};

/// A service of a peripheral, with the characteristics discovered so far. Any thread.
class Service {
public:
    Service(BluetoothUuid uuid, std::weak_ptr<Peripheral> peripheral)
        : uuid_(uuid), peripheral_(std::move(peripheral)) {}

    const BluetoothUuid& uuid() const { return uuid_; }
    std::shared_ptr<Peripheral> peripheral() const { return peripheral_.lock(); }
    std::vector<std::shared_ptr<Characteristic>> characteristics() const { return characteristics_.get(); }

private:
    friend class CentralManager;

    const BluetoothUuid uuid_;
    const std::weak_ptr<Peripheral> peripheral_;
    Locked<std::vector<std::shared_ptr<Characteristic>>> characteristics_;
};

/// The answers to a peripheral's requests, on its central's queue.
class PeripheralDelegate {
public:
    virtual ~PeripheralDelegate() = default;

    virtual void didDiscoverServices(const std::shared_ptr<Peripheral>&, const std::optional<Error>&) {}
    virtual void didDiscoverCharacteristicsForService(const std::shared_ptr<Peripheral>&,
                                                      const std::shared_ptr<Service>&, const std::optional<Error>&) {}
    virtual void didDiscoverDescriptorsForCharacteristic(const std::shared_ptr<Peripheral>&,
                                                         const std::shared_ptr<Characteristic>&,
                                                         const std::optional<Error>&) {}
    virtual void didUpdateValueForCharacteristic(const std::shared_ptr<Peripheral>&,
                                                 const std::shared_ptr<Characteristic>&, const std::optional<Error>&) {}
    virtual void didWriteValueForCharacteristic(const std::shared_ptr<Peripheral>&,
                                                const std::shared_ptr<Characteristic>&, const std::optional<Error>&) {}
    virtual void didUpdateNotificationStateForCharacteristic(const std::shared_ptr<Peripheral>&,
                                                             const std::shared_ptr<Characteristic>&,
                                                             const std::optional<Error>&) {}
};

enum class PeripheralState { disconnected, connecting, connected, disconnecting };

/// A remote device that one central has heard of. The central gives the same object for the same device while anyone
/// holds it. Requests may come from any thread; their answers reach the delegate on the central's queue.
class Peripheral : public std::enable_shared_from_this<Peripheral> {
public:
    Peripheral(Uuid identifier, std::weak_ptr<CentralManager> central);

    const Uuid& identifier() const { return identifier_; }
    std::optional<std::string> name() const { return name_.get(); }
    PeripheralState state() const { return state_.get(); }
    std::vector<std::shared_ptr<Service>> services() const { return services_.get(); }

    std::shared_ptr<PeripheralDelegate> delegate() const { return delegate_.get().lock(); }
    void setDelegate(std::weak_ptr<PeripheralDelegate> delegate) { delegate_.set(std::move(delegate)); }

    void discoverServices();
    void discoverCharacteristics(const std::shared_ptr<Service>& service);
    void discoverDescriptors(const std::shared_ptr<Characteristic>& characteristic);
    void readValue(const std::shared_ptr<Characteristic>& characteristic);
    void writeValue(ByteView value, const std::shared_ptr<Characteristic>& characteristic, WriteType type);
    void setNotifyValue(bool enabled, const std::shared_ptr<Characteristic>& characteristic);

private:
    friend class CentralManager;

    /// Runs `body` with the session of the central, while it lives.
    template <class Body>
    void withSession(Body&& body) const;

    const Uuid identifier_;
    const std::weak_ptr<CentralManager> central_;
    Locked<std::optional<std::string>> name_;
    Locked<PeripheralState> state_;
    Locked<std::vector<std::shared_ptr<Service>>> services_;
    Locked<std::weak_ptr<PeripheralDelegate>> delegate_;
};

}  // namespace platform
