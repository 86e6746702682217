#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include <Beaconry/EventLog/BLEEventLogger.h>
#include <Beaconry/Pairing/BeaconryPairingOwner.h>
#include <Beaconry/Records/BLEBeaconEntry.h>
#include <Platform/Bluetooth/CentralManager.h>
#include <Platform/Core/Queues/Timer.h>
#include <Platform/Core/Utilities/Locked.h>

namespace beaconry {

/// How a connection reports to its pairing, on the main queue.
class BLEBeaconConnectionDelegate {
public:
    virtual ~BLEBeaconConnectionDelegate() = default;

    /// Set up, with every notification on.
    virtual void readyToSendChallenge() = 0;
    /// Response, random response and identity are known. May come more than once.
    virtual void didReceiveAllInformation() = 0;
    /// The short code was acknowledged or the long code's transfer finished.
    virtual void writeTransactionCodeSucceeded() = 0;
    /// The link went down; `state` is the one before.
    virtual void didDisconnectWithConnectionState(std::int64_t state,
                                                  const std::optional<platform::Error>& osError) = 0;
    virtual void failPairingWithOsError(const std::optional<platform::Error>& osError, std::int64_t libraryError,
                                        const std::optional<std::string>& alternativeErrorText) = 0;
};

/// The GATT client of one beacon for one connection attempt: it finds the service "F000", writes a challenge, collects
/// the beacon's answers and writes the short code, or a long one in acknowledged bursts of 20-byte frames.
///
/// Platform callbacks arrive on the central's queue, where they are written to the event log; all protocol work runs
/// on the main queue, where the pairing calls it.
class BLEBeaconConnection final : public platform::CentralManagerDelegate,
                                  public platform::PeripheralDelegate,
                                  public std::enable_shared_from_this<BLEBeaconConnection> {
public:
    static constexpr std::int64_t notConnected = 0;
    static constexpr std::int64_t connecting = 1;
    static constexpr std::int64_t ready = 2;

    explicit BLEBeaconConnection(std::shared_ptr<BLEEventLogger> eventLogger,
                                 std::weak_ptr<BeaconryPairingOwner> owner = {});
    /// Gives the central back to its owner when it is still this connection's.
    ~BLEBeaconConnection() override;

    std::shared_ptr<BLEBeaconConnectionDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<BLEBeaconConnectionDelegate> delegate) { delegate_ = std::move(delegate); }

    void connectBeacon(const std::shared_ptr<BLEBeaconEntry>& beacon,
                       const std::shared_ptr<platform::CentralManager>& cbManager);
    std::int64_t connectionState() const { return internalConnectionState_; }
    /// Whether `disconnect` has been called.
    bool disconnected() const { return disconnected_; }

    void sendChallenge();
    void writeTransactionCode();
    void writeLongOfflineCode(const platform::Bytes& code);
    /// Idempotent.
    void disconnect();

    // The central's callbacks. State changes go on to the owner; advertisements are ignored.
    void centralManagerDidUpdateState(const std::shared_ptr<platform::CentralManager>& central) override;
    void didConnectPeripheral(const std::shared_ptr<platform::CentralManager>& central,
                              const std::shared_ptr<platform::Peripheral>& peripheral) override;
    void didFailToConnectPeripheral(const std::shared_ptr<platform::CentralManager>& central,
                                    const std::shared_ptr<platform::Peripheral>& peripheral,
                                    const platform::Error& error) override;
    void didDisconnectPeripheral(const std::shared_ptr<platform::CentralManager>& central,
                                 const std::shared_ptr<platform::Peripheral>& peripheral,
                                 const std::optional<platform::Error>& error) override;

    // The peripheral's callbacks.
    void didDiscoverServices(const std::shared_ptr<platform::Peripheral>& peripheral,
                             const std::optional<platform::Error>& error) override;
    void didDiscoverCharacteristicsForService(const std::shared_ptr<platform::Peripheral>& peripheral,
                                              const std::shared_ptr<platform::Service>& service,
                                              const std::optional<platform::Error>& error) override;
    void didDiscoverDescriptorsForCharacteristic(const std::shared_ptr<platform::Peripheral>& peripheral,
                                                 const std::shared_ptr<platform::Characteristic>& characteristic,
                                                 const std::optional<platform::Error>& error) override;
    void didUpdateValueForCharacteristic(const std::shared_ptr<platform::Peripheral>& peripheral,
                                         const std::shared_ptr<platform::Characteristic>& characteristic,
                                         const std::optional<platform::Error>& error) override;
    void didWriteValueForCharacteristic(const std::shared_ptr<platform::Peripheral>& peripheral,
                                        const std::shared_ptr<platform::Characteristic>& characteristic,
                                        const std::optional<platform::Error>& error) override;
    void didUpdateNotificationStateForCharacteristic(const std::shared_ptr<platform::Peripheral>& peripheral,
                                                     const std::shared_ptr<platform::Characteristic>& characteristic,
                                                     const std::optional<platform::Error>& error) override;

private:
    using CharacteristicPointer = std::shared_ptr<platform::Characteristic>;

    bool isThisBeacon(const std::shared_ptr<platform::Peripheral>& peripheral) const;
    void logEvent(std::uint64_t type, const std::shared_ptr<platform::Peripheral>& peripheral,
                  const std::shared_ptr<platform::Service>& service, const CharacteristicPointer& characteristic,
                  const std::optional<platform::Error>& error) const;
    /// Runs `body` on the main queue while the connection and its delegate live.
    template <class Body>
    void onMain(Body body);
    void fail(const std::optional<platform::Error>& osError, std::int64_t code,
              const std::optional<std::string>& text = std::nullopt);

    void handleCharacteristics(const std::shared_ptr<platform::Service>& service);
    /// The peripheral to write `characteristic` to, or null when the write must not go ahead (the failure is told).
    std::shared_ptr<platform::Peripheral> writeCheck(const CharacteristicPointer& characteristic);
    void sendNextBurst(const std::optional<platform::Bytes>& status);

    const std::shared_ptr<BLEEventLogger> eventLogger_;
    const std::weak_ptr<BeaconryPairingOwner> owner_;
    std::weak_ptr<BLEBeaconConnectionDelegate> delegate_;

    // Set by `connectBeacon` before any callback, then read by the callbacks.
    std::shared_ptr<platform::CentralManager> cbManager_;
    platform::Locked<std::optional<platform::Uuid>> peripheralIdentifier_;
    std::atomic<std::int64_t> handle_ = -1;
    std::atomic<std::int64_t> internalConnectionState_ = notConnected;
    std::atomic<bool> disconnected_ = false;
    /// The platform has reported this connection's link up; a disconnection before that is another link's.
    std::atomic<bool> hasLink_ = false;
    // Dropped, and the time-outs stopped, on the central's queue when the link fails or goes down.
    platform::Locked<std::shared_ptr<BLEBeaconEntry>> beacon_;
    platform::Locked<platform::Timer> connectionTimeout_;
    platform::Locked<platform::Timer> burstTimeout_;

    // On the main queue.
    CharacteristicPointer f001_, f002_, f003_, f004_, f005_, f006_, f010_, f011_, f012_;
    std::optional<platform::Uuid> keaconUUID_;
    std::optional<std::uint32_t> keaconMajor_;
    std::optional<std::uint32_t> keaconMinor_;
    std::optional<platform::Bytes> burstTransactionData_;
    std::uint64_t currentBurstSize_ = 0;
    std::uint64_t nextBurstSequenceNumber_ = 0;
    /// The frames of the burst sent last, which no status may acknowledge more of.
    std::uint64_t lastBurstFrames_ = 0;
};

}  // namespace beaconry
