#include <Platform/Bluetooth/Peripheral.h>

#include <Platform/Bluetooth/CentralManager.h>

namespace platform {
namespace {

struct Address {
    BluetoothUuid service;
    BluetoothUuid characteristic;
};

std::optional<Address> addressOf(const std::shared_ptr<Characteristic>& characteristic) {
    if (!characteristic) return std::nullopt;
    const auto service = characteristic->service();
    if (!service) return std::nullopt;
    return Address{service->uuid(), characteristic->uuid()};
}

}  // namespace

Characteristic::Characteristic(const RadioCharacteristic& description, std::weak_ptr<Service> service)
    : uuid_(description.uuid), properties_(description.properties), service_(std::move(service)) {}

Peripheral::Peripheral(Uuid identifier, std::weak_ptr<CentralManager> central)
    : identifier_(identifier), central_(std::move(central)) {}

template <class Body>
void Peripheral::withSession(Body&& body) const {
    if (const auto central = central_.lock(); central && central->session_) body(*central->session_);
}

void Peripheral::discoverServices() {
    withSession([&](RadioSession& session) { session.discoverServices(identifier_); });
}

void Peripheral::discoverCharacteristics(const std::shared_ptr<Service>& service) {
    if (service)
        withSession([&](RadioSession& session) { session.discoverCharacteristics(identifier_, service->uuid()); });
}

void Peripheral::discoverDescriptors(const std::shared_ptr<Characteristic>& characteristic) {
    const auto address = addressOf(characteristic);
    if (address) {
        withSession([&](RadioSession& session) {
            session.discoverDescriptors(identifier_, address->service, address->characteristic);
        });
    }
}

void Peripheral::readValue(const std::shared_ptr<Characteristic>& characteristic) {
    const auto address = addressOf(characteristic);
    if (address) {
        withSession(
            [&](RadioSession& session) { session.readValue(identifier_, address->service, address->characteristic); });
    }
}

void Peripheral::writeValue(ByteView value, const std::shared_ptr<Characteristic>& characteristic, WriteType type) {
    const auto address = addressOf(characteristic);
    if (address) {
        withSession([&](RadioSession& session) {
            session.writeValue(identifier_, address->service, address->characteristic,
                               Bytes(value.begin(), value.end()), type);
        });
    }
}

void Peripheral::setNotifyValue(bool enabled, const std::shared_ptr<Characteristic>& characteristic) {
    const auto address = addressOf(characteristic);
    if (address) {
        withSession([&](RadioSession& session) {
            session.setNotifyValue(identifier_, address->service, address->characteristic, enabled);
        });
    }
}

}  // namespace platform
