#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include <Beaconry/EventLog/BLEEventLogger.h>
#include <Beaconry/Pairing/BLEBeaconConnection.h>
#include <Beaconry/Pairing/BeaconryPairingOwner.h>
#include <Beaconry/Records/BLEBeaconEntry.h>
#include <Beaconry/Records/BeaconryClient.h>
#include <Platform/Bluetooth/CentralManager.h>
#include <Platform/Core/Queues/Timer.h>

namespace beaconry {

/// One attempt to pair the phone with the beacon it is held against, for one client. It asks the client, connects,
/// has the beacon answer a challenge, lets the client authenticate the answers and writes the client's code; the client
/// hears of the end exactly once.
///
/// It lives on the main queue; `sendTransactionCode` and `stop` may be called from any thread.
class Beaconry final : public BLEBeaconConnectionDelegate, public std::enable_shared_from_this<Beaconry> {
public:
    /// The owner is the manager that started the pairing.
    Beaconry(std::weak_ptr<BeaconryClient> client, std::shared_ptr<BLEBeaconEntry> beacon,
             std::shared_ptr<BLEEventLogger> eventLogger, std::shared_ptr<platform::CentralManager> cbManager,
             std::weak_ptr<BeaconryPairingOwner> owner = {});

    /// The beacon of this pairing, with the answers of its exchange.
    const std::shared_ptr<BLEBeaconEntry>& beacon() const { return beaconToPair_; }

    /// Starts the pairing; once.
    void pairWithBeacon();

    /// After authentication: no code or an empty one sends the short code, 1 to 500 bytes a long one.
    void sendTransactionCode(const std::optional<platform::Bytes>& code);

    /// Whether a long code has been handed over: from then on the beacon may hold it, so only the transfer's own end
    /// tells whether it did. Any thread.
    bool isWritingLongCode() const { return isWritingLongCode_; }

    /// Ends the pairing with code 13, unless it has ended.
    void stop();

    void bluetoothHasBeenDisabled();

    void readyToSendChallenge() override;
    void didReceiveAllInformation() override;
    void writeTransactionCodeSucceeded() override;
    void didDisconnectWithConnectionState(std::int64_t state, const std::optional<platform::Error>& osError) override;
    /// The one way a pairing fails.
    void failPairingWithOsError(const std::optional<platform::Error>& osError, std::int64_t libraryError,
                                const std::optional<std::string>& alternativeErrorText) override;

    std::string description() const;

private:
    void connect();
    void pairingTimeoutExpired();
    void didCompletePairingWithError(const std::optional<platform::Error>& error);
    bool hasCompleted() const;
    bool isBluetoothOn() const;
    void logEvent(std::uint64_t type, const std::optional<platform::Dictionary>& parameters = std::nullopt) const;
    /// Runs `body` later on the main queue while the pairing lives.
    template <class Body>
    void onMain(Body body);

    const std::shared_ptr<BLEEventLogger> eventLogger_;
    const std::shared_ptr<BLEBeaconEntry> beaconToPair_;
    const std::weak_ptr<BeaconryClient> client_;
    const std::shared_ptr<platform::CentralManager> cbManager_;
    const std::weak_ptr<BeaconryPairingOwner> owner_;

    // On the main queue.
    std::shared_ptr<BLEBeaconConnection> beaconConnection_;
    std::int32_t reconnectCounter_ = 0;
    platform::Timer pairingTimeout_;

    mutable std::mutex authenticationLock_;
    mutable std::mutex completionLock_;
    bool didSendAuthenticationToClient_ = false;
    bool didSendCompletionToClient_ = false;
    std::atomic<bool> isWritingLongCode_ = false;
};

}  // namespace beaconry
