#pragma once

// A checkout beacon as the phone meets it: it advertises its service with a noisy signal and gaps, and serves the
// pairing service "F000". It answers a challenge, takes a short code, reassembles a long code from its frames and can
// misbehave in the ways that real ones do.

#include <cstdint>
#include <mutex>
#include <optional>
#include <random>

#include <Simulators/Beacon/SimulatedRadio.h>

namespace simulators {

struct SimulatedBeaconSettings {
    /// The connectable form of the service.
    platform::BluetoothUuid service;
    platform::Uuid identifier = platform::Uuid::random();

    /// 2 advertises major, minor and the flags; 1 advertises no manufacturer data and serves its identity instead.
    int version = 2;
    std::uint16_t major = 0x1234;
    std::uint16_t minor = 0xABCD;
    bool supportsLongCodes = true;
    /// The identity that "F010" to "F012" serve, present on any version.
    bool servesIdentity = true;

    double rssi = -50;
    /// Each sample lies this far around `rssi` at most.
    double noise = 2;
    /// The share of advertisements that the phone does not hear.
    double gaps = 0.1;
    /// Every other advertisement uses the non-connectable form of the service.
    bool alternatesForms = true;
    platform::Seconds interval = std::chrono::milliseconds(100);
    std::uint32_t seed = 1;

    /// The most frames the beacon takes in one burst.
    std::uint8_t largestBurst = 20;
};

/// How the beacon misbehaves; all off by default.
struct SimulatedBeaconFaults {
    /// Refuses this many connection attempts.
    int refusedConnections = 0;
    /// Answers the challenge with nothing.
    bool silentToChallenge = false;
    /// Sends no status after a burst.
    bool silentToBursts = false;
    /// Refuses every burst.
    bool rejectsBursts = false;
    /// Accepts at most this many frames of each burst.
    std::optional<int> acceptedFramesPerBurst;
    /// Claims this many frames more than it accepted.
    int overstatedFrames = 0;
    /// Walks away once the challenge arrives.
    bool dropsLinkOnChallenge = false;
    /// Sends this burst status with its answer to the challenge, while no transfer runs.
    std::optional<platform::Bytes> strayStatus;
    /// Serves these in place of its identity and major.
    std::optional<platform::Bytes> servedIdentity;
    std::optional<platform::Bytes> servedMajor;
};

class SimulatedBeacon final : public SimulatedDevice {
public:
    explicit SimulatedBeacon(SimulatedBeaconSettings settings);

    platform::Uuid identifier() const override { return settings_.identifier; }
    platform::Seconds advertisingInterval() const override { return settings_.interval; }
    std::optional<Advertisement> advertise() override;

    bool acceptConnection() override;
    void linkClosed() override;
    std::vector<std::pair<platform::BluetoothUuid, std::vector<platform::RadioCharacteristic>>> services()
        const override;
    platform::Result<platform::Bytes> read(const platform::BluetoothUuid& characteristic) override;
    platform::Result<> write(const platform::BluetoothUuid& characteristic, platform::ByteView value,
                             platform::WriteType type) override;

    // Any thread.
    void setFaults(SimulatedBeaconFaults faults);
    /// Stops advertising, as a beacon out of range does, or starts again.
    void setAdvertising(bool advertising);
    /// Notifies `status` on "F006" now, whatever the transfer.
    void sendStatus(platform::Bytes status) const;

    struct Received {
        int connections = 0;
        std::vector<platform::Bytes> challenges;
        std::vector<platform::Bytes> shortCodes;
        std::vector<platform::Bytes> longCodes;
        std::vector<platform::Bytes> frames;
    };
    Received received() const;

    /// What it answers to `challenge` on "F002".
    static platform::Bytes responseTo(platform::ByteView challenge);

private:
    void takeFrame(platform::ByteView frame);

    const SimulatedBeaconSettings settings_;

    mutable std::mutex mutex_;
    SimulatedBeaconFaults faults_;
    bool advertising_ = true;
    std::mt19937 random_;
    std::uint64_t advertisements_ = 0;
    Received received_;

    // The long code being reassembled.
    struct Transfer {
        std::size_t length = 0;
        platform::Bytes data;
        int burstSize = 0;
        std::vector<platform::Bytes> burst;
    };
    std::optional<Transfer> transfer_;
};

}  // namespace simulators
