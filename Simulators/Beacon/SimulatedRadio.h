#pragma once

// The air around the phone, for tests, benchmarks and the demo. Devices advertise while some central scans, and every
// request is answered a little later on the radio's own queue, as a controller would:
//
//     auto radio = std::make_shared<simulators::SimulatedRadio>();
//     auto beacon = std::make_shared<simulators::SimulatedBeacon>(settings);
//     radio->add(beacon);
//     platform::Radio::setDefault(radio);

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include <Platform/Bluetooth/Radio.h>
#include <Platform/Core/Queues/Queue.h>
#include <Platform/Core/Queues/Timer.h>

namespace simulators {

class SimulatedRadio;

/// One device in the air. The radio calls it on its queue.
class SimulatedDevice {
public:
    struct Advertisement {
        platform::AdvertisementData data;
        int rssi = 0;
    };

    virtual ~SimulatedDevice() = default;

    virtual platform::Uuid identifier() const = 0;
    virtual platform::Seconds advertisingInterval() const = 0;

    /// What the device sends at this turn of its interval; nothing for a turn that the phone does not hear.
    virtual std::optional<Advertisement> advertise() = 0;

    // The device's side of a link. A device serves one link at a time.
    virtual bool acceptConnection() = 0;
    virtual void linkClosed() {}
    virtual std::vector<std::pair<platform::BluetoothUuid, std::vector<platform::RadioCharacteristic>>> services()
        const = 0;
    virtual platform::Result<platform::Bytes> read(const platform::BluetoothUuid& characteristic) = 0;
    virtual platform::Result<> write(const platform::BluetoothUuid& characteristic, platform::ByteView value,
                                     platform::WriteType type) = 0;

protected:
    friend class SimulatedRadio;

    /// Sends a value to the central that is connected and listens to `characteristic`.
    void notify(const platform::BluetoothUuid& service, const platform::BluetoothUuid& characteristic,
                platform::Bytes value) const;

    /// Ends the link as a device that walks away does.
    void dropLink() const;

private:
    std::weak_ptr<SimulatedRadio> radio_;
};

/// A radio of simulated devices. Any thread.
class SimulatedRadio final : public platform::Radio, public std::enable_shared_from_this<SimulatedRadio> {
public:
    /// Powered on.
    SimulatedRadio();
    ~SimulatedRadio() override;

    std::unique_ptr<platform::RadioSession> openSession(std::weak_ptr<platform::RadioListener> listener) override;

    /// Leaving the powered-on state ends every scan and link without a word, as the system does.
    void setState(platform::BluetoothState state);
    platform::BluetoothState state() const;

    void add(const std::shared_ptr<SimulatedDevice>& device);
    /// The device leaves the air; its link goes down.
    void remove(const std::shared_ptr<SimulatedDevice>& device);

    /// How long the radio takes to answer a request.
    void setLatency(platform::Seconds latency);
    /// Waits until the radio has handed on what was due by now.
    void waitUntilIdle() const;

    class Session;

private:
    friend class SimulatedDevice;
    struct Air;

    std::shared_ptr<Air> air_;
};

}  // namespace simulators
