/*
 * Carries Bluetooth requests from any thread to the BlueZ daemon over the system D-Bus and reports
 * answers and changes to listeners. A session posts each request as a task to a hub shared with
 * its radio; the hub's one thread runs the tasks in order, sends asynchronous calls and sleeps in
 * poll between them. The hub mirrors the daemon's objects in maps keyed by object path: discovery
 * is answered from those maps, while connecting, reading and writing go out as calls. Sessions
 * share a device's connection, its notifications and the scan, which stop once no session needs
 * them.
 */
#include <Platform/BluetoothBlueZ/BlueZRadio.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <thread>

#include <poll.h>
#include <sdbus-c++/sdbus-c++.h>
#include <sys/eventfd.h>
#include <unistd.h>

namespace platform {
namespace {

// Plain texts, so that a radio that lives until the process ends never meets one that is already destroyed.
constexpr const char* daemonName = "org.bluez";
constexpr const char* adapterInterface = "org.bluez.Adapter1";
constexpr const char* deviceInterface = "org.bluez.Device1";
constexpr const char* serviceInterface = "org.bluez.GattService1";
constexpr const char* characteristicInterface = "org.bluez.GattCharacteristic1";
constexpr const char* descriptorInterface = "org.bluez.GattDescriptor1";
constexpr const char* busInterface = "org.freedesktop.DBus";
constexpr const char* objectManagerInterface = "org.freedesktop.DBus.ObjectManager";

using Properties = std::map<std::string, sdbus::Variant>;
using Interfaces = std::map<std::string, Properties>;
using ManagedObjects = std::map<sdbus::ObjectPath, Interfaces>;

/// The daemon gives up paging a device sooner than this.
constexpr auto connectTimeout = std::chrono::seconds(60);
// Bounds every call except Connect. A call that runs out of time is answered with an error, so
// state that waits for an answer, such as a write in flight, is not held up for ever.
constexpr auto requestTimeout = std::chrono::seconds(25);

// Reads one entry of a D-Bus property map. A missing entry and one of another type both come back
// as nullopt, so callers treat a malformed property like an absent one.
template <class T>
std::optional<T> property(const Properties& properties, const std::string& name) {
    const auto found = properties.find(name);
    if (found == properties.end() || !found->second.containsValueOfType<T>()) return std::nullopt;
    try {
        return found->second.get<T>();
    } catch (const sdbus::Error&) {
        return std::nullopt;
    }
}

/// The same device keeps its identifier for as long as it keeps its address.
std::optional<Uuid> identifierOf(const std::string& address) {
    unsigned parts[6];
    char end = 0;
    // The trailing %c catches anything after the sixth pair: a plain address converts exactly six
    // items, while one with extra text converts seven and is refused. An empty address converts
    // none and is refused too.
    if (std::sscanf(address.c_str(), "%2x:%2x:%2x:%2x:%2x:%2x%c", &parts[0], &parts[1], &parts[2], &parts[3], &parts[4],
                    &parts[5], &end) != 6) {
        return std::nullopt;
    }
    // The address fills the last six bytes of a fixed UUID: for 01:02:03:04:05:06, bytes 10 to 15
    // become 01 to 06. The result depends on nothing but the address, so no table of identifiers
    // has to be stored.
    Uuid identifier = *Uuid::parse("b1e2a0d3-0000-4000-8000-000000000000");
    for (int index = 0; index < 6; ++index)
        identifier.bytes[10 + index] = static_cast<std::uint8_t>(parts[index]);
    return identifier;
}

std::string textOf(const BluetoothUuid& uuid) {
    return uuid.uuid().toString();
}

// Folds the daemon's flag names into one bit set. Names not listed here are skipped, so {"read",
// "notify", "reliable-write"} gives read and notify.
CharacteristicProperties flagsOf(const std::vector<std::string>& flags) {
    using enum CharacteristicProperties;
    CharacteristicProperties properties = none;
    for (const std::string& flag : flags) {
        if (flag == "read") properties = properties | read;
        if (flag == "write-without-response") properties = properties | writeWithoutResponse;
        if (flag == "write") properties = properties | write;
        if (flag == "notify") properties = properties | notify;
        if (flag == "indicate") properties = properties | indicate;
    }
    return properties;
}

// Turns a D-Bus error into the caller's error type by its name. Names outside the table take
// `fallback`, which each call site picks: connecting passes connectionFailed, while reads, writes
// and notifications pass unknown.
Error failureOf(const sdbus::Error& error, BluetoothFailure fallback) {
    const std::string& name = error.getName();
    // The description falls back to the error's name, since a D-Bus error may come without a
    // message.
    std::string description = error.getMessage().empty() ? name : error.getMessage();
    BluetoothFailure failure = fallback;
    if (name == "org.bluez.Error.NotConnected") {
        failure = BluetoothFailure::notConnected;
    } else if (name == "org.bluez.Error.InvalidArguments" || name == "org.bluez.Error.InvalidValueLength" ||
               name == "org.bluez.Error.InvalidOffset") {
        failure = BluetoothFailure::invalidParameters;
    } else if (name == "org.bluez.Error.NotPermitted" || name == "org.bluez.Error.NotSupported" ||
               name == "org.bluez.Error.NotAuthorized") {
        failure = BluetoothFailure::invalidHandle;
    } else if (name == "org.freedesktop.DBus.Error.NoReply" || name == "org.freedesktop.DBus.Error.Timeout" ||
               name == "org.freedesktop.DBus.Error.TimedOut") {
        failure = BluetoothFailure::connectionTimeout;
    } else if (name == "org.freedesktop.DBus.Error.UnknownObject" ||
               name == "org.freedesktop.DBus.Error.ServiceUnknown" ||
               name == "org.freedesktop.DBus.Error.NameHasNoOwner") {
        // The object or the whole daemon has gone from the bus, which for the caller amounts to
        // losing the device.
        failure = BluetoothFailure::peripheralDisconnected;
    }
    return bluetoothError(failure, std::move(description));
}

Error notConnected() {
    return bluetoothError(BluetoothFailure::notConnected, "The device is not connected.");
}

}  // namespace

/// Everything the radio knows of the daemon, kept on the thread that speaks to the bus. Requests come in as tasks;
/// answers leave through the listeners, from that thread.
class BlueZRadio::Hub {
public:
    // The eventfd exists before the thread starts, because run() polls it. The hub joins the
    // registry before its thread first touches the bus, so the exit hook is in place by then.
    Hub() : wake_(eventfd(0, EFD_CLOEXEC)) {
        living().add(this);
        thread_ = std::thread([this] { run(); });
    }

    /// Leaves the registry only once its thread has ended, so that the process's way out follows all it did.
    ~Hub() {
        {
            const std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        // The thread may be asleep in poll with no timeout, so setting the flag alone would not
        // wake it. Tasks already posted still run before it ends, unless the hub was abandoned. As
        // the destructor joins the thread, the last owner must let go of the hub on some other
        // thread.
        signal();
        thread_.join();
        living().remove(this);
        ::close(wake_);
    }

    /// Ends the hub's use of the bus for good and waits for it, on the way out of the process: the bus library keeps
    /// a connection of its own in a global, which every value read from the bus uses and which dies with the globals.
    void abandon() {
        // Unlike the destructor, which lets posted tasks finish, abandoned_ makes the loop drop
        // them. The wait releases the mutex, which the thread needs to see the flags and to set
        // finished_. It is bounded, so a listener that blocks the thread cannot hold up the exit
        // for longer than two seconds.
        std::unique_lock lock(mutex_);
        stopping_ = true;
        abandoned_ = true;
        signal();
        finishedChanged_.wait_for(lock, std::chrono::seconds(2), [this] { return finished_; });
    }

    /// Any thread.
    void post(std::function<void(Hub&)> task) {
        {
            // The lock covers only the queue, never a running task, so listeners may post from the
            // hub's own thread without a deadlock.
            const std::lock_guard lock(mutex_);
            tasks_.push_back(std::move(task));
        }
        signal();
    }

    // Written on the hub's thread and read from any other, hence atomic.
    std::atomic<BluetoothState> state = BluetoothState::unknown;
    std::atomic<BluetoothAuthorization> authorization = BluetoothAuthorization::allowedAlways;

    // The rest is on the hub's thread.

    void open(int number, std::weak_ptr<RadioListener> listener) {
        // The new listener is told the present state at once, and would otherwise hear nothing
        // until the next change.
        sessions_[number].listener = std::move(listener);
        if (const auto alive = sessions_[number].listener.lock()) alive->radioStateChanged(state);
    }

    void close(int number) {
        const auto session = sessions_.find(number);
        if (session == sessions_.end()) return;
        // The devices are copied and the session erased before any release, because releaseLink
        // asks whether any session still uses the device. With this session still in the map the
        // answer would be yes and the device would stay connected.
        const auto links = session->second.links;
        const auto connecting = session->second.connecting;
        sessions_.erase(session);
        for (const auto& [device, link] : links)
            releaseLink(device);
        for (const auto& [device, attempt] : connecting)
            releaseLink(device);
        // With the session gone, its notification paths and its scan no longer count, so these two
        // calls stop whatever nobody else needs.
        releaseNotifications();
        updateDiscovery();
    }

    void startScan(int number, std::vector<BluetoothUuid> services) {
        const auto session = sessions_.find(number);
        // A scan asked for while the radio is not powered on is dropped, not remembered. The
        // caller has to ask again after hearing of poweredOn.
        if (session == sessions_.end() || state != BluetoothState::poweredOn) return;
        session->second.scanning = true;
        // An empty filter means every device. A second call from the same session replaces the
        // filter of the first.
        session->second.filter = std::move(services);
        updateDiscovery();
    }

    void stopScan(int number) {
        const auto session = sessions_.find(number);
        if (session == sessions_.end()) return;
        session->second.scanning = false;
        updateDiscovery();
    }

    void connect(int number, const Uuid& identifier) {
        const auto session = sessions_.find(number);
        if (session == sessions_.end() || state != BluetoothState::poweredOn) return;
        // Repeated requests are absorbed without a report: an attempt under way, or one held back,
        // will report for itself, and a live link has already done so.
        if (session->second.connecting.contains(identifier) || session->second.held.contains(identifier)) return;
        const auto link = session->second.links.find(identifier);
        if (link != session->second.links.end() && !link->second.leaving) return;
        // The daemon would take a disconnection still under way as the end of the new link: it waits for its answer.
        if (link != session->second.links.end() || releasing_.contains(identifier)) {
            session->second.held.insert(identifier);
            return;
        }
        startConnect(number, identifier);
    }

    void startConnect(int number, const Uuid& identifier) {
        const auto session = sessions_.find(number);
        if (session == sessions_.end()) return;
        // The daemon addresses devices by object path, so one it has not listed, or has removed
        // since, cannot be connected by identifier alone and fails here.
        const auto path = pathOf(identifier);
        const auto listener = session->second.listener.lock();
        if (!path) {
            if (listener) {
                listener->radioFailedToConnect(
                    identifier, bluetoothError(BluetoothFailure::connectionFailed, "The device is not known."));
            }
            return;
        }
        // The number marks this attempt, so that a late answer to one given up earlier is not
        // taken for the answer to this one.
        const std::uint64_t attempt = ++attempts_;
        session->second.connecting[identifier] = attempt;
        // Another session may already hold the connection. This session then gets its own link
        // without a call to the daemon, and its listener hears of it before this method returns.
        if (devices_.at(*path).connected) return finishConnect(number, identifier, attempt, nullptr);
        call(*path, deviceInterface, "Connect", connectTimeout)
            .uponReplyInvoke([this, number, identifier, attempt](const sdbus::Error* error) {
                finishConnect(number, identifier, attempt, error);
            });
    }

    void disconnect(int number, const Uuid& identifier) {
        const auto session = sessions_.find(number);
        if (session == sessions_.end()) return;
        // A held connection has sent nothing yet, so forgetting it is enough. The listener gets no
        // report.
        if (session->second.held.erase(identifier) > 0) return;
        // The open Connect call is still answered, but finishConnect no longer finds the attempt
        // and ignores it. The Disconnect sent by releaseLink ends whatever that call brings about,
        // unless another session uses the device.
        if (session->second.connecting.erase(identifier) > 0) return releaseLink(identifier);
        const auto link = session->second.links.find(identifier);
        if (link == session->second.links.end() || link->second.leaving) return;
        // Set before the call goes out, so that a Connected change arriving ahead of the answer is
        // reported as a disconnection the session asked for, without an error.
        link->second.leaving = true;
        const auto path = pathOf(identifier);
        // While another session uses the device, only this session's link ends and the radio
        // connection stays up. The same path serves a device the daemon no longer lists.
        if (!path || isShared(identifier, number)) return endLink(number, identifier, std::nullopt);
        ++releasing_[identifier];
        call(*path, deviceInterface, "Disconnect", requestTimeout)
            .uponReplyInvoke([this, number, identifier](const sdbus::Error*) {
                // The old link must go before held connections are let through. In the other order
                // a connection of this same session could finish at once, and endLink would then
                // remove the new link. The outcome of the call makes no difference: the link ends
                // even on an error.
                endLink(number, identifier, std::nullopt);
                released(identifier);
            });
    }

    /// A disconnection of the device has been answered: the connections held for it go ahead once none is left.
    void released(const Uuid& identifier) {
        const auto releasing = releasing_.find(identifier);
        // Counts answers rather than flagging them, as one device can have several calls open. If
        // a session asks to disconnect and is closed before the answer, the count reaches 2; the
        // first answer lowers it to 1 and returns, the second lets held connections go.
        if (releasing == releasing_.end() || --releasing->second > 0) return;
        releasing_.erase(releasing);
        std::vector<int> waiting;
        for (auto& [number, session] : sessions_) {
            if (session.held.erase(identifier) > 0) waiting.push_back(number);
        }
        // The entry in releasing_ and the held marks are cleared by now, so each session starts as
        // for a fresh request. One that finds the device connected by an earlier session in the
        // list joins it without a call.
        for (const int number : waiting)
            startConnect(number, identifier);
    }

    void discoverServices(int number, const Uuid& identifier) {
        // Comes back empty when there is no session, no link or no listener. answerUnlinked then
        // reports notConnected if a listener still exists and otherwise stays silent.
        const auto listener = linkedListener(number, identifier);
        if (!listener)
            return answerUnlinked(number, [&](RadioListener& unlinked) {
                unlinked.radioDiscoveredServices(identifier, Failure(notConnected()));
            });
        const auto path = pathOf(identifier);
        // Until the daemon has resolved the services, services_ may be incomplete. The request is
        // parked and servicesResolved answers it later; if the link ends first, endLink drops it
        // and the listener hears only of the disconnection.
        if (!path || !devices_.at(*path).resolved) {
            sessions_[number].awaitingServices.insert(identifier);
            return;
        }
        listener->radioDiscoveredServices(identifier, servicesOf(*path));
    }

    void discoverCharacteristics(int number, const Uuid& identifier, const BluetoothUuid& service) {
        const auto listener = linkedListener(number, identifier);
        if (!listener)
            return answerUnlinked(number, [&](RadioListener& unlinked) {
                unlinked.radioDiscoveredCharacteristics(identifier, service, Failure(notConnected()));
            });
        const auto servicePath = findService(identifier, service);
        if (!servicePath) {
            return listener->radioDiscoveredCharacteristics(
                identifier, service, Failure(bluetoothError(BluetoothFailure::invalidHandle, "No such service.")));
        }
        // Answered from the mirrored objects without a bus call, in order of object path. A
        // service without characteristics gives an empty list, not an error.
        std::vector<RadioCharacteristic> found;
        for (const auto& [path, characteristic] : characteristics_) {
            if (characteristic.service == *servicePath) found.push_back({characteristic.uuid, characteristic.flags});
        }
        listener->radioDiscoveredCharacteristics(identifier, service, found);
    }

    void discoverDescriptors(int number, const Uuid& identifier, const BluetoothUuid& service,
                             const BluetoothUuid& characteristic) {
        const auto listener = linkedListener(number, identifier);
        if (!listener)
            return answerUnlinked(number, [&](RadioListener& unlinked) {
                unlinked.radioDiscoveredDescriptors(identifier, service, characteristic, Failure(notConnected()));
            });
        const auto path = findCharacteristic(identifier, service, characteristic);
        if (!path) {
            return listener->radioDiscoveredDescriptors(identifier, service, characteristic,
                                                        Failure(noCharacteristic()));
        }
        std::vector<BluetoothUuid> found;
        // Descriptors know their characteristic only by its object path, so the lookup starts from
        // the path found above and not from the UUID, which may occur more than once on a device.
        for (const auto& [descriptorPath, descriptor] : descriptors_) {
            if (descriptor.characteristic == *path) found.push_back(descriptor.uuid);
        }
        listener->radioDiscoveredDescriptors(identifier, service, characteristic, found);
    }

    void readValue(int number, const Uuid& identifier, const BluetoothUuid& service,
                   const BluetoothUuid& characteristic) {
        const auto listener = linkedListener(number, identifier);
        if (!listener)
            return answerUnlinked(number, [&](RadioListener& unlinked) {
                unlinked.radioUpdatedValue(identifier, service, characteristic, Failure(notConnected()));
            });
        const auto path = findCharacteristic(identifier, service, characteristic);
        if (!path) return listener->radioUpdatedValue(identifier, service, characteristic, Failure(noCharacteristic()));
        // The answer arrives in a later turn of the loop. The lambda therefore copies the
        // identifier and UUIDs, which are references here, and looks the link up again: if it has
        // ended by then, the value is dropped without a report.
        call(*path, characteristicInterface, "ReadValue", requestTimeout)
            .withArguments(Properties{})
            .uponReplyInvoke([=, this](const sdbus::Error* error, std::vector<std::uint8_t> value) {
                const auto linked = linkedListener(number, identifier);
                if (!linked) return;
                if (error) {
                    linked->radioUpdatedValue(identifier, service, characteristic,
                                              Failure(failureOf(*error, BluetoothFailure::unknown)));
                } else {
                    // Read answers and notifications reach the listener through the same method.
                    linked->radioUpdatedValue(identifier, service, characteristic, Bytes(value.begin(), value.end()));
                }
            });
    }

    /// The daemon sends a write without response at once, even past requests that wait for their turn, so every write
    /// to a device waits for the answer to the write with response before it.
    void writeValue(int number, const Uuid& identifier, const BluetoothUuid& service,
                    const BluetoothUuid& characteristic, const Bytes& value, WriteType type) {
        // writing_ holds only writes with response, so a run of writes without response is never
        // held up by its own members. Held writes keep their arrival order, and each device has a
        // queue of its own.
        if (writing_.contains(identifier)) {
            heldWrites_[identifier].push_back({number, service, characteristic, value, type});
            return;
        }
        sendWrite(number, identifier, service, characteristic, value, type);
    }

private:
    void sendWrite(int number, const Uuid& identifier, const BluetoothUuid& service,
                   const BluetoothUuid& characteristic, const Bytes& value, WriteType type) {
        // Only writes with response are reported. One without response ends silently, also when
        // there is no link or no such characteristic.
        const bool answered = type == WriteType::withResponse;
        const auto listener = linkedListener(number, identifier);
        if (!listener) {
            if (answered)
                answerUnlinked(number, [&](RadioListener& unlinked) {
                    unlinked.radioWroteValue(identifier, service, characteristic, Failure(notConnected()));
                });
            return;
        }
        const auto path = findCharacteristic(identifier, service, characteristic);
        if (!path) {
            if (answered) listener->radioWroteValue(identifier, service, characteristic, Failure(noCharacteristic()));
            return;
        }
        const Properties options = {{"type", sdbus::Variant(std::string(answered ? "request" : "command"))}};
        // Without a bus, call() throws, so the device is marked as writing only after it has
        // returned.
        auto write = call(*path, characteristicInterface, "WriteValue", requestTimeout);
        // Guards against a late answer. If the device was dropped while write 4 was in flight and
        // write 5 has begun since, the answer to 4 finds turn 5 and leaves its entry alone.
        const std::uint64_t turn = ++writes_;
        if (answered) writing_[identifier] = {turn, *path};
        write.withArguments(std::vector<std::uint8_t>(value.begin(), value.end()), options)
            .uponReplyInvoke([=, this](const sdbus::Error* error) {
                if (!answered) return;
                const auto current = writing_.find(identifier);
                // Erased before releaseWrites runs, whose loop sends nothing while the entry
                // stands. No new write can slip in between, because requests run as tasks on this
                // same thread.
                if (current != writing_.end() && current->second.turn == turn) writing_.erase(current);
                if (const auto linked = linkedListener(number, identifier)) {
                    if (error) {
                        linked->radioWroteValue(identifier, service, characteristic,
                                                Failure(failureOf(*error, BluetoothFailure::unknown)));
                    } else {
                        linked->radioWroteValue(identifier, service, characteristic, Result<>());
                    }
                }
                // Runs even when the link has gone or the write failed, or the held writes would
                // stay queued behind an answer that has already come.
                releaseWrites(identifier);
            });
    }

    /// Sends the writes held for the device, up to the next one with response.
    void releaseWrites(const Uuid& identifier) {
        // With A in flight and B (without response), C (with response) and D held, the answer to A
        // sends B, then C. C enters writing_ and ends the loop, so D waits for the answer to C. A
        // held write that cannot be sent makes no entry, and the loop moves on to the next.
        while (!writing_.contains(identifier)) {
            const auto held = heldWrites_.find(identifier);
            if (held == heldWrites_.end()) return;
            // Moved out of the queue first: sendWrite takes its arguments by reference, and the
            // queue's entry, or the whole queue, is gone by the time it runs.
            const HeldWrite next = std::move(held->second.front());
            held->second.pop_front();
            if (held->second.empty()) heldWrites_.erase(held);
            sendWrite(next.number, identifier, next.service, next.characteristic, next.value, next.type);
        }
    }

    /// The writes to a device that has gone, whose answers will not come.
    void forgetWrites(const Uuid& identifier) {
        writing_.erase(identifier);
        heldWrites_.erase(identifier);
    }

public:
    void setNotifyValue(int number, const Uuid& identifier, const BluetoothUuid& service,
                        const BluetoothUuid& characteristic, bool enabled) {
        const auto listener = linkedListener(number, identifier);
        if (!listener)
            return answerUnlinked(number, [&](RadioListener& unlinked) {
                unlinked.radioUpdatedNotificationState(identifier, service, characteristic, Failure(notConnected()));
            });
        const auto path = findCharacteristic(identifier, service, characteristic);
        // A characteristic that was not found gets no flags and so fails the check below. Past
        // that check `path` always holds a value.
        const auto flags = path ? characteristics_.at(*path).flags : CharacteristicProperties::none;
        if (!contains(flags, CharacteristicProperties::notify) &&
            !contains(flags, CharacteristicProperties::indicate)) {
            return listener->radioUpdatedNotificationState(
                identifier, service, characteristic,
                Failure(bluetoothError(BluetoothFailure::invalidHandle, "The characteristic cannot notify.")));
        }
        auto& notifying = sessions_[number].notifying;
        // Switching off is reported at once, without waiting for the daemon. StopNotify goes out
        // only if no other session listens, and switching off what was never on does no harm.
        if (!enabled) {
            notifying.erase(*path);
            releaseNotifications();
            return listener->radioUpdatedNotificationState(identifier, service, characteristic, false);
        }
        if (notifying.contains(*path)) {
            return listener->radioUpdatedNotificationState(identifier, service, characteristic, true);
        }
        // The daemon already notifies for another session, so this one joins without a second
        // StartNotify.
        if (started_.contains(*path)) {
            notifying.insert(*path);
            return listener->radioUpdatedNotificationState(identifier, service, characteristic, true);
        }
        call(*path, characteristicInterface, "StartNotify", requestTimeout)
            .uponReplyInvoke([=, this, path = *path](const sdbus::Error* error) {
                const auto linked = linkedListener(number, identifier);
                // Recorded before the link is checked. If the session has left in the meantime,
                // releaseNotifications finds the path in started_ with nobody listening and sends
                // StopNotify; otherwise the daemon would go on notifying for no one.
                if (!error) started_.insert(path);
                if (!linked) return releaseNotifications();
                if (error) {
                    return linked->radioUpdatedNotificationState(identifier, service, characteristic,
                                                                 Failure(failureOf(*error, BluetoothFailure::unknown)));
                }
                sessions_[number].notifying.insert(path);
                linked->radioUpdatedNotificationState(identifier, service, characteristic, true);
            });
    }

private:
    // The last known properties of a device. The daemon sends only what has changed, so each
    // optional field stays empty until its property has been seen once and then keeps its latest
    // value.
    struct Device {
        Uuid identifier;
        std::optional<std::string> name;
        std::vector<BluetoothUuid> uuids;
        std::optional<int> rssi;
        std::optional<int> txPower;
        std::map<std::uint16_t, std::vector<std::uint8_t>> manufacturerData;
        bool connected = false;
        // The daemon has finished listing the services of the present connection. It falls back to
        // false when the connection ends, so the next one waits for resolution again.
        bool resolved = false;
    };

    // Services, characteristics and descriptors each name their parent by object path. Going from
    // a characteristic to its device takes two lookups, and either can fail if the parent was
    // removed first.
    struct Service {
        std::string device;
        BluetoothUuid uuid;
    };

    struct Characteristic {
        std::string service;
        BluetoothUuid uuid;
        CharacteristicProperties flags = CharacteristicProperties::none;
    };

    struct Descriptor {
        std::string characteristic;
        BluetoothUuid uuid;
    };

    // One session's share in a connection. `leaving` is set once the session has asked to
    // disconnect; the link still counts as linked until the end is confirmed.
    struct Link {
        bool leaving = false;
    };

    // The write with response in flight to a device, at most one for each. `characteristic` is its
    // object path, by which remove() finds a write whose answer will not come.
    struct Writing {
        std::uint64_t turn;
        std::string characteristic;
    };

    struct HeldWrite {
        int number;
        BluetoothUuid service;
        BluetoothUuid characteristic;
        Bytes value;
        WriteType type;
    };

    // What one session has asked for and holds. Leaving the powered-on state clears all of it
    // except the listener and the filter.
    struct Session {
        std::weak_ptr<RadioListener> listener;
        bool scanning = false;
        std::vector<BluetoothUuid> filter;
        // Devices being connected, each with the number of its attempt.
        std::map<Uuid, std::uint64_t> connecting;
        /// Connections that wait for a disconnection of their device to be answered.
        std::set<Uuid> held;
        std::map<Uuid, Link> links;
        std::set<Uuid> awaitingServices;
        // Object paths of the characteristics this session listens to. Whether the daemon really
        // notifies is kept in started_, across all sessions.
        std::set<std::string> notifying;
    };

    void signal() const {
        // An eventfd adds up what is written to it, so several signals before the thread wakes
        // merge into a single wake-up. No request is lost by that, as the thread takes the whole
        // queue each time.
        const std::uint64_t one = 1;
        [[maybe_unused]] const auto written = write(wake_, &one, sizeof one);
    }

    void run() {
        try {
            // Without a system bus the thread runs on with bus_ empty: sessions can still open and
            // learn that Bluetooth is unsupported.
            bus_ = sdbus::createSystemBusConnection();
            subscribe();
        } catch (const sdbus::Error&) {
            bus_.reset();
            setState(BluetoothState::unsupported);
        }
        while (true) {
            std::vector<std::function<void(Hub&)>> tasks;
            {
                const std::lock_guard lock(mutex_);
                // The whole queue is taken at once and run without the lock, so a task, or a
                // listener it calls, can post more.
                tasks.swap(tasks_);
                // Stopping waits until no task is left, so a session's closing request is still
                // carried out. Abandoning leaves at once, and the tasks just taken are dropped
                // unrun.
                if (abandoned_ || (tasks.empty() && stopping_)) break;
            }
            for (auto& task : tasks) {
                // A request that cannot be sent means that the bus has gone.
                try {
                    task(*this);
                } catch (const sdbus::Error&) {
                    // An earlier task of the same batch may have lost the bus already. The rest
                    // still run, and those that need the bus end up here again.
                    if (bus_) loseBus();
                }
            }
            if (!tasks.empty()) continue;

            pollfd descriptors[2] = {{wake_, POLLIN, 0}, {-1, 0, 0}};
            int timeout = -1;
            if (bus_) {
                try {
                    // Drained before sleeping: messages the library has already read from the
                    // socket sit in its own queue and would not make the descriptor readable
                    // again.
                    while (bus_->processPendingRequest())
                        continue;
                    const auto data = bus_->getEventLoopPollData();
                    descriptors[1] = {data.fd, data.events, 0};
                    // The library's own deadline ends the wait in time for calls that have run out
                    // of theirs. Without a bus the wait has no limit, and only the eventfd ends
                    // it.
                    timeout = data.getPollTimeout();
                } catch (const sdbus::Error&) {
                    loseBus();
                    continue;
                }
            }
            // The second entry counts only while there is a bus. `revents` starts at zero, so a
            // wait cut short by a signal reads as no wake-up and the loop simply goes round.
            poll(descriptors, bus_ ? 2 : 1, timeout);
            if ((descriptors[0].revents & POLLIN) != 0) {
                std::uint64_t count = 0;
                // Resets the counter to zero. Left unread, it would keep the descriptor readable
                // and the loop would spin.
                [[maybe_unused]] const auto read = ::read(wake_, &count, sizeof count);
            }
        }
        // Proxies and matches use the connection and go first. All of it happens on this thread
        // before finished_ is set, which is what abandon() waits for.
        proxies_.clear();
        matches_.clear();
        bus_.reset();
        const std::lock_guard lock(mutex_);
        finished_ = true;
        finishedChanged_.notify_all();
    }

    /// The hubs alive, which the process abandons before its globals die.
    class Living {
    public:
        void add(Hub* hub) {
            std::call_once(registered_, [] {
                // The bus library's global is made on first use and dies in the reverse order of making: it must be
                // made before the hook that runs before it, and before the first hub's thread starts.
                [[maybe_unused]] const sdbus::Variant first(true);
                std::atexit([] { living().abandonAll(); });
            });
            const std::lock_guard lock(mutex_);
            hubs_.insert(hub);
        }

        void remove(Hub* hub) {
            const std::lock_guard lock(mutex_);
            hubs_.erase(hub);
        }

    private:
        // Holds the registry's lock for the whole walk. A hub being destroyed on another thread
        // waits in remove(), so it neither closes its descriptor nor frees its members while
        // abandon() still uses them.
        void abandonAll() {
            const std::lock_guard lock(mutex_);
            for (Hub* hub : hubs_)
                hub->abandon();
        }

        std::once_flag registered_;
        std::mutex mutex_;
        std::set<Hub*> hubs_;
    };

    /// Never destroyed, so that hubs that outlive the globals still find it.
    static Living& living() {
        static Living* const hubs = new Living;
        return *hubs;
    }

    void subscribe() {
        // The matches are in place before the present owner is asked for, so a daemon that starts
        // or stops in between is not missed.
        matches_.push_back(
            bus_->addMatch("type='signal',sender='org.freedesktop.DBus',interface='org.freedesktop."
                           "DBus',member='NameOwnerChanged',arg0='org.bluez'",
                           [this](sdbus::Message& message) {
                               std::string name, previous, owner;
                               message >> name >> previous >> owner;
                               if (name == daemonName) ownerChanged(owner);
                           }));
        matches_.push_back(bus_->addMatch(
            "type='signal',interface='org.freedesktop.DBus.ObjectManager',path='/'",
            [this](sdbus::Message& message) { guarded(message, [this](sdbus::Message& m) { objectsChanged(m); }); }));
        matches_.push_back(bus_->addMatch(
            "type='signal',interface='org.freedesktop.DBus.Properties',member='PropertiesChanged',path_namespace='/"
            "org/bluez'",
            [this](sdbus::Message& message) {
                guarded(message, [this](sdbus::Message& m) { propertiesChanged(m); });
            }));
        // The bus itself is asked, not the daemon. Its well-known name is the same text as its
        // interface, which is why busInterface also serves as the destination.
        call("/org/freedesktop/DBus", busInterface, "GetNameOwner", requestTimeout, busInterface)
            .withArguments(daemonName)
            .uponReplyInvoke([this](const sdbus::Error* error, std::string owner) {
                // Usually no more than a daemon that is not running. NameOwnerChanged starts
                // things off if it appears later.
                if (error) return setState(BluetoothState::unsupported);
                // The signal may have named the owner before this answer came. It is then the
                // newer source, and the answer is ignored.
                if (owner_.empty()) ownerChanged(owner);
            });
    }

    /// Hears only the daemon, and takes what cannot be read for noise.
    template <class Body>
    void guarded(sdbus::Message& message, Body body) {
        // Messages carry the sender's unique name, such as ":1.7", and owner_ holds the same kind
        // of name for the daemon. Before the owner is known every signal is dropped; the full
        // object list is fetched afterwards anyway.
        if (owner_.empty() || message.getSender() != owner_) return;
        try {
            body(message);
        } catch (const sdbus::Error&) {
        }
    }

    void loseBus() {
        // Everything that uses the connection goes before the connection itself. The hub does not
        // try to connect again, so the state stays unsupported from here on.
        proxies_.clear();
        matches_.clear();
        bus_.reset();
        forgetDaemon();
        setState(BluetoothState::unsupported);
    }

    // Handles a daemon that appears, goes or is replaced. From ":1.5" to "" everything is
    // forgotten; from "" to ":1.9" the objects are loaded; straight from ":1.5" to ":1.9" both
    // happen in that order, so no path of the old daemon outlives it.
    void ownerChanged(const std::string& owner) {
        if (owner == owner_) return;
        if (!owner_.empty()) {
            forgetDaemon();
            setState(BluetoothState::unsupported);
        }
        owner_ = owner;
        if (owner_.empty()) return;
        call("/", objectManagerInterface, "GetManagedObjects", requestTimeout)
            .uponReplyInvoke([this, owner](const sdbus::Error* error, ManagedObjects objects) {
                // The daemon may have been replaced while the list was on its way. A list from the
                // former owner would fill the maps with objects that no longer exist.
                if (owner != owner_) return;
                if (error) {
                    if (error->getName() == "org.freedesktop.DBus.Error.AccessDenied") {
                        authorization = BluetoothAuthorization::denied;
                        return setState(BluetoothState::unauthorized);
                    }
                    return setState(BluetoothState::unsupported);
                }
                // Must come before refreshState, which leaves the state alone as long as the
                // authorization is denied.
                authorization = BluetoothAuthorization::allowedAlways;
                // The map is sorted by path, so an adapter comes before the devices below it, and
                // add() knows the adapter when it decides which devices to keep.
                for (const auto& [path, interfaces] : objects)
                    add(path, interfaces);
                refreshState();
            });
    }

    /// The daemon has gone, and everything it served with it.
    void forgetDaemon() {
        // Touches only what mirrors the daemon. The sessions' links and scans are cleared by the
        // setState that both callers make next.
        owner_.clear();
        adapters_.clear();
        adapter_.clear();
        devices_.clear();
        services_.clear();
        characteristics_.clear();
        descriptors_.clear();
        started_.clear();
        writing_.clear();
        heldWrites_.clear();
        discovering_ = false;
        proxies_.clear();
    }

    void objectsChanged(sdbus::Message& message) {
        sdbus::ObjectPath path;
        // Objects come and go interface by interface. The state is worked out once, after the
        // whole message has been applied, so listeners are not told of steps in between.
        if (message.getMemberName() == "InterfacesAdded") {
            Interfaces interfaces;
            message >> path >> interfaces;
            add(path, interfaces);
            refreshState();
        } else if (message.getMemberName() == "InterfacesRemoved") {
            std::vector<std::string> interfaces;
            message >> path >> interfaces;
            for (const std::string& interface : interfaces)
                remove(path, interface);
            refreshState();
        }
    }

    void add(const std::string& path, const Interfaces& interfaces) {
        for (const auto& [interface, properties] : interfaces) {
            if (interface == adapterInterface) {
                adapters_[path] = property<bool>(properties, "Powered").value_or(false);
                // One adapter is in use at a time: the one with the lowest path, so hci0 is
                // preferred to hci1 whichever is listed first.
                if (adapter_.empty() || path < adapter_) adapter_ = path;
            } else if (interface == deviceInterface) {
                // Devices of other adapters are left out, or one address could appear under two
                // paths and pathOf could pick the wrong one.
                if (!path.starts_with(adapter_ + "/") && !adapter_.empty()) continue;
                const auto identifier = identifierOf(property<std::string>(properties, "Address").value_or(""));
                if (!identifier) continue;
                // Starts from an empty record, and updateDevice then fills it in as it would for a
                // change. The entry has to exist first, since updateDevice looks it up with at().
                devices_[path] = Device{.identifier = *identifier};
                updateDevice(path, properties);
            } else if (interface == serviceInterface) {
                const auto uuid = BluetoothUuid::parse(property<std::string>(properties, "UUID").value_or(""));
                const auto device = property<sdbus::ObjectPath>(properties, "Device");
                if (uuid && device) services_[path] = {*device, *uuid};
            } else if (interface == characteristicInterface) {
                const auto uuid = BluetoothUuid::parse(property<std::string>(properties, "UUID").value_or(""));
                const auto service = property<sdbus::ObjectPath>(properties, "Service");
                const auto flags =
                    property<std::vector<std::string>>(properties, "Flags").value_or(std::vector<std::string>());
                if (uuid && service) characteristics_[path] = {*service, *uuid, flagsOf(flags)};
            } else if (interface == descriptorInterface) {
                const auto uuid = BluetoothUuid::parse(property<std::string>(properties, "UUID").value_or(""));
                const auto characteristic = property<sdbus::ObjectPath>(properties, "Characteristic");
                if (uuid && characteristic) descriptors_[path] = {*characteristic, *uuid};
            }
        }
    }

    void remove(const std::string& path, const std::string& interface) {
        if (interface == adapterInterface) {
            adapters_.erase(path);
            // Losing an adapter that is not in use changes nothing but the list.
            if (path != adapter_) return;
            // Its devices go with it. Without another adapter the state that follows ends their links; with one, they
            // end here.
            std::vector<Uuid> gone;
            for (const auto& [devicePath, device] : devices_) {
                if (devicePath.starts_with(path + "/")) gone.push_back(device.identifier);
            }
            if (!adapters_.empty()) {
                for (const Uuid& identifier : gone)
                    dropLinks(identifier, bluetoothError(BluetoothFailure::connectionTimeout,
                                                         "The connection has timed out unexpectedly."));
            }
            // Only after the links have been dropped: endLink finds a session's notifications for
            // a device through devices_, and with the entry gone it would match none of them. The
            // device branch below keeps the same order.
            std::erase_if(devices_, [&](const auto& entry) { return entry.first.starts_with(path + "/"); });
            adapter_ = adapters_.empty() ? std::string() : adapters_.begin()->first;
        } else if (interface == deviceInterface) {
            const auto device = devices_.find(path);
            if (device == devices_.end()) return;
            // Copied, as the record is erased further down while the identifier is still needed by
            // dropLinks.
            const Uuid identifier = device->second.identifier;
            dropLinks(identifier, bluetoothError(BluetoothFailure::connectionTimeout,
                                                 "The connection has timed out unexpectedly."));
            devices_.erase(path);
            proxies_.erase(path);
        } else if (interface == serviceInterface) {
            services_.erase(path);
        } else if (interface == characteristicInterface) {
            // Its proxy takes the answer to a write in flight with it: the writes held behind it go on, and those to
            // it fail.
            characteristics_.erase(path);
            started_.erase(path);
            proxies_.erase(path);
            // writing_ is keyed by device, so the write has to be searched for by its
            // characteristic's path.
            const auto current =
                std::ranges::find_if(writing_, [&](const auto& entry) { return entry.second.characteristic == path; });
            if (current != writing_.end()) {
                const Uuid device = current->first;
                writing_.erase(current);
                releaseWrites(device);
            }
        } else if (interface == descriptorInterface) {
            descriptors_.erase(path);
        }
    }

    void propertiesChanged(sdbus::Message& message) {
        std::string interface;
        Properties changed;
        std::vector<std::string> invalidated;
        // The order is fixed by the signal's signature: the interface, the changed values, then
        // the names of invalidated properties. The last are read and not used, so an invalidated
        // RSSI leaves the former reading in place.
        message >> interface >> changed >> invalidated;
        const std::string path = message.getPath();
        // Changes to objects not in the maps are ignored, such as those of a device below another
        // adapter.
        if (interface == adapterInterface && adapters_.contains(path)) {
            if (const auto powered = property<bool>(changed, "Powered")) adapters_[path] = *powered;
            refreshState();
        } else if (interface == deviceInterface && devices_.contains(path)) {
            updateDevice(path, changed);
        } else if (interface == characteristicInterface && characteristics_.contains(path)) {
            // The daemon delivers a notification as a change of the characteristic's Value
            // property.
            const auto value = property<std::vector<std::uint8_t>>(changed, "Value");
            if (value) notified(path, Bytes(value->begin(), value->end()));
        }
    }

    // Applies a partial update: properties missing from `changed` keep their former value. It
    // serves both a new device and later changes, so the first sighting is reported by the same
    // path as later ones.
    void updateDevice(const std::string& path, const Properties& changed) {
        Device& device = devices_.at(path);
        if (const auto name = property<std::string>(changed, "Name")) device.name = name;
        if (const auto uuids = property<std::vector<std::string>>(changed, "UUIDs")) {
            device.uuids.clear();
            for (const std::string& text : *uuids) {
                if (const auto uuid = BluetoothUuid::parse(text)) device.uuids.push_back(*uuid);
            }
        }
        if (const auto power = property<std::int16_t>(changed, "TxPower")) device.txPower = *power;
        if (const auto data = property<std::map<std::uint16_t, sdbus::Variant>>(changed, "ManufacturerData")) {
            // Lists and maps arrive whole, not as differences, so the old entries are cleared
            // first.
            device.manufacturerData.clear();
            for (const auto& [company, bytes] : *data) {
                if (bytes.containsValueOfType<std::vector<std::uint8_t>>()) {
                    device.manufacturerData[company] = bytes.get<std::vector<std::uint8_t>>();
                }
            }
        }
        const auto rssi = property<std::int16_t>(changed, "RSSI");
        if (rssi) device.rssi = *rssi;
        const Uuid identifier = device.identifier;
        const bool wasResolved = device.resolved;
        // ServicesResolved is applied before Connected, so a message that carries both true and a
        // lost connection ends with resolved at false.
        if (const auto resolved = property<bool>(changed, "ServicesResolved")) device.resolved = *resolved;
        if (const auto connected = property<bool>(changed, "Connected")) {
            device.connected = *connected;
            if (!*connected) {
                device.resolved = false;
                dropLinks(identifier, bluetoothError(BluetoothFailure::peripheralDisconnected,
                                                     "The specified device has disconnected from us."));
            }
        }
        // Acts only on the step from unresolved to resolved. Sessions that asked for services are
        // answered then, and a repeated true answers nobody twice.
        if (!wasResolved && devices_.contains(path) && devices_.at(path).resolved) servicesResolved(path);
        // Only a new signal reading or new manufacturer data counts as an advertisement. A change
        // of name alone is stored and goes out with the next one.
        if (devices_.contains(path) && (rssi || changed.contains("ManufacturerData"))) heard(devices_.at(path));
    }

    /// Reports one advertisement to every session that scans for it.
    void heard(const Device& device) {
        // A listener always gets a signal strength, so a device without any reading yet is not
        // reported.
        if (!device.rssi || state != BluetoothState::poweredOn) return;
        AdvertisementData data;
        data.localName = device.name;
        data.txPowerLevel = device.txPower;
        if (!device.manufacturerData.empty()) {
            const auto& [company, bytes] = *device.manufacturerData.begin();
            // The company number goes back in front of the data, low byte first, as it is in the
            // advertisement: number 0x0102 with data AA gives 02 01 AA. With several companies
            // only the lowest number is passed on.
            Bytes whole = {static_cast<std::uint8_t>(company & 0xFF), static_cast<std::uint8_t>(company >> 8)};
            whole.insert(whole.end(), bytes.begin(), bytes.end());
            data.manufacturerData = std::move(whole);
        }
        for (const auto& [number, session] : sessions_) {
            if (!session.scanning) continue;
            // The record is reused for all sessions, so the list is rebuilt each time. A session
            // filtering for A sees only A of a device offering A and B; one without a filter sees
            // both, and also hears of devices that list no service.
            data.serviceUuids.clear();
            for (const BluetoothUuid& uuid : device.uuids) {
                if (session.filter.empty() || std::ranges::find(session.filter, uuid) != session.filter.end()) {
                    data.serviceUuids.push_back(uuid);
                }
            }
            if (!session.filter.empty() && data.serviceUuids.empty()) continue;
            if (const auto listener = session.listener.lock())
                listener->radioDiscovered(device.identifier, data, *device.rssi);
        }
    }

    void notified(const std::string& path, const Bytes& value) {
        // A notification names only the characteristic's path. The service and device are found
        // through their parents, and if either has been removed already the value is dropped.
        const Characteristic& characteristic = characteristics_.at(path);
        const auto service = services_.find(characteristic.service);
        if (service == services_.end()) return;
        const auto device = devices_.find(service->second.device);
        if (device == devices_.end()) return;
        for (const auto& [number, session] : sessions_) {
            // Several sessions may share one started notification, so each is checked for its own
            // interest and for its own link.
            if (!session.notifying.contains(path) || !session.links.contains(device->second.identifier)) continue;
            if (const auto listener = session.listener.lock()) {
                listener->radioUpdatedValue(device->second.identifier, service->second.uuid, characteristic.uuid,
                                            value);
            }
        }
    }

    void servicesResolved(const std::string& path) {
        const Uuid identifier = devices_.at(path).identifier;
        const auto services = servicesOf(path);
        for (auto& [number, session] : sessions_) {
            // Erasing tells whether the session was waiting, and each request is answered just
            // once.
            if (session.awaitingServices.erase(identifier) == 0) continue;
            if (const auto listener = session.listener.lock()) listener->radioDiscoveredServices(identifier, services);
        }
    }

    std::vector<BluetoothUuid> servicesOf(const std::string& device) const {
        std::vector<BluetoothUuid> found;
        for (const auto& [path, service] : services_) {
            if (service.device == device) found.push_back(service.uuid);
        }
        return found;
    }

    void finishConnect(int number, const Uuid& identifier, std::uint64_t attempt, const sdbus::Error* error) {
        const auto session = sessions_.find(number);
        if (session == sessions_.end()) return;
        const auto pending = session->second.connecting.find(identifier);
        // The attempt may have been given up, or given up and replaced. If attempt 3 was cancelled
        // and 4 is under way, the answer to 3 finds number 4 and changes nothing.
        if (pending == session->second.connecting.end() || pending->second != attempt) return;
        session->second.connecting.erase(pending);
        const auto listener = session->second.listener.lock();
        // AlreadyConnected counts as success, because the connection the session asked for exists.
        if (error && error->getName() != "org.bluez.Error.AlreadyConnected") {
            if (listener)
                listener->radioFailedToConnect(identifier, failureOf(*error, BluetoothFailure::connectionFailed));
            return;
        }
        session->second.links[identifier] = {};
        if (listener) listener->radioConnected(identifier);
    }

    /// Ends the link of one session; it hears of it with `error`, or without one when it asked.
    void endLink(int number, const Uuid& identifier, const std::optional<Error>& error) {
        const auto session = sessions_.find(number);
        if (session == sessions_.end()) return;
        const auto link = session->second.links.find(identifier);
        if (link == session->second.links.end()) return;
        // Read before the link is erased, as it decides the report: a session that asked to leave
        // hears no error, whatever actually ended the connection.
        const bool asked = link->second.leaving;
        session->second.links.erase(link);
        session->second.awaitingServices.erase(identifier);
        // Needs the device, service and characteristic entries to be present still, since the path
        // alone does not tell which device it belongs to.
        std::erase_if(session->second.notifying,
                      [&](const std::string& path) { return deviceOfCharacteristic(path) == identifier; });
        releaseNotifications();
        if (const auto listener = session->second.listener.lock())
            listener->radioDisconnected(identifier, asked ? std::nullopt : error);
    }

    /// Every session linked to, or connecting to, the device loses it.
    void dropLinks(const Uuid& identifier, const Error& error) {
        // Held writes go without a report of their own. Sessions learn of the loss through the
        // disconnection.
        forgetWrites(identifier);
        std::vector<int> linked;
        for (auto& [number, session] : sessions_) {
            if (session.links.contains(identifier)) linked.push_back(number);
            // An attempt under way is reported as failed, not as a disconnection, since no link
            // existed. Erasing it makes finishConnect ignore the answer. Connections held for the
            // device are left as they are.
            if (session.connecting.erase(identifier) > 0) {
                if (const auto listener = session.listener.lock()) listener->radioFailedToConnect(identifier, error);
            }
        }
        // The links are ended after the walk over the sessions, because endLink looks at all of
        // them again through releaseNotifications.
        for (const int number : linked)
            endLink(number, identifier, error);
    }

    /// Disconnects the device when no session uses it any more.
    void releaseLink(const Uuid& identifier) {
        // Session numbers start at 1, so 0 leaves out nobody.
        if (isShared(identifier, 0)) return;
        const auto path = pathOf(identifier);
        if (!path) return;
        // Makes new connections to the device wait in held until the daemon has answered.
        ++releasing_[identifier];
        call(*path, deviceInterface, "Disconnect", requestTimeout)
            .uponReplyInvoke([this, identifier](const sdbus::Error*) { released(identifier); });
    }

    bool isShared(const Uuid& identifier, int except) const {
        // Counts links and attempts alike, since disconnecting would break another session's
        // attempt too. Held connections do not count: they start only after the disconnection.
        return std::ranges::any_of(sessions_, [&](const auto& entry) {
            return entry.first != except &&
                   (entry.second.links.contains(identifier) || entry.second.connecting.contains(identifier));
        });
    }

    /// Stops the notifications that no session listens to any more.
    void releaseNotifications() {
        for (auto started = started_.begin(); started != started_.end();) {
            const bool heard = std::ranges::any_of(
                sessions_, [&](const auto& entry) { return entry.second.notifying.contains(*started); });
            if (heard) {
                ++started;
                continue;
            }
            // A characteristic that has been removed has nothing left to stop. The path is
            // forgotten either way and without waiting for the answer, so a later request sends
            // StartNotify again.
            if (characteristics_.contains(*started)) {
                call(*started, characteristicInterface, "StopNotify", requestTimeout)
                    .uponReplyInvoke([](const sdbus::Error*) {});
            }
            started = started_.erase(started);
        }
    }

    std::optional<Uuid> deviceOfCharacteristic(const std::string& path) const {
        const auto characteristic = characteristics_.find(path);
        if (characteristic == characteristics_.end()) return std::nullopt;
        const auto service = services_.find(characteristic->second.service);
        if (service == services_.end()) return std::nullopt;
        const auto device = devices_.find(service->second.device);
        return device == devices_.end() ? std::nullopt : std::optional(device->second.identifier);
    }

    // Brings the one scan of the adapter in line with what all sessions want. It can be called
    // after any change, and does nothing if the scan already fits.
    void updateDiscovery() {
        const bool wanted = state == BluetoothState::poweredOn &&
                            std::ranges::any_of(sessions_, [](const auto& entry) { return entry.second.scanning; });
        if (!wanted) {
            // When the radio leaves the powered-on state, setState has already cleared
            // discovering_, so no StopDiscovery goes to an adapter that is off or gone.
            if (discovering_) {
                discovering_ = false;
                call(adapter_, adapterInterface, "StopDiscovery", requestTimeout)
                    .uponReplyInvoke([](const sdbus::Error*) {});
            }
            return;
        }
        std::set<std::string> uuids;
        bool everything = false;
        for (const auto& [number, session] : sessions_) {
            if (!session.scanning) continue;
            everything = everything || session.filter.empty();
            for (const BluetoothUuid& uuid : session.filter)
                uuids.insert(textOf(uuid));
        }
        // The daemon gets the union of all filters, and heard() narrows it again for each session.
        // Filters {A} and {B} give {A, B}; one session without a filter empties the set, which
        // asks for every device.
        if (everything) uuids.clear();
        // The filter is compared only while a scan runs. After a stop it is sent again even if it
        // is the same.
        if (discovering_ && uuids == filter_) return;
        filter_ = uuids;
        // Duplicates carry the signal readings that pairing needs.
        const Properties filter = {
            {"Transport", sdbus::Variant(std::string("le"))},
            {"DuplicateData", sdbus::Variant(true)},
            {"UUIDs", sdbus::Variant(std::vector<std::string>(uuids.begin(), uuids.end()))},
        };
        // Sent before StartDiscovery, so the scan begins with the right filter. A scan already
        // running takes the new filter without being restarted.
        call(adapter_, adapterInterface, "SetDiscoveryFilter", requestTimeout)
            .withArguments(filter)
            .uponReplyInvoke([](const sdbus::Error*) {});
        if (discovering_) return;
        // Set before the answer, so a second request in the meantime does not start the scan
        // twice. A failure takes it back, except InProgress, which means that the scan is running.
        discovering_ = true;
        call(adapter_, adapterInterface, "StartDiscovery", requestTimeout)
            .uponReplyInvoke([this](const sdbus::Error* error) {
                if (error && error->getName() != "org.bluez.Error.InProgress") discovering_ = false;
            });
    }

    void refreshState() {
        if (owner_.empty()) return setState(BluetoothState::unsupported);
        // Denied access holds until an object list is read successfully. Signals that arrive
        // meanwhile must not turn it into another state.
        if (authorization == BluetoothAuthorization::denied) return;
        const auto adapter = adapters_.find(adapter_);
        if (adapter == adapters_.end()) return setState(BluetoothState::unsupported);
        setState(adapter->second ? BluetoothState::poweredOn : BluetoothState::poweredOff);
    }

    /// Leaving the powered-on state ends every scan and link without a word, as the centrals expect.
    void setState(BluetoothState next) {
        // Done even if the state itself stays the same, so what sessions asked for does not
        // survive a daemon that has gone while the state was already unsupported. Scans and links
        // do not come back by themselves when the power returns.
        if (next != BluetoothState::poweredOn) {
            for (auto& [number, session] : sessions_) {
                session.scanning = false;
                session.connecting.clear();
                session.held.clear();
                session.links.clear();
                session.awaitingServices.clear();
                session.notifying.clear();
            }
            started_.clear();
            releasing_.clear();
            writing_.clear();
            heldWrites_.clear();
            discovering_ = false;
        }
        // The new value is stored before the listeners are called, so one that asks for the state
        // from its callback sees the value it is being told. An unchanged state is not reported.
        if (state.exchange(next) == next) return;
        const auto sessions = sessions_;
        for (const auto& [number, session] : sessions) {
            if (const auto listener = session.listener.lock()) listener->radioStateChanged(next);
        }
    }

    std::shared_ptr<RadioListener> linkedListener(int number, const Uuid& identifier) const {
        const auto session = sessions_.find(number);
        // A link that is leaving still counts, so requests go on until the disconnection is
        // confirmed.
        if (session == sessions_.end() || !session->second.links.contains(identifier)) return nullptr;
        return session->second.listener.lock();
    }

    template <class Body>
    void answerUnlinked(int number, Body body) const {
        const auto session = sessions_.find(number);
        if (session == sessions_.end()) return;
        if (const auto listener = session->second.listener.lock()) body(*listener);
    }

    static Error noCharacteristic() {
        return bluetoothError(BluetoothFailure::invalidHandle, "No such characteristic.");
    }

    std::optional<std::string> pathOf(const Uuid& identifier) const {
        // A linear search, as the maps are keyed by the path the daemon uses.
        for (const auto& [path, device] : devices_) {
            if (device.identifier == identifier) return path;
        }
        return std::nullopt;
    }

    std::optional<std::string> findService(const Uuid& identifier, const BluetoothUuid& uuid) const {
        const auto device = pathOf(identifier);
        if (!device) return std::nullopt;
        for (const auto& [path, service] : services_) {
            // If a device offers the same UUID twice, the lowest path wins, and the other service
            // cannot be reached by UUID.
            if (service.device == *device && service.uuid == uuid) return path;
        }
        return std::nullopt;
    }

    std::optional<std::string> findCharacteristic(const Uuid& identifier, const BluetoothUuid& service,
                                                  const BluetoothUuid& uuid) const {
        const auto servicePath = findService(identifier, service);
        if (!servicePath) return std::nullopt;
        for (const auto& [path, characteristic] : characteristics_) {
            if (characteristic.service == *servicePath && characteristic.uuid == uuid) return path;
        }
        return std::nullopt;
    }

    /// An asynchronous call; its answer comes on this thread. Without a bus it throws, and the hub takes the bus for
    /// lost.
    sdbus::AsyncMethodInvoker call(const std::string& path, const std::string& interface, const std::string& method,
                                   std::chrono::microseconds timeout, const char* destination = daemonName) {
        if (!bus_) throw sdbus::Error("org.freedesktop.DBus.Error.Disconnected", "There is no system bus.");
        // One proxy per destination and path, kept because it also owns the answers still to come:
        // erasing a proxy drops them, and their callbacks do not run.
        auto& proxy = proxies_[destination + path];
        // An object path cannot be empty in D-Bus, so an empty one stands for the root.
        if (!proxy) proxy = sdbus::createProxy(*bus_, destination, path.empty() ? "/" : path);
        return proxy->callMethodAsync(method).onInterface(interface).withTimeout(timeout);
    }

    // The eventfd that wakes the thread from poll; only the destructor closes it, after the thread
    // has ended.
    const int wake_;
    // Guards the task queue and the three flags after it. The daemon's objects and the sessions
    // below need no lock, as only the hub's thread touches them.
    std::mutex mutex_;
    std::vector<std::function<void(Hub&)>> tasks_;
    bool stopping_ = false;
    bool abandoned_ = false;
    bool finished_ = false;
    std::condition_variable finishedChanged_;

    std::unique_ptr<sdbus::IConnection> bus_;
    // Each slot keeps a signal subscription alive, so clearing the list unsubscribes.
    std::vector<sdbus::Slot> matches_;
    std::map<std::string, std::unique_ptr<sdbus::IProxy>> proxies_;
    // The daemon's unique name on the bus, empty while it is not running.
    std::string owner_;
    // Whether each adapter is powered, by object path. adapter_ is the path of the one in use,
    // empty if there is none.
    std::map<std::string, bool> adapters_;
    std::string adapter_;
    std::map<std::string, Device> devices_;
    std::map<std::string, Service> services_;
    std::map<std::string, Characteristic> characteristics_;
    std::map<std::string, Descriptor> descriptors_;
    // Characteristics the daemon has agreed to notify for. A path stays here for as long as some
    // session has it in `notifying`.
    std::set<std::string> started_;
    std::map<Uuid, Writing> writing_;
    std::map<Uuid, std::deque<HeldWrite>> heldWrites_;
    std::map<int, Session> sessions_;
    bool discovering_ = false;
    // The service UUIDs last sent to the daemon, with an empty set standing for no restriction.
    std::set<std::string> filter_;
    std::uint64_t attempts_ = 0;
    /// Disconnections asked of the daemon and not yet answered, by device.
    std::map<Uuid, int> releasing_;
    std::uint64_t writes_ = 0;

    // Started in the constructor's body, when all other members are ready for use.
    std::thread thread_;
};

namespace {

// A thin handle that turns each call into a task for the hub and returns at once; results come
// through the listener. It shares ownership of the hub, so sessions keep working after the radio
// object has gone.
class BlueZSession final : public RadioSession {
public:
    BlueZSession(std::shared_ptr<BlueZRadio::Hub> hub, int number) : hub_(std::move(hub)), number_(number) {}

    ~BlueZSession() override {
        // Closing is queued behind all earlier requests of the session, which still run first. The
        // task carries the number alone, since the session no longer exists when it runs.
        hub_->post([number = number_](BlueZRadio::Hub& hub) { hub.close(number); });
    }

    // Read directly from the atomic, without a trip through the queue, so it may be ahead of
    // requests that still wait there.
    BluetoothState state() const override { return hub_->state; }

    void startScan(std::vector<BluetoothUuid> services, bool /*allowDuplicates*/) override {
        onHub([services = std::move(services)](BlueZRadio::Hub& hub, int number) mutable {
            hub.startScan(number, std::move(services));
        });
    }

    void stopScan() override {
        onHub([](BlueZRadio::Hub& hub, int number) { hub.stopScan(number); });
    }

    void connect(const Uuid& device) override {
        onHub([device](BlueZRadio::Hub& hub, int number) { hub.connect(number, device); });
    }

    void disconnect(const Uuid& device) override {
        onHub([device](BlueZRadio::Hub& hub, int number) { hub.disconnect(number, device); });
    }

    void discoverServices(const Uuid& device) override {
        onHub([device](BlueZRadio::Hub& hub, int number) { hub.discoverServices(number, device); });
    }

    void discoverCharacteristics(const Uuid& device, const BluetoothUuid& service) override {
        onHub([=](BlueZRadio::Hub& hub, int number) { hub.discoverCharacteristics(number, device, service); });
    }

    void discoverDescriptors(const Uuid& device, const BluetoothUuid& service,
                             const BluetoothUuid& characteristic) override {
        onHub([=](BlueZRadio::Hub& hub, int number) {
            hub.discoverDescriptors(number, device, service, characteristic);
        });
    }

    void readValue(const Uuid& device, const BluetoothUuid& service, const BluetoothUuid& characteristic) override {
        onHub([=](BlueZRadio::Hub& hub, int number) { hub.readValue(number, device, service, characteristic); });
    }

    void writeValue(const Uuid& device, const BluetoothUuid& service, const BluetoothUuid& characteristic, Bytes value,
                    WriteType type) override {
        // The bytes are moved into the task, which owns them until the hub has sent or queued the
        // write.
        onHub([=, value = std::move(value)](BlueZRadio::Hub& hub, int number) {
            hub.writeValue(number, device, service, characteristic, value, type);
        });
    }

    void setNotifyValue(const Uuid& device, const BluetoothUuid& service, const BluetoothUuid& characteristic,
                        bool enabled) override {
        onHub([=](BlueZRadio::Hub& hub, int number) {
            hub.setNotifyValue(number, device, service, characteristic, enabled);
        });
    }

private:
    template <class Body>
    void onHub(Body body) {
        // Captures the number and not `this`, as the task may outlive the session. The body must
        // be copyable, because std::function requires it, and `mutable` lets it move its captures
        // on to the hub.
        hub_->post([number = number_, body = std::move(body)](BlueZRadio::Hub& hub) mutable { body(hub, number); });
    }

    const std::shared_ptr<BlueZRadio::Hub> hub_;
    const int number_;
};

}  // namespace

std::shared_ptr<BlueZRadio> BlueZRadio::create() {
    return std::shared_ptr<BlueZRadio>(new BlueZRadio(std::make_shared<Hub>()));
}

BlueZRadio::BlueZRadio(std::shared_ptr<Hub> hub) : hub_(std::move(hub)) {}

BlueZRadio::~BlueZRadio() = default;

std::unique_ptr<RadioSession> BlueZRadio::openSession(std::weak_ptr<RadioListener> listener) {
    // Shared by all radios of the process and counted before use, so numbers start at 1 and are
    // not handed out again. releaseLink relies on 0 never being one.
    static std::atomic<int> sessionCount = 0;
    const int number = ++sessionCount;
    // Posted before the session object exists, so the hub knows the number before any request that
    // uses it. The listener is held weakly, and once it has gone its reports are simply skipped.
    hub_->post([number, listener = std::move(listener)](Hub& hub) mutable { hub.open(number, std::move(listener)); });
    return std::make_unique<BlueZSession>(hub_, number);
}

BluetoothAuthorization BlueZRadio::authorization() const {
    return hub_->authorization;
}

}  // namespace platform
