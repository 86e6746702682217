#include <Platform/Bluetooth/Radio.h>

#include <Platform/Core/Utilities/Locked.h>

namespace platform {
namespace {

Locked<std::shared_ptr<Radio>>& currentRadio() {
    static auto& radio = *new Locked<std::shared_ptr<Radio>>();
    return radio;
}

}  // namespace

void Radio::setDefault(std::shared_ptr<Radio> radio) {
    currentRadio().set(std::move(radio));
}

std::shared_ptr<Radio> Radio::defaultRadio() {
    return currentRadio().get();
}

Error bluetoothError(BluetoothFailure failure, std::string description) {
    return Error::described(bluetoothErrorDomain, static_cast<int>(failure), std::move(description));
}

}  // namespace platform
