#pragma once

// The radio of a Linux host, through the Bluetooth daemon on the system bus. A host selects it in one line:
//
//     platform::Radio::setDefault(platform::BlueZRadio::create());
//
// It speaks to the daemon from a thread of its own and never waits on a queue for an answer. Without a system bus, a
// daemon or an adapter the centrals are in the unsupported state; they follow the daemon when it comes and goes.

#include <memory>

#include <Platform/Bluetooth/Radio.h>

namespace platform {

/// Any thread.
class BlueZRadio final : public Radio {
public:
    /// Uses the first adapter that the daemon lists.
    static std::shared_ptr<BlueZRadio> create();
    ~BlueZRadio() override;

    std::unique_ptr<RadioSession> openSession(std::weak_ptr<RadioListener> listener) override;

    /// Denied once the bus has refused the daemon's objects to this process.
    BluetoothAuthorization authorization() const override;

    class Hub;

private:
    explicit BlueZRadio(std::shared_ptr<Hub> hub);

    const std::shared_ptr<Hub> hub_;
};

}  // namespace platform
