/*
 * Runs one pairing with a beacon over Bluetooth, from connecting to handing over a transaction
 * code. connectBeacon takes over the central manager's callbacks, which lead through the link, the
 * discovery of services and characteristics, and the start of notifications until the state is
 * ready. Then sendChallenge can be called; the answers gather in the shared beacon entry and the
 * keacon fields, and the delegate is told when they are complete. A code goes out in a single
 * write or in acknowledged bursts. Callbacks do their pairing steps on the main queue, and
 * failures go to the delegate.
 */
#include <Beaconry/Pairing/BLEBeaconConnection.h>

#include <algorithm>

#include <Beaconry/Timeline/BLELoggerInterface.h>
#include <Beaconry/Timeline/BLETimeline.h>
#include <Platform/Core/Security/Random.h>

namespace beaconry {

using namespace platform;

namespace {

const BluetoothUuid pairingService = BluetoothUuid::shortUuid(0xF000);
const BluetoothUuid challengeUuid = BluetoothUuid::shortUuid(0xF001);
const BluetoothUuid responseUuid = BluetoothUuid::shortUuid(0xF002);
const BluetoothUuid shortCodeUuid = BluetoothUuid::shortUuid(0xF003);
const BluetoothUuid randomResponseUuid = BluetoothUuid::shortUuid(0xF004);
const BluetoothUuid longCodeUuid = BluetoothUuid::shortUuid(0xF005);
const BluetoothUuid statusUuid = BluetoothUuid::shortUuid(0xF006);
const BluetoothUuid identityUuid = BluetoothUuid::shortUuid(0xF010);
const BluetoothUuid majorUuid = BluetoothUuid::shortUuid(0xF011);
const BluetoothUuid minorUuid = BluetoothUuid::shortUuid(0xF012);

constexpr std::size_t frameSize = 20;
// Fits the two length bytes of the first frame and gives at most (500 + 20) / 19 = 27 frames.
constexpr std::size_t longestCode = 500;
// In a burst's first frame the count shares a byte with the flag bits 0xC0, so this has to stay
// below 64.
constexpr std::uint64_t largestBurst = 20;

/// The value's bytes as one big-endian number; nothing for none or more than four bytes.
std::optional<std::uint32_t> bigEndianNumber(const std::optional<Bytes>& value) {
    // More than four bytes would push the leading ones out of the 32-bit number. The bytes 01 02
    // give 0x0102, which is 258.
    if (!value || value->empty() || value->size() > 4) return std::nullopt;
    std::uint32_t number = 0;
    for (const std::uint8_t byte : *value)
        number = number << 8 | byte;
    return number;
}

void stop(Locked<Timer>& timer) {
    timer.with([](Timer& running) { running.cancel(); });
}

}  // namespace

BLEBeaconConnection::BLEBeaconConnection(std::shared_ptr<BLEEventLogger> eventLogger,
                                         std::weak_ptr<BeaconryPairingOwner> owner)
    : eventLogger_(std::move(eventLogger)), owner_(std::move(owner)) {}

BLEBeaconConnection::~BLEBeaconConnection() {
    if (!cbManager_) return;
    // The test and the replacement share one lock, so a newer connection that registers itself
    // meanwhile is not overwritten.
    const std::lock_guard lock(cbManager_->delegateMutex());
    // Our own place is empty by now.
    if (!cbManager_->delegate()) {
        if (const auto owner = owner_.lock()) cbManager_->setDelegate(owner->centralManagerDelegate());
    }
}

// Queues body for the main queue and drops it if the connection or its delegate has gone by then.
// The weak reference keeps waiting callbacks from prolonging the connection's life. Needs a
// connection owned by a shared_ptr, or the weak reference is empty and body never runs.
template <class Body>
void BLEBeaconConnection::onMain(Body body) {
    Queue::main().post([weak = weak_from_this(), body = std::move(body)]() mutable {
        const auto self = weak.lock();
        if (self && self->delegate()) body(*self);
    });
}

// Only reports: timers, state and link stay as they are until disconnect or a callback changes
// them.
void BLEBeaconConnection::fail(const std::optional<Error>& osError, std::int64_t code,
                               const std::optional<std::string>& text) {
    if (const auto delegate = this->delegate()) delegate->failPairingWithOsError(osError, code, text);
}

bool BLEBeaconConnection::isThisBeacon(const std::shared_ptr<Peripheral>& peripheral) const {
    // The identifier is cleared when the link ends, so later callbacks for the same peripheral no
    // longer match.
    const auto identifier = peripheralIdentifier_.get();
    return peripheral && identifier && peripheral->identifier() == *identifier;
}

void BLEBeaconConnection::logEvent(std::uint64_t type, const std::shared_ptr<Peripheral>& peripheral,
                                   const std::shared_ptr<Service>& service, const CharacteristicPointer& characteristic,
                                   const std::optional<Error>& error) const {
    if (!eventLogger_) return;
    // Each part is added only when it has something to show, while the handle is always present;
    // after the link has ended it is -1.
    Dictionary data;
    if (peripheral) {
        List services;
        for (const auto& found : peripheral->services())
            services.emplace_back(found->uuid().toString());
        if (!services.empty()) data.set("services", std::move(services));
    }
    if (service) {
        List characteristics;
        for (const auto& found : service->characteristics())
            characteristics.emplace_back(found->uuid().toString());
        if (!characteristics.empty()) {
            data.set("service", service->uuid().toString());
            data.set("characteristics", std::move(characteristics));
        }
    }
    if (characteristic) data.set("characteristic", characteristic->uuid().toString());
    if (error) data.set("error", error->description());
    data.set("h", handle_.load());
    eventLogger_->logEvent(type, data);
}

void BLEBeaconConnection::connectBeacon(const std::shared_ptr<BLEBeaconEntry>& beacon,
                                        const std::shared_ptr<CentralManager>& cbManager) {
    cbManager_ = cbManager;
    beacon_.set(beacon);
    if (!cbManager_ || !beacon) return;
    handle_ = beacon->handle();
    peripheralIdentifier_.set(beacon->identifier());
    // Answers of an earlier pairing with this beacon must not pass for this one's.
    beacon->setChallenge(std::nullopt);
    beacon->setResponse(std::nullopt);
    beacon->setRandomResponse(std::nullopt);
    {
        const std::lock_guard lock(cbManager_->delegateMutex());
        // Registered before connect is called, so that the callbacks of this attempt arrive here.
        cbManager_->setDelegate(weak_from_this());
    }
    if (const auto owner = owner_.lock()) owner->setLiveConnection(weak_from_this());
    if (beacon->cbPeripheral()) beacon->cbPeripheral()->setDelegate(weak_from_this());

    // Covers the whole way to the ready state and not just the link: it is stopped when the
    // notifications are on, when connecting fails or when the link drops. The weak reference lets
    // the connection go while the timer still runs.
    connectionTimeout_.with([&](Timer& timeout) {
        timeout = Timer::once(Queue::main(), std::chrono::seconds(5), [weak = weak_from_this()] {
            if (const auto self = weak.lock()) self->fail(std::nullopt, 9, "Connection timeout expired");
        });
    });
    // Set before connect, so that a disconnect from now on finds an attempt to cancel.
    internalConnectionState_ = connecting;
    cbManager_->connect(beacon->cbPeripheral());
}

void BLEBeaconConnection::centralManagerDidUpdateState(const std::shared_ptr<CentralManager>& central) {
    if (const auto owner = owner_.lock()) {
        // While this object sits in the central manager's delegate slot, the owner's usual
        // delegate would miss state changes, so they are passed on.
        if (const auto manager = owner->centralManagerDelegate().lock()) manager->centralManagerDidUpdateState(central);
    }
}

void BLEBeaconConnection::didConnectPeripheral(const std::shared_ptr<CentralManager>&,
                                               const std::shared_ptr<Peripheral>& peripheral) {
    if (!isThisBeacon(peripheral)) return;
    // From here on a disconnect callback belongs to this attempt; didDisconnectPeripheral ignores
    // those that come earlier.
    hasLink_ = true;
    logEvent(ConnectionEstablished, peripheral, nullptr, nullptr, std::nullopt);
    peripheral->discoverServices();
}

void BLEBeaconConnection::didFailToConnectPeripheral(const std::shared_ptr<CentralManager>&,
                                                     const std::shared_ptr<Peripheral>& peripheral, const Error&) {
    if (!isThisBeacon(peripheral)) return;
    stop(connectionTimeout_);
    // With no link made, a later disconnect has nothing to cancel.
    internalConnectionState_ = notConnected;
    onMain([](BLEBeaconConnection& self) { self.fail(std::nullopt, 2); });
}

void BLEBeaconConnection::didDisconnectPeripheral(const std::shared_ptr<CentralManager>&,
                                                  const std::shared_ptr<Peripheral>& peripheral,
                                                  const std::optional<Error>& error) {
    if (!isThisBeacon(peripheral)) {
        bleLog(1, "ignoring BLE didDisconnectPeripheral callback for unknown beacon");
        return;
    }
    if (!hasLink_) {
        // The link of an earlier pairing with this beacon, which is still going down as this one connects.
        bleLog(1, "ignoring BLE didDisconnectPeripheral callback (not connected)");
        return;
    }
    stop(connectionTimeout_);
    stop(burstTimeout_);
    // Logged before handle_ is reset, so the entry still carries the beacon's handle.
    logEvent(ConnectionClosed, nullptr, nullptr, nullptr, error);
    peripheralIdentifier_.set(std::nullopt);
    beacon_.set(nullptr);
    handle_ = -1;
    Queue::main().post([weak = weak_from_this(), error] {
        const auto self = weak.lock();
        if (!self || !self->delegate()) return;
        if (error) {
            bleLog(8, "Disconnecting from SmartBeacon returned an error: {}", error->description());
        } else {
            bleLog(8, "Successfully disconnected from SmartBeacon");
        }
        // Swapped on the main queue, so steps queued earlier still see the old state. The delegate
        // gets that old state and learns how far the pairing had come, for example connecting or
        // ready.
        const std::int64_t state = self->internalConnectionState_.exchange(notConnected);
        if (const auto delegate = self->delegate()) delegate->didDisconnectWithConnectionState(state, error);
    });
}

void BLEBeaconConnection::didDiscoverServices(const std::shared_ptr<Peripheral>& peripheral,
                                              const std::optional<Error>& error) {
    logEvent(DiscoveredService, nullptr, nullptr, nullptr, error);
    onMain([peripheral, error](BLEBeaconConnection& self) {
        if (error) return self.fail(error, 3);
        const auto services = peripheral->services();
        // Discovery wasn't narrowed to one service, so the pairing service has to be picked out of
        // what the peripheral offers.
        const auto service = std::ranges::find(services, pairingService, &Service::uuid);
        if (service == services.end()) return self.fail(std::nullopt, 3, "Missing F000 service");
        peripheral->discoverCharacteristics(*service);
    });
}

void BLEBeaconConnection::didDiscoverCharacteristicsForService(const std::shared_ptr<Peripheral>&,
                                                               const std::shared_ptr<Service>& service,
                                                               const std::optional<Error>& error) {
    logEvent(DiscoveredCharacteristic, nullptr, service, nullptr, error);
    onMain([service, error](BLEBeaconConnection& self) {
        if (error) return self.fail(error, 3);
        self.handleCharacteristics(service);
    });
}

void BLEBeaconConnection::handleCharacteristics(const std::shared_ptr<Service>& service) {
    const auto beacon = beacon_.get();
    const auto peripheral = beacon ? beacon->cbPeripheral() : nullptr;
    // The beacon is gone if the link dropped while this step waited for the main queue;
    // didDisconnectPeripheral reports that itself.
    if (!peripheral) return;
    // Pairs each UUID with the member that keeps its characteristic. Others found in the service
    // are not kept, though their descriptors are still discovered.
    const std::pair<const BluetoothUuid*, CharacteristicPointer*> slots[] = {
        {&challengeUuid, &f001_},      {&responseUuid, &f002_}, {&shortCodeUuid, &f003_},
        {&randomResponseUuid, &f004_}, {&identityUuid, &f010_}, {&majorUuid, &f011_},
        {&minorUuid, &f012_},          {&longCodeUuid, &f005_}, {&statusUuid, &f006_},
    };
    for (const auto& characteristic : service->characteristics()) {
        for (const auto& [uuid, slot] : slots) {
            if (characteristic->uuid() == *uuid) *slot = characteristic;
        }
        peripheral->discoverDescriptors(characteristic);
    }
    const bool advertisesIdentity = beacon->beaconVersion() == 2;
    // f005_ and f006_ may be absent, since only long codes need them and writeLongOfflineCode
    // checks for them. A beacon of version 2 has its identity in the entry already, so f010_ to
    // f012_ aren't demanded of it.
    if (!f001_ || !f002_ || !f003_ || !f004_ || (!advertisesIdentity && (!f010_ || !f011_ || !f012_))) {
        return fail(std::nullopt, 3, "Missing characteristics");
    }
    // The answers to the challenge arrive as notifications on these two, so the connection doesn't
    // count as ready until both are on.
    peripheral->setNotifyValue(true, f002_);
    peripheral->setNotifyValue(true, f004_);
    if (advertisesIdentity) {
        // Takes the place of the three reads below, so the test for completeness in
        // didUpdateValueForCharacteristic looks at the same fields for either kind of beacon.
        keaconUUID_ = Uuid::parse(beacon->serviceUUID());
        keaconMajor_ = beacon->major();
        keaconMinor_ = beacon->minor();
    } else {
        peripheral->readValue(f010_);
        peripheral->readValue(f011_);
        peripheral->readValue(f012_);
    }
    if (f006_) peripheral->setNotifyValue(true, f006_);
}

void BLEBeaconConnection::didDiscoverDescriptorsForCharacteristic(const std::shared_ptr<Peripheral>&,
                                                                  const CharacteristicPointer& characteristic,
                                                                  const std::optional<Error>&) {
    bleLog(8, "didDiscoverDescriptorsForCharacteristic: {}", characteristic->uuid().toString());
}

void BLEBeaconConnection::didUpdateNotificationStateForCharacteristic(const std::shared_ptr<Peripheral>&,
                                                                      const CharacteristicPointer& characteristic,
                                                                      const std::optional<Error>& error) {
    logEvent(UpdatedNotificationState, nullptr, nullptr, characteristic, error);
    onMain([characteristic, error](BLEBeaconConnection& self) {
        if (error) return self.fail(error, 4, characteristic->uuid().toString());
        const auto notifying = [](const CharacteristicPointer& found) { return found && found->isNotifying(); };
        // The characteristics report one at a time, so each report tests them together. f006_
        // counts only if the beacon has it.
        const bool isReady = notifying(self.f004_) && notifying(self.f002_) && (!self.f006_ || notifying(self.f006_));
        // Once ready, further reports stop here, so readyToSendChallenge isn't sent a second time.
        if (!isReady || self.internalConnectionState_ == ready) return;
        stop(self.connectionTimeout_);
        self.internalConnectionState_ = ready;
        self.delegate()->readyToSendChallenge();
    });
}

void BLEBeaconConnection::sendChallenge() {
    // A failure may end the pairing, and with it the pairing's hold on this connection.
    const auto keep = shared_from_this();
    auto random = randomBytes(8);
    if (!random) return;
    // The challenge has 16 bytes: the time in milliseconds as eight bytes, highest first, then the
    // eight random ones. A time of 1000 ms would give six zero bytes followed by 03 E8.
    const auto milliseconds = static_cast<std::uint64_t>(BLETimeline::currentTime() * 1000);
    Bytes challenge;
    for (int shift = 56; shift >= 0; shift -= 8)
        challenge.push_back(static_cast<std::uint8_t>(milliseconds >> shift));
    challenge.insert(challenge.end(), random->begin(), random->end());
    // Stored before the write, because the answers count as complete only when the entry holds a
    // challenge.
    if (const auto beacon = beacon_.get()) beacon->setChallenge(challenge);
    bleLog(8, "Send Challenge to SmartBeacon ({} bytes)", challenge.size());
    if (const auto peripheral = writeCheck(f001_)) peripheral->writeValue(challenge, f001_, WriteType::withResponse);
}

void BLEBeaconConnection::didUpdateValueForCharacteristic(const std::shared_ptr<Peripheral>&,
                                                          const CharacteristicPointer& characteristic,
                                                          const std::optional<Error>& error) {
    logEvent(UpdatedData, nullptr, nullptr, characteristic, error);
    // Read now and not in the body: before the main queue gets to it, another notification may
    // have replaced the characteristic's value.
    auto value = characteristic->value();
    onMain([characteristic, error, value = std::move(value)](BLEBeaconConnection& self) {
        if (error) {
            bleLog(1, "Error Updating characteristic {} {}", characteristic->uuid().toString(), error->description());
            return self.fail(error, 4, characteristic->uuid().toString());
        }
        const BluetoothUuid& uuid = characteristic->uuid();
        const auto beacon = self.beacon_.get();
        const auto length = value ? static_cast<long>(value->size()) : -1L;
        if (uuid == responseUuid) {
            bleLog(8, "Did receive Response from SmartBeacon ({} bytes)", length);
            if (beacon) beacon->setResponse(value);
        } else if (uuid == randomResponseUuid) {
            bleLog(8, "Did receive RandomResponse from SmartBeacon ({} bytes)", length);
            if (beacon) beacon->setRandomResponse(value);
        } else if (uuid == identityUuid) {
            if (value) {
                // A shorter value can't fill the UUID and ends in a failure; of a longer one only
                // the first 16 bytes count.
                if (value->size() < 16) return self.fail(std::nullopt, 4, uuid.toString());
                Uuid identity;
                std::copy_n(value->begin(), 16, identity.bytes.begin());
                self.keaconUUID_ = identity;
            }
        } else if (uuid == majorUuid || uuid == minorUuid) {
            const auto number = bigEndianNumber(value);
            // A missing, empty or oversized value fails here, so the fields below only receive a
            // number that was really read.
            if (!number) return self.fail(std::nullopt, 4, uuid.toString());
            if (uuid == majorUuid) {
                self.keaconMajor_ = number;
                if (beacon) beacon->setMajor(*number);
            } else {
                self.keaconMinor_ = number;
                if (beacon) beacon->setMinor(*number);
            }
        } else if (uuid == statusUuid) {
            // A missing value has to become empty bytes, because sendNextBurst takes nullopt as
            // the order to start and not as a status.
            return self.sendNextBurst(value.value_or(Bytes()));
        }
        // Tested after each answer, since the reads and notifications need not finish in a fixed
        // order; the one that arrives last completes the set.
        if (beacon && self.keaconUUID_ && self.keaconMajor_ && self.keaconMinor_ && beacon->challenge() &&
            beacon->response() && beacon->randomResponse()) {
            bleLog(8, "Received all information from beacon.");
            self.delegate()->didReceiveAllInformation();
        }
    });
}

void BLEBeaconConnection::didWriteValueForCharacteristic(const std::shared_ptr<Peripheral>&,
                                                         const CharacteristicPointer& characteristic,
                                                         const std::optional<Error>& error) {
    logEvent(WroteData, nullptr, nullptr, characteristic, error);
    onMain([characteristic, error](BLEBeaconConnection& self) {
        if (error) {
            bleLog(1, "Error writing characteristic {}", characteristic->uuid().toString());
            return self.fail(error, 4);
        }
        // Only the short code is confirmed here. The frames of a long code are written without a
        // response, so sendNextBurst reports their success.
        if (characteristic->uuid() == shortCodeUuid) {
            bleLog(8, "write transaction code succeeded");
            self.delegate()->writeTransactionCodeSucceeded();
        } else if (characteristic->uuid() == challengeUuid) {
            bleLog(8, "write challenge succeeded");
        }
    });
}

// Callers need only test for null: the first obstacle found has been reported to the delegate by
// then.
std::shared_ptr<Peripheral> BLEBeaconConnection::writeCheck(const CharacteristicPointer& characteristic) {
    const auto owner = owner_.lock();
    if (!owner || !owner->bluetoothOn()) {
        bleLog(1, "Bluetooth is OFF");
        fail(std::nullopt, 0);
        return nullptr;
    }
    const auto beacon = beacon_.get();
    auto peripheral = beacon ? beacon->cbPeripheral() : nullptr;
    if (!peripheral || internalConnectionState_ != ready) {
        bleLog(1, "not connected to beacon");
        fail(std::nullopt, 4, "Not connected to beacon");
        return nullptr;
    }
    // After disconnect the state can still be ready until the callback arrives; this flag refuses
    // writes in that gap.
    if (disconnected_) {
        bleLog(1, "BLEBeaconConnection already disconnected");
        fail(std::nullopt, 4, "Disconnected");
        return nullptr;
    }
    if (!characteristic) {
        bleLog(1, "Characteristic missing");
        fail(std::nullopt, 4, "Characteristic missing");
        return nullptr;
    }
    return peripheral;
}

void BLEBeaconConnection::writeTransactionCode() {
    const auto keep = shared_from_this();
    const auto peripheral = writeCheck(f003_);
    if (!peripheral) return;
    const Bytes code(frameSize, 0);
    // Asks for a response, so that didWriteValueForCharacteristic can tell the delegate of the
    // success.
    peripheral->writeValue(code, f003_, WriteType::withResponse);
    bleLog(8, "transactionId sent to SmartBeacon {}", encodeHex(code));
}

void BLEBeaconConnection::writeLongOfflineCode(const Bytes& code) {
    const auto keep = shared_from_this();
    // The transfer's fields are replaced only after these checks have passed, so a refused call
    // leaves a running transfer as it was.
    if (internalConnectionState_ != ready) {
        bleLog(1, "not connected to beacon");
        return fail(std::nullopt, 4, "Not connected to beacon");
    }
    // Besides the entry's own flag, both optional characteristics are needed: f005_ carries the
    // frames and f006_ brings back the statuses.
    if (const auto beacon = beacon_.get(); !beacon || !beacon->supportsLongTransactionID() || !f005_ || !f006_) {
        bleLog(1, "Trying to send a long transaction token to a beacon that doesn't support it.");
        return fail(std::nullopt, 4, "Beacon doesn't support long transaction code");
    }
    if (code.empty()) {
        bleLog(1, "Trying to send an empty transaction token.");
        return fail(std::nullopt, 4, "Long transaction code is empty");
    }
    if (code.size() > longestCode) {
        bleLog(1, "Trying to send a too long transaction token. It should be no more than {} bytes.", longestCode);
        return fail(std::nullopt, 4, "Long transaction code is too long");
    }
    // The first burst uses the largest size, as no status has named a limit yet. The two zeros
    // below tell sendNextBurst that nothing has been sent or acknowledged.
    currentBurstSize_ = largestBurst;
    nextBurstSequenceNumber_ = 0;
    lastBurstFrames_ = 0;
    burstTransactionData_ = code;
    // One limit of ten seconds for the whole transfer; later bursts don't restart it.
    burstTimeout_.with([&](Timer& timeout) {
        timeout = Timer::once(Queue::main(), std::chrono::seconds(10), [weak = weak_from_this()] {
            if (const auto self = weak.lock()) self->fail(std::nullopt, 8, "Burst timeout expired");
        });
    });
    // The nullopt starts the transfer. Posting it brings the first burst onto the main queue,
    // where the statuses are handled too.
    Queue::main().post([weak = weak_from_this()] {
        if (const auto self = weak.lock()) self->sendNextBurst(std::nullopt);
    });
}

// Takes the transfer one step further: each readable status acknowledges frames of the last burst
// and limits the next, until the position reaches the end of the code. nextBurstSequenceNumber_
// counts the accepted frames, so the next burst begins with the first frame that wasn't accepted.
void BLEBeaconConnection::sendNextBurst(const std::optional<Bytes>& status) {
    // A status while no transfer runs acknowledges nothing.
    if (!burstTransactionData_) return;
    const auto keep = shared_from_this();
    const Bytes code = *burstTransactionData_;
    const std::uint64_t length = code.size();
    // The first frame carries 17 bytes of the code and each later one up to 19, so this is (length
    // + 2) / 19 rounded up: 17 bytes need 1 frame, 18 need 2 and 500 need 27.
    const std::uint64_t total = (length + 20) / 19;

    // Before the first burst has gone out there is nothing to acknowledge, and no frame may be skipped.
    if (status && nextBurstSequenceNumber_ == 0 && lastBurstFrames_ == 0) return;
    // A status too short to read sends the transfer from its start again while nothing has been acknowledged.
    const bool isReadable = status && status->size() >= 3;
    if (status && !isReadable && nextBurstSequenceNumber_ > 0) {
        bleLog(1, "Received a burst update message without any data, ignoring.");
        return;
    }
    if (nextBurstSequenceNumber_ == 0) bleLog(8, "Need to send a total of {} frames", total);

    std::uint64_t position = 0;
    if (isReadable) {
        if (((*status)[0] & 0x01) == 0) {
            bleLog(8, "We received a NACK");
            return;
        }
        // A beacon cannot accept frames that it was not sent.
        const std::uint64_t accepted = std::min<std::uint64_t>((*status)[1] + 1U, lastBurstFrames_);
        bleLog(8, "Sent {} frames", accepted);
        // A second status byte of 19 counts as 20 accepted frames, provided that the last burst
        // had that many.
        nextBurstSequenceNumber_ += accepted;
        // The next burst grows with what was accepted, from a floor of 5, but stays within the
        // beacon's third byte and largestBurst. With 3 accepted and a third byte of 10 it is 5; a
        // third byte of 0 sends nothing until a later status allows more.
        currentBurstSize_ = std::min<std::uint64_t>({std::max<std::uint64_t>(accepted, 5), (*status)[2], largestBurst});
        // The offset follows from the accepted frames: after 20 of them it is 17 + 19 * 19 = 378.
        // The cap at length covers a last frame that wasn't full.
        position = std::min(length, nextBurstSequenceNumber_ <= 1 ? 17 : 17 + (nextBurstSequenceNumber_ - 1) * 19);
    }
    if (position >= length) {
        stop(burstTimeout_);
        // Without the data, a status that still arrives is ignored at the top of this method.
        burstTransactionData_.reset();
        currentBurstSize_ = 0;
        nextBurstSequenceNumber_ = 0;
        Queue::main().post([weak = weak_from_this()] {
            const auto self = weak.lock();
            if (!self) return;
            if (const auto delegate = self->delegate()) delegate->writeTransactionCodeSucceeded();
        });
        return;
    }

    // The subtraction can't wrap: a position below length means that fewer than total frames have
    // been accepted. With 500 bytes and 20 frames accepted, 27 - 20 = 7 remain.
    const std::uint64_t frames = std::min(total - nextBurstSequenceNumber_, currentBurstSize_);
    lastBurstFrames_ = frames;
    for (std::uint64_t index = 0; index < frames; ++index) {
        Bytes frame(frameSize, 0);
        std::size_t offset = 1;
        if (index == 0) {
            // The low bits give the number of frames in this burst, and 0x40 is added only where
            // the transfer begins: 20 frames give 0xD4 there, and 7 frames in a later burst give
            // 0x87.
            frame[0] = static_cast<std::uint8_t>((position == 0 ? 0xC0 : 0x80) | frames);
            if (position == 0) {
                // Low byte first, so a length of 500 goes out as F4 01. It marks where the code
                // ends, since the last frame may be padded with zeros.
                frame[1] = static_cast<std::uint8_t>(length);
                frame[2] = static_cast<std::uint8_t>(length >> 8);
                offset = 3;
            }
        } else {
            // Counts within the burst, starting again at 1 after its first frame, and not across
            // the transfer.
            frame[0] = static_cast<std::uint8_t>(index);
        }
        // The last frame may take less than it could hold: at position 492 of 500 it takes 8
        // bytes, and its other 11 stay zero.
        const std::size_t taken = std::min<std::size_t>(frameSize - offset, length - std::min(length, position));
        std::copy_n(code.begin() + static_cast<std::ptrdiff_t>(position), taken,
                    frame.begin() + static_cast<std::ptrdiff_t>(offset));
        position += taken;
        // Sent without a response, as the beacon acknowledges a burst as a whole through its
        // status.
        if (const auto peripheral = writeCheck(f005_)) peripheral->writeValue(frame, f005_, WriteType::withoutResponse);
    }
    bleLog(8, "Sending {} frames, which is from the {} to {}", frames, nextBurstSequenceNumber_,
           nextBurstSequenceNumber_ + frames - 1);
}

void BLEBeaconConnection::disconnect() {
    // Only the first call acts. The flag stays set, so writeCheck refuses writes from then on.
    if (disconnected_.exchange(true)) return;
    const auto beacon = beacon_.get();
    // An attempt that is still connecting is cancelled as well. For an established link the
    // delegate hears of the end through didDisconnectPeripheral and not from here.
    if (internalConnectionState_ != notConnected && beacon && beacon->cbPeripheral() && cbManager_) {
        cbManager_->cancelPeripheralConnection(beacon->cbPeripheral());
    }
}

}  // namespace beaconry
