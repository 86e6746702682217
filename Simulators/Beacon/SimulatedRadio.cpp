/*
 * Plays the phone's Bluetooth controller: sessions make requests, simulated devices answer, and
 * listeners hear the results on one serial queue. Sessions and device slots live in a shared Air,
 * held by the radio, its sessions and the queued work alike, so a late answer still finds its
 * state after the radio is gone. Scan and power changes adjust the advertising timers without
 * delay, while connects, link requests and notifications wait out the latency first. Because the
 * world may change during that wait, delayed work carries identifiers and looks up session, slot
 * and link again when it runs.
 */
#include <Simulators/Beacon/SimulatedRadio.h>

#include <algorithm>
#include <atomic>

namespace simulators {

using namespace platform;

// The maps and the attempt counter are touched on the queue alone and so need no lock. `state` and
// `latency` are atomic because callers read and set them from their own threads. An Air must be
// owned by a shared_ptr, since later() and updateAdvertising() derive their pointers from that
// ownership.
struct SimulatedRadio::Air : std::enable_shared_from_this<Air> {
    struct SessionState {
        // Locked anew for each delivery, so a listener that has gone away is skipped and is not
        // kept alive by the radio.
        std::weak_ptr<RadioListener> listener;
        bool scanning = false;
        std::vector<BluetoothUuid> filter;
        // The characteristics switched on, by device. unlink() drops a device's entry, so a new
        // link starts with no subscriptions.
        std::map<Uuid, std::set<BluetoothUuid>> notifying;
        /// The attempts still under way, by device.
        std::map<Uuid, std::uint64_t> connecting;
    };

    struct DeviceSlot {
        std::shared_ptr<SimulatedDevice> device;
        Timer advertising;
        // The number of the session that holds the link, or empty while the device is free. An
        // empty optional equals no number, so comparing it with a session number needs no separate
        // check.
        std::optional<int> session;
    };

    const Queue queue = Queue::serial("simulated radio");
    std::atomic<BluetoothState> state = BluetoothState::poweredOn;
    std::atomic<double> latency = 0.005;

    // On the queue.
    std::uint64_t attempts = 0;
    std::map<int, SessionState> sessions;
    std::map<Uuid, DeviceSlot> devices;

    // Runs `work` on the queue once the latency has passed. The latency is read here, so changing
    // it later does not move work already scheduled. The captured pointer keeps the Air alive
    // until the work has run.
    void later(std::function<void(Air&)> work) {
        queue.postAfter(Seconds(latency.load()), [self = shared_from_this(), work = std::move(work)] { work(*self); });
    }

    std::shared_ptr<RadioListener> listenerOf(int session) const {
        const auto found = sessions.find(session);
        return found == sessions.end() ? nullptr : found->second.listener.lock();
    }

    bool isLinked(int session, const Uuid& device) const {
        const auto found = devices.find(device);
        return found != devices.end() && found->second.session == session;
    }

    // Brings the timers in line with the present state, and so must run after every change to the
    // scans, the power state or the devices. Timers that are already active are left alone, which
    // keeps a device's rhythm when a second session starts to scan.
    void updateAdvertising() {
        const bool heard = state == BluetoothState::poweredOn &&
                           std::ranges::any_of(sessions, [](const auto& entry) { return entry.second.scanning; });
        for (auto& [identifier, slot] : devices) {
            if (!heard) {
                slot.advertising.cancel();
            } else if (!slot.advertising.isActive()) {
                // The timer sits inside the Air, so a strong pointer in its callback would be a
                // cycle that keeps both alive. The callback also takes the identifier, not the
                // slot, because the device may be removed between two turns.
                slot.advertising =
                    Timer::repeating(queue, slot.device->advertisingInterval(), [weak = weak_from_this(), identifier] {
                        if (const auto air = weak.lock()) air->advertise(identifier);
                    });
            }
        }
    }

    void advertise(const Uuid& identifier) {
        const auto slot = devices.find(identifier);
        if (slot == devices.end()) return;
        // The device is asked once per turn, before the sessions are walked, so that all scanning
        // sessions hear the same advertisement however many there are.
        const auto advertisement = slot->second.device->advertise();
        if (!advertisement) return;
        for (const auto& [number, session] : sessions) {
            if (!session.scanning) continue;
            // An empty filter lets everything through; otherwise one shared service is enough.
            // With a filter of {A, B}, a device that advertises {B, C} is reported and one that
            // advertises {C} is not.
            const bool wanted = session.filter.empty() ||
                                std::ranges::any_of(advertisement->data.serviceUuids, [&](const BluetoothUuid& uuid) {
                                    return std::ranges::find(session.filter, uuid) != session.filter.end();
                                });
            if (!wanted) continue;
            if (const auto listener = session.listener.lock()) {
                listener->radioDiscovered(identifier, advertisement->data, advertisement->rssi);
            }
        }
    }

    /// Ends a link; the central hears of it when `error` is given or it asked.
    void unlink(const Uuid& identifier, const std::optional<Error>& error, bool tell) {
        const auto slot = devices.find(identifier);
        if (slot == devices.end() || !slot->second.session) return;
        // The slot is freed before the device and the listener are called, so both already find
        // the link gone. A second unlink of the same device stops at the check above, which keeps
        // an end from being reported twice.
        const int session = *std::exchange(slot->second.session, std::nullopt);
        if (const auto found = sessions.find(session); found != sessions.end())
            found->second.notifying.erase(identifier);
        slot->second.device->linkClosed();
        if (!tell) return;
        if (const auto listener = listenerOf(session)) listener->radioDisconnected(identifier, error);
    }

    // Null when the device is unknown, free or linked to another session. The lookup with at()
    // cannot throw, because isLinked() has just found the entry.
    std::shared_ptr<SimulatedDevice> linkedDevice(int session, const Uuid& identifier) const {
        return isLinked(session, identifier) ? devices.at(identifier).device : nullptr;
    }
};

namespace {

Error notConnected() {
    return bluetoothError(BluetoothFailure::notConnected, "The device is not connected.");
}

}  // namespace

class SimulatedRadio::Session final : public RadioSession {
public:
    Session(std::shared_ptr<Air> air, int number) : air_(std::move(air)), number_(number) {}

    ~Session() override {
        // The cleanup captures the Air and the number, not this session, which is gone by the time
        // it runs. unlink() empties slots without erasing them from the map, so calling it inside
        // the loop is valid. Advertising is updated last, when this session's scan no longer
        // counts.
        air_->queue.post([air = air_, number = number_] {
            for (auto& [identifier, slot] : air->devices) {
                if (slot.session == number) air->unlink(identifier, std::nullopt, false);
            }
            air->sessions.erase(number);
            air->updateAdvertising();
        });
    }

    BluetoothState state() const override { return air_->state; }

    void startScan(std::vector<BluetoothUuid> services, bool) override {
        onQueue([services = std::move(services)](Air& air, Air::SessionState& session) {
            // A repeated start replaces the earlier filter and does not add to it. The second
            // parameter of the call is ignored.
            session.scanning = true;
            session.filter = services;
            air.updateAdvertising();
        });
    }

    void stopScan() override {
        onQueue([](Air& air, Air::SessionState& session) {
            session.scanning = false;
            air.updateAdvertising();
        });
    }

    void connect(const Uuid& device) override {
        onQueue([number = number_, device](Air& air, Air::SessionState& session) {
            // Numbers the attempt so that the delayed part can tell whether it is still the
            // current one. If connect is called twice before the latency ends, the attempts are 1
            // and 2 and the map holds 2: the first answer sees 2, not 1, and stops, and the second
            // one links the device.
            const std::uint64_t attempt = session.connecting[device] = ++air.attempts;
            air.later([number, device, attempt](SimulatedRadio::Air& air) {
                const auto session = air.sessions.find(number);
                if (session == air.sessions.end()) return;
                // A disconnect, or a newer connect, has taken the attempt over.
                const auto pending = session->second.connecting.find(device);
                if (pending == session->second.connecting.end() || pending->second != attempt) return;
                const auto slot = air.devices.find(device);
                const auto listener = air.listenerOf(number);
                // Like a real controller, it waits for a device that is not there.
                if (!listener || air.state != BluetoothState::poweredOn || slot == air.devices.end()) return;
                // The attempt ends here whatever the outcome, so a later disconnect acts on the
                // link and not on a leftover entry.
                session->second.connecting.erase(pending);
                // Connecting to a device that this session already holds succeeds silently, and
                // the listener gets no second radioConnected.
                if (slot->second.session == number) return;
                // A device held by another session is refused without being asked;
                // acceptConnection() is called for a free device alone.
                if (slot->second.session || !slot->second.device->acceptConnection()) {
                    listener->radioFailedToConnect(
                        device, bluetoothError(BluetoothFailure::connectionFailed, "The connection has failed."));
                    return;
                }
                // The link is recorded before the listener hears of it, so that requests made in
                // answer to radioConnected find the device linked.
                slot->second.session = number;
                listener->radioConnected(device);
            });
        });
    }

    /// Cancels an attempt still under way, of which nothing more is heard, or ends the link.
    void disconnect(const Uuid& device) override {
        onQueue([number = number_, device](Air& air, Air::SessionState& session) {
            // The erased entry is what stops the delayed part of connect(), which finds nothing
            // pending and returns. This happens without the latency, so a cancel can still
            // overtake an answer that is on its way.
            if (session.connecting.erase(device) > 0) return;
            air.later([number, device](SimulatedRadio::Air& air) {
                // Checked again after the delay: the link may have ended meanwhile, or the device
                // may now belong to another session, whose link must not be cut.
                if (air.isLinked(number, device)) air.unlink(device, std::nullopt, true);
            });
        });
    }

    void discoverServices(const Uuid& device) override {
        linked(device, [](Air&, RadioListener& listener, SimulatedDevice* found, const Uuid& identifier) {
            if (!found) return listener.radioDiscoveredServices(identifier, Failure(notConnected()));
            std::vector<BluetoothUuid> services;
            for (const auto& [uuid, characteristics] : found->services())
                services.push_back(uuid);
            listener.radioDiscoveredServices(identifier, services);
        });
    }

    void discoverCharacteristics(const Uuid& device, const BluetoothUuid& service) override {
        linked(device, [service](Air&, RadioListener& listener, SimulatedDevice* found, const Uuid& identifier) {
            if (!found) return listener.radioDiscoveredCharacteristics(identifier, service, Failure(notConnected()));
            for (const auto& [uuid, characteristics] : found->services()) {
                if (uuid == service)
                    return listener.radioDiscoveredCharacteristics(identifier, service, characteristics);
            }
            // Reached when the device is linked but none of its services matched. A known service
            // without characteristics does not come here, but reports an empty list.
            listener.radioDiscoveredCharacteristics(
                identifier, service, Failure(bluetoothError(BluetoothFailure::invalidHandle, "No such service.")));
        });
    }

    void discoverDescriptors(const Uuid& device, const BluetoothUuid& service,
                             const BluetoothUuid& characteristic) override {
        linked(device, [=](Air&, RadioListener& listener, SimulatedDevice* found, const Uuid& identifier) {
            if (!found) {
                return listener.radioDiscoveredDescriptors(identifier, service, characteristic,
                                                           Failure(notConnected()));
            }
            const auto properties = propertiesOf(*found, service, characteristic);
            std::vector<BluetoothUuid> descriptors;
            if (properties && contains(*properties, CharacteristicProperties::notify)) {
                // In the Bluetooth standard this is the Client Characteristic Configuration
                // descriptor, through which a central turns notifications on. An unknown service
                // or characteristic yields an empty list, not an error.
                descriptors.push_back(BluetoothUuid::shortUuid(0x2902));
            }
            listener.radioDiscoveredDescriptors(identifier, service, characteristic, descriptors);
        });
    }

    void readValue(const Uuid& device, const BluetoothUuid& service, const BluetoothUuid& characteristic) override {
        linked(device, [=](Air&, RadioListener& listener, SimulatedDevice* found, const Uuid& identifier) {
            // A read is answered through the same callback as a notification, so the listener
            // cannot tell the two apart by the call.
            listener.radioUpdatedValue(identifier, service, characteristic,
                                       found ? found->read(characteristic) : Result<Bytes>(Failure(notConnected())));
        });
    }

    void writeValue(const Uuid& device, const BluetoothUuid& service, const BluetoothUuid& characteristic, Bytes value,
                    WriteType type) override {
        linked(device, [=, value = std::move(value)](Air&, RadioListener& listener, SimulatedDevice* found,
                                                     const Uuid& identifier) {
            const Result<> outcome = found ? found->write(characteristic, value, type) : Failure(notConnected());
            // The write reaches a linked device with either type, but its outcome is reported for
            // withResponse alone. Without a response, even a missing link goes unreported.
            if (type == WriteType::withResponse) listener.radioWroteValue(identifier, service, characteristic, outcome);
        });
    }

    void setNotifyValue(const Uuid& device, const BluetoothUuid& service, const BluetoothUuid& characteristic,
                        bool enabled) override {
        linked(device, [=, number = number_](Air& air, RadioListener& listener, SimulatedDevice* found,
                                             const Uuid& identifier) {
            if (!found) {
                return listener.radioUpdatedNotificationState(identifier, service, characteristic,
                                                              Failure(notConnected()));
            }
            const auto properties = propertiesOf(*found, service, characteristic);
            if (!properties || !contains(*properties, CharacteristicProperties::notify)) {
                return listener.radioUpdatedNotificationState(
                    identifier, service, characteristic,
                    Failure(bluetoothError(BluetoothFailure::invalidHandle, "The characteristic cannot notify.")));
            }
            // The index operator adds no session here: linked() ran this body because it found the
            // listener in that very entry. For the device it may create the set on first use.
            auto& notifying = air.sessions[number].notifying[identifier];
            if (enabled) {
                notifying.insert(characteristic);
            } else {
                notifying.erase(characteristic);
            }
            listener.radioUpdatedNotificationState(identifier, service, characteristic, enabled);
        });
    }

private:
    // Empty when either the service or the characteristic is unknown. The service has to match
    // first, so the same characteristic UUID under another service is not mistaken for this one.
    static std::optional<CharacteristicProperties> propertiesOf(const SimulatedDevice& device,
                                                                const BluetoothUuid& service,
                                                                const BluetoothUuid& characteristic) {
        for (const auto& [uuid, characteristics] : device.services()) {
            if (uuid != service) continue;
            for (const RadioCharacteristic& candidate : characteristics) {
                if (candidate.uuid == characteristic) return candidate.properties;
            }
        }
        return std::nullopt;
    }

    // Runs `body` without the latency, and drops it when the session is no longer registered.
    // openSession() posts the registration before it hands out the session, so on the serial queue
    // a first request comes after it.
    template <class Body>
    void onQueue(Body body) const {
        air_->queue.post([air = air_, number = number_, body = std::move(body)]() mutable {
            const auto session = air->sessions.find(number);
            if (session != air->sessions.end()) body(*air, session->second);
        });
    }

    /// Runs `body` a moment later with the device, when it is linked to this session, or else null.
    template <class Body>
    void linked(const Uuid& device, Body body) const {
        air_->later([number = number_, device, body = std::move(body)](Air& air) mutable {
            const auto listener = air.listenerOf(number);
            // Without a listener there is nobody to answer, so the body does not run at all and
            // even a write does not reach the device.
            if (!listener) return;
            const auto found = air.linkedDevice(number, device);
            body(air, *listener, found.get(), device);
        });
    }

    const std::shared_ptr<Air> air_;
    const int number_;
};

SimulatedRadio::SimulatedRadio() : air_(std::make_shared<Air>()) {}

SimulatedRadio::~SimulatedRadio() {
    // Sessions may outlive the radio, as they share the Air. After this they find no devices, so
    // link requests are answered with notConnected. No disconnection is announced to them.
    air_->queue.post([air = air_] {
        for (auto& [identifier, slot] : air->devices)
            slot.advertising.cancel();
        air->devices.clear();
    });
}

std::unique_ptr<RadioSession> SimulatedRadio::openSession(std::weak_ptr<RadioListener> listener) {
    // Counted across all radios of the process, starting at 1, so a number is not used again after
    // its session closes.
    static std::atomic<int> sessionCount = 0;
    const int number = ++sessionCount;
    air_->queue.post([air = air_, number, listener] {
        air->sessions[number].listener = listener;
        // A new listener is told the current state on the queue first, without having to ask for
        // it.
        if (const auto alive = listener.lock()) alive->radioStateChanged(air->state);
    });
    return std::make_unique<Session>(air_, number);
}

void SimulatedRadio::setState(BluetoothState state) {
    // Stored before the queue gets to it, so state() shows the new value at once. The listeners
    // are given the captured value instead, so a quick off and on is still announced as two
    // changes in order.
    air_->state = state;
    air_->queue.post([air = air_, state] {
        if (state != BluetoothState::poweredOn) {
            for (auto& [identifier, slot] : air->devices)
                air->unlink(identifier, std::nullopt, false);
            // Scans are not resumed when the power returns; a session has to call startScan()
            // again.
            for (auto& [number, session] : air->sessions)
                session.scanning = false;
        }
        air->updateAdvertising();
        for (const auto& [number, session] : air->sessions) {
            if (const auto listener = session.listener.lock()) listener->radioStateChanged(state);
        }
    });
}

BluetoothState SimulatedRadio::state() const {
    return air_->state;
}

void SimulatedRadio::add(const std::shared_ptr<SimulatedDevice>& device) {
    // The radio must itself be owned by a shared_ptr. Otherwise this pointer stays empty, and the
    // device's notify() and dropLink() do nothing.
    device->radio_ = weak_from_this();
    air_->queue.post([air = air_, device] {
        air->devices[device->identifier()].device = device;
        air->updateAdvertising();
    });
}

void SimulatedRadio::remove(const std::shared_ptr<SimulatedDevice>& device) {
    air_->queue.post([air = air_, identifier = device->identifier()] {
        // The link has to end before the slot is erased, since unlink() finds the session to tell
        // through that slot.
        air->unlink(identifier,
                    bluetoothError(BluetoothFailure::connectionTimeout, "The connection has timed out unexpectedly."),
                    true);
        air->devices.erase(identifier);
    });
}

void SimulatedRadio::setLatency(Seconds latency) {
    air_->latency = latency.count();
}

void SimulatedRadio::waitUntilIdle() const {
    // An empty job on the serial queue returns once the jobs ahead of it have run. Answers whose
    // latency has not yet passed are not waited for.
    air_->queue.postAndWait([] {});
}

// Link and subscription are judged when the value arrives, not when it is sent. A value sent just
// before the link drops or the central unsubscribes is therefore lost, as is one for a device that
// is not linked.
void SimulatedDevice::notify(const BluetoothUuid& service, const BluetoothUuid& characteristic, Bytes value) const {
    const auto radio = radio_.lock();
    if (!radio) return;
    radio->air_->later(
        [identifier = identifier(), service, characteristic, value = std::move(value)](SimulatedRadio::Air& air) {
            const auto slot = air.devices.find(identifier);
            if (slot == air.devices.end() || !slot->second.session) return;
            const auto session = air.sessions.find(*slot->second.session);
            if (session == air.sessions.end() || !session->second.notifying[identifier].contains(characteristic))
                return;
            if (const auto listener = session->second.listener.lock()) {
                listener->radioUpdatedValue(identifier, service, characteristic, value);
            }
        });
}

void SimulatedDevice::dropLink() const {
    const auto radio = radio_.lock();
    if (!radio) return;
    // A device that is no longer linked when this runs is left as it is, because unlink() returns
    // early for a free slot.
    radio->air_->later([identifier = identifier()](SimulatedRadio::Air& air) {
        air.unlink(
            identifier,
            bluetoothError(BluetoothFailure::peripheralDisconnected, "The specified device has disconnected from us."),
            true);
    });
}

}  // namespace simulators
