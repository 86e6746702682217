/*
 * Plays the beacon's side of the radio link: advertisements, connections, and reads and writes on
 * its characteristics. A write records what came in and, unless a fault says otherwise, answers
 * through notifications. Long codes pass through takeFrame, which gathers frames into bursts and
 * bursts into a transfer that lasts until it is complete, replaced or the link closes. Settings
 * never change and are read freely, while faults, records, the random generator and the transfer
 * share one mutex, which is released before anything is sent.
 */
#include <Simulators/Beacon/SimulatedBeacon.h>

#include <algorithm>
#include <cmath>

namespace simulators {

using namespace platform;

namespace {

const BluetoothUuid pairingService = BluetoothUuid::shortUuid(0xF000);
const BluetoothUuid challengeValue = BluetoothUuid::shortUuid(0xF001);
const BluetoothUuid responseValue = BluetoothUuid::shortUuid(0xF002);
const BluetoothUuid shortCodeValue = BluetoothUuid::shortUuid(0xF003);
const BluetoothUuid randomResponseValue = BluetoothUuid::shortUuid(0xF004);
const BluetoothUuid longCodeValue = BluetoothUuid::shortUuid(0xF005);
const BluetoothUuid statusValue = BluetoothUuid::shortUuid(0xF006);
const BluetoothUuid identityValue = BluetoothUuid::shortUuid(0xF010);
const BluetoothUuid majorValue = BluetoothUuid::shortUuid(0xF011);
const BluetoothUuid minorValue = BluetoothUuid::shortUuid(0xF012);

constexpr std::size_t frameSize = 20;

// 0x1234 becomes 12 34.
Bytes bigEndian(std::uint16_t value) {
    return {static_cast<std::uint8_t>(value >> 8), static_cast<std::uint8_t>(value)};
}

// Sets the lowest bit of the first byte. The service in the settings must have that bit clear, or
// both forms would be the same.
BluetoothUuid nonConnectable(const BluetoothUuid& service) {
    Uuid uuid = service.uuid();
    uuid.bytes[0] |= 0x01;
    return BluetoothUuid(uuid);
}

}  // namespace

// The seed is read from the member, as the parameter has been moved from by then. This relies on
// `settings_` being declared before `random_`.
SimulatedBeacon::SimulatedBeacon(SimulatedBeaconSettings settings)
    : settings_(std::move(settings)), random_(settings_.seed) {}

std::optional<SimulatedDevice::Advertisement> SimulatedBeacon::advertise() {
    const std::lock_guard lock(mutex_);
    if (!advertising_) return std::nullopt;
    // Counted before the gap is drawn, so an advertisement that goes unheard still uses up its
    // turn. The first one is connectable.
    const bool connectable = !settings_.alternatesForms || advertisements_++ % 2 == 0;
    std::uniform_real_distribution<double> unit(0, 1);
    if (unit(random_) < settings_.gaps) return std::nullopt;

    Advertisement advertisement;
    // Maps a draw from 0 to 1 onto the noise range: with -50 and a noise of 2, a draw of 0.75
    // gives -49.
    advertisement.rssi = static_cast<int>(std::lround(settings_.rssi + (unit(random_) * 2 - 1) * settings_.noise));
    advertisement.data.serviceUuids = {connectable ? settings_.service : nonConnectable(settings_.service)};
    advertisement.data.isConnectable = connectable;
    advertisement.data.localName = "Checkout";
    if (settings_.version >= 2) {
        // The default settings give FA FA 01 12 34 AB CD 01: prefix, major, minor and the flag for
        // long codes.
        Bytes data = {0xFA, 0xFA, 0x01};
        for (const std::uint16_t value : {settings_.major, settings_.minor}) {
            const Bytes bytes = bigEndian(value);
            data.insert(data.end(), bytes.begin(), bytes.end());
        }
        data.push_back(settings_.supportsLongCodes ? 0x01 : 0x00);
        advertisement.data.manufacturerData = std::move(data);
    }
    return advertisement;
}

bool SimulatedBeacon::acceptConnection() {
    const std::lock_guard lock(mutex_);
    // Each refusal uses up one from the fault, so attempts succeed again once the count is spent.
    // Refused attempts are not counted as connections.
    if (faults_.refusedConnections > 0) {
        --faults_.refusedConnections;
        return false;
    }
    ++received_.connections;
    return true;
}

// A half-sent long code does not survive the link; the phone must open a new transfer after it
// reconnects.
void SimulatedBeacon::linkClosed() {
    const std::lock_guard lock(mutex_);
    transfer_.reset();
}

// The optional characteristics follow the same settings that read and write check, so what is
// listed is also served.
std::vector<std::pair<BluetoothUuid, std::vector<RadioCharacteristic>>> SimulatedBeacon::services() const {
    using enum CharacteristicProperties;
    std::vector<RadioCharacteristic> characteristics = {
        {challengeValue, write}, {responseValue, notify}, {shortCodeValue, write}, {randomResponseValue, notify}};
    if (settings_.supportsLongCodes) {
        characteristics.push_back({longCodeValue, writeWithoutResponse});
        characteristics.push_back({statusValue, notify});
    }
    if (settings_.servesIdentity) {
        characteristics.push_back({identityValue, read});
        characteristics.push_back({majorValue, read});
        characteristics.push_back({minorValue, read});
    }
    return {{BluetoothUuid::shortUuid(0x180A), {}}, {pairingService, characteristics}};
}

Result<Bytes> SimulatedBeacon::read(const BluetoothUuid& characteristic) {
    if (settings_.servesIdentity) {
        // Copies the faults under the lock, so a change from another thread cannot show halfway
        // through a read.
        const SimulatedBeaconFaults faults = [this] {
            const std::lock_guard lock(mutex_);
            return faults_;
        }();
        if (characteristic == identityValue) {
            return faults.servedIdentity.value_or(
                Bytes(settings_.identifier.bytes.begin(), settings_.identifier.bytes.end()));
        }
        if (characteristic == majorValue) return faults.servedMajor.value_or(bigEndian(settings_.major));
        if (characteristic == minorValue) return bigEndian(settings_.minor);
    }
    return Failure(bluetoothError(BluetoothFailure::invalidHandle, "The characteristic cannot be read."));
}

Result<> SimulatedBeacon::write(const BluetoothUuid& characteristic, ByteView value, WriteType) {
    if (characteristic == challengeValue) {
        SimulatedBeaconFaults faults;
        {
            const std::lock_guard lock(mutex_);
            received_.challenges.emplace_back(value.begin(), value.end());
            faults = faults_;
        }
        // Dropping the link takes precedence over silence. In either case the write itself still
        // succeeds, so the phone only notices the missing answer. The lock is not held here,
        // because linkClosed takes the same mutex.
        if (faults.dropsLinkOnChallenge) {
            dropLink();
        } else if (!faults.silentToChallenge) {
            Bytes random(16);
            {
                const std::lock_guard lock(mutex_);
                // Draws from the generator that also decides gaps and noise, so a challenge shifts
                // the advertisements that follow for a given seed.
                std::ranges::generate(random, [this] { return static_cast<std::uint8_t>(random_()); });
            }
            notify(pairingService, responseValue, responseTo(value));
            notify(pairingService, randomResponseValue, std::move(random));
            if (faults.strayStatus) notify(pairingService, statusValue, *faults.strayStatus);
        }
        return {};
    }
    if (characteristic == shortCodeValue) {
        const std::lock_guard lock(mutex_);
        received_.shortCodes.emplace_back(value.begin(), value.end());
        return {};
    }
    if (characteristic == longCodeValue && settings_.supportsLongCodes) {
        takeFrame(value);
        return {};
    }
    return Failure(bluetoothError(BluetoothFailure::invalidHandle, "The characteristic cannot be written."));
}

// Reverses the challenge and flips bits with 0x5A: 01 02 becomes 58 5B. An empty challenge gives
// an empty response.
Bytes SimulatedBeacon::responseTo(ByteView challenge) {
    Bytes response(challenge.rbegin(), challenge.rend());
    for (auto& byte : response)
        byte ^= 0x5A;
    return response;
}

// The top bit of byte 0 starts a burst, whose size is in the low six bits. With the next bit set
// too, it opens a transfer, with the length in bytes 1 and 2, low byte first. Other frames carry
// their index in the burst. A code of 50 bytes takes three frames, starting C3 32 00, 01 and 02,
// with room for 17, 19 and 19 bytes.
void SimulatedBeacon::takeFrame(ByteView frame) {
    std::unique_lock lock(mutex_);
    // Recorded before any check, so frames that are then ignored show up as well.
    received_.frames.emplace_back(frame.begin(), frame.end());
    if (frame.size() != frameSize) return;
    if ((frame[0] & 0x80) != 0) {
        // Replaces a transfer that is still unfinished, and its data with it.
        if ((frame[0] & 0x40) != 0) transfer_ = Transfer{.length = static_cast<std::size_t>(frame[1] | frame[2] << 8)};
        if (!transfer_) return;
        transfer_->burstSize = frame[0] & 0x3F;
        // Starts the burst afresh, so a sender can repeat one that was left incomplete.
        transfer_->burst.assign(1, Bytes(frame.begin(), frame.end()));
    } else {
        // A frame out of place belongs to no burst.
        if (!transfer_ || transfer_->burst.empty() || frame[0] != transfer_->burst.size()) return;
        transfer_->burst.emplace_back(frame.begin(), frame.end());
    }
    // Nothing is taken or answered until the burst is full.
    if (static_cast<int>(transfer_->burst.size()) < transfer_->burstSize) return;

    const SimulatedBeaconFaults faults = faults_;
    Bytes status;
    if (faults.rejectsBursts) {
        // The transfer keeps the data of earlier bursts, so the sender can try this burst again.
        status = {0x00, 0x00, settings_.largestBurst};
    } else {
        // With a limit of 3, a burst of 5 yields frames 0 to 2, and the sender has to send the
        // rest again in a new burst.
        const int accepted = std::min(transfer_->burstSize, faults.acceptedFramesPerBurst.value_or(frameSize));
        for (int index = 0; index < accepted; ++index) {
            const Bytes& taken = transfer_->burst[index];
            const bool opensTransfer = (taken[0] & 0xC0) == 0xC0;
            transfer_->data.insert(transfer_->data.end(), taken.begin() + (opensTransfer ? 3 : 1), taken.end());
        }
        // The second byte is the index of the last accepted frame: 2 after three frames.
        // Overstating by 1 reports 3, a frame whose data was never taken.
        status = {0x01, static_cast<std::uint8_t>(accepted - 1 + faults.overstatedFrames), settings_.largestBurst};
        if (transfer_->data.size() >= transfer_->length) {
            // Frames have a fixed size, so the last one may carry padding, which is cut off here.
            transfer_->data.resize(transfer_->length);
            received_.longCodes.push_back(transfer_->data);
            transfer_.reset();
        }
    }
    // With the burst empty, further frames are ignored until one starts a new burst.
    if (transfer_) transfer_->burst.clear();
    lock.unlock();
    if (!faults.silentToBursts) notify(pairingService, statusValue, std::move(status));
}

// Replaces the whole set, including any refusals still left to spend.
void SimulatedBeacon::setFaults(SimulatedBeaconFaults faults) {
    const std::lock_guard lock(mutex_);
    faults_ = faults;
}

// While off, advertise returns before it counts or draws, so a pause does not disturb the
// sequence.
void SimulatedBeacon::setAdvertising(bool advertising) {
    const std::lock_guard lock(mutex_);
    advertising_ = advertising;
}

void SimulatedBeacon::sendStatus(Bytes status) const {
    notify(pairingService, statusValue, std::move(status));
}

// Returns a copy; call again to see what came in later.
SimulatedBeacon::Received SimulatedBeacon::received() const {
    const std::lock_guard lock(mutex_);
    return received_;
}

}  // namespace simulators
