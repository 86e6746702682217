#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <Beaconry/EventLog/BLEEventLogger.h>
#include <Beaconry/Pairing/Beaconry.h>
#include <Beaconry/Pairing/BeaconryPairingOwner.h>
#include <Beaconry/Records/BLEBeaconEntry.h>
#include <Beaconry/Records/BLEBeaconInfo.h>
#include <Beaconry/Records/BLEDeviceTable.h>
#include <Beaconry/Records/BLEScanningManagerDelegate.h>
#include <Beaconry/Records/BeaconryClient.h>
#include <Beaconry/Records/BeaconryError.h>
#include <Beaconry/Strategy/BLETimeDiscretePairingStrategy.h>
#include <Beaconry/Timeline/BLETimeline.h>
#include <Platform/Bluetooth/CentralManager.h>
#include <Platform/Core/Utilities/Locked.h>
#include <Platform/Core/Utilities/Subscription.h>

namespace beaconry {

/// Posted on the default notification center, with the manager as sender, whenever it reads the Bluetooth state anew.
inline constexpr std::string_view BeaconryBluetoothDidChangeAvailability = "bluetoothDidChangeAvailabilityStatus";

/// The entry point of the library: scans for the configured beacon services while the app is active, keeps one entry
/// per advertising beacon, feeds the pairing strategy and starts pairings.
///
/// Bluetooth callbacks, the strategy's ticks and the dead-device sweep run on the serial queue
/// "ch.zenop.bleprocessing"; the scanning delegate, the life cycle and the scan starts run on the main queue. The host
/// may call from any thread.
class BeaconryManager final : public platform::CentralManagerDelegate,
                              public platform::PeripheralDelegate,
                              public BeaconryStrategyDelegate,
                              public BeaconryPairingOwner,
                              public std::enable_shared_from_this<BeaconryManager> {
public:
    /// The process's manager, over the default radio; never released.
    static const std::shared_ptr<BeaconryManager>& instance();

    /// A manager over `cbManager`, which becomes its delegate when it has none; without one, a new central.
    static std::shared_ptr<BeaconryManager> create(std::shared_ptr<platform::CentralManager> cbManager = nullptr);
    ~BeaconryManager() override;

    /// Service UUID text to its configuration. Each service is also scanned for in its non-connectable form.
    void setBeaconInfos(const std::map<std::string, BLEBeaconInfo>& beaconInfos);
    std::map<std::string, BLEBeaconInfo> beaconInfos() const;
    /// Each service with its threshold, a delta of -20.0 dB and payment method 2.
    void setBeaconThresholds(const std::map<std::string, double>& thresholds);
    std::map<std::string, double> beaconThresholds() const;

    void startBeaconScanning();
    void stopBeaconScanning();

    std::shared_ptr<BLEScanningManagerDelegate> scanningDelegate() const { return scanningDelegate_.get().lock(); }
    void setScanningDelegate(std::weak_ptr<BLEScanningManagerDelegate> delegate);

    /// The host's intent, which outlasts trips to the background.
    bool scanning() const { return scanning_; }
    bool bluetoothOn() const override { return bluetoothOn_; }
    const std::shared_ptr<BLEEventLogger>& eventLogger() const { return eventLogger_; }
    static bool debugEnabled();
    /// Sets the log level to 8, or back to 1.
    static void setDebugEnabled(bool enabled);
    static std::string libraryVersion();

    // Pairing.

    /// Pairs with the beacon of the current pairing context; a refusal reaches the client as a completed pairing.
    void pairWithClient(std::weak_ptr<BeaconryClient> client);
    std::shared_ptr<BeaconryContext> pairingContext() const;
    /// A JSON text for a failed pairing; no error stands for code 7.
    std::string generatePairingReportForPairingError(const std::optional<platform::Error>& error) const;
    bool checkBluetoothOn() const;

    static constexpr auto errorWithCode = &beaconryError;
    static constexpr auto stringFromError = &beaconryErrorMessage;
    /// "AppInForeground" for any number outside 1 to 30.
    static std::string stringForEvent(std::uint64_t event);
    void logEvent(std::uint64_t type, const std::optional<platform::Dictionary>& parameters = std::nullopt) const;

    // What the library's other parts use.

    void didCompletePairing(const std::shared_ptr<Beaconry>& pairing) override;
    std::map<std::string, double> currentRSSIForBeacons() const;
    std::shared_ptr<BLEBeaconEntry> beaconByIdentifier(const std::optional<std::string>& identifier) const;
    /// Writes the debug entry on the main queue.
    void createDebugInfoEventLogEntryWithDetails(const std::shared_ptr<BeaconryContext>& details, std::string reason);
    std::shared_ptr<Beaconry> currentPairing() const { return currentPairing_.get(); }
    const std::shared_ptr<BLEDeviceTable>& devices() const { return devices_; }
    /// The processing queue, on which the central's callbacks, the strategy's ticks and the sweep run.
    const platform::Queue& processingQueue() const { return processingQueue_; }
    /// A `BLETimeDiscretePairingStrategy` with the manager as its delegate, unless the host sets its own.
    std::shared_ptr<BeaconryStrategy> pairingStrategy() const { return pairingStrategy_.get(); }
    /// Only stores it: a host's strategy made on `processingQueue()` and `devices()` names its own delegate.
    void setPairingStrategy(std::shared_ptr<BeaconryStrategy> strategy) { pairingStrategy_.set(std::move(strategy)); }
    const std::shared_ptr<platform::CentralManager>& internalCbManager() const { return internalCbManager_; }
    std::shared_ptr<BLEBeaconEntry> beaconAvailableForPairing() const;
    void restartScanning();

    void setLiveConnection(std::weak_ptr<BLEBeaconConnection> connection) override;
    std::weak_ptr<platform::CentralManagerDelegate> centralManagerDelegate() override { return weak_from_this(); }

    // The strategy's findings, on the processing queue.
    void didDetectCloseProximityToBeacon(const std::shared_ptr<BLEBeaconEntry>& beacon) override;
    void setBeaconForPairing(const std::shared_ptr<BLEBeaconEntry>& beacon) override;
    void didDetectBeacon(const std::shared_ptr<BLEBeaconEntry>& beacon, float rssi, bool shouldPair) override;
    void didFeedFilterWithSignalStrength(double signalStrength, const std::shared_ptr<BLEBeaconEntry>& beacon) override;
    void didDesignateBeaconForManualPairing(const std::shared_ptr<BLEBeaconEntry>& beacon, std::uint64_t nofCandidates,
                                            double stdDev, double avg, double barrier) override;

    // The central's callbacks, on the processing queue.
    void centralManagerDidUpdateState(const std::shared_ptr<platform::CentralManager>& central) override;
    void didDiscoverPeripheral(const std::shared_ptr<platform::CentralManager>& central,
                               const std::shared_ptr<platform::Peripheral>& peripheral,
                               const platform::AdvertisementData& data, int rssi) override;
    void didConnectPeripheral(const std::shared_ptr<platform::CentralManager>& central,
                              const std::shared_ptr<platform::Peripheral>& peripheral) override;
    void didFailToConnectPeripheral(const std::shared_ptr<platform::CentralManager>& central,
                                    const std::shared_ptr<platform::Peripheral>& peripheral,
                                    const platform::Error& error) override;
    void didDisconnectPeripheral(const std::shared_ptr<platform::CentralManager>& central,
                                 const std::shared_ptr<platform::Peripheral>& peripheral,
                                 const std::optional<platform::Error>& error) override;

private:
    BeaconryManager();

    void powerStateNotification();
    void cbManagerStartScanning();
    void cbManagerStopScanning();
    void internalStop();
    /// Starts the central's scan on the main queue, unless a stop comes first.
    void postScanStart();
    void armRestartTimer();
    bool isRestartArmed() const;
    /// False, arming nothing, when `onlyWhileArmed` and a stop has forgotten the sweep.
    bool armDeadDeviceTimer(bool onlyWhileArmed = false);
    void removeDeadDevices();
    void removeAllDevices();
    void periodicDebugInfo();
    void logSample(int rssi, const std::string& deviceKey);
    std::shared_ptr<BLEBeaconEntry> findOrCreateEntry(const std::string& deviceKey,
                                                      const platform::BluetoothUuid& service,
                                                      const std::shared_ptr<platform::Peripheral>& peripheral);
    void observeApplication();
    void applicationChanged(std::string_view notification);
    template <class Body>
    void onMain(Body body);

    const platform::Queue processingQueue_;
    const std::shared_ptr<BLEDeviceTable> devices_;
    std::shared_ptr<BLEEventLogger> eventLogger_;
    platform::Locked<std::shared_ptr<BeaconryStrategy>> pairingStrategy_;
    std::shared_ptr<platform::CentralManager> internalCbManager_;

    std::atomic<bool> scanning_ = false;
    std::atomic<bool> bluetoothOn_ = false;
    /// Grows with every stop, so that a scan start queued before it does nothing.
    std::atomic<std::uint64_t> stopGeneration_ = 0;
    platform::Locked<std::weak_ptr<BLEScanningManagerDelegate>> scanningDelegate_;
    platform::Locked<std::map<std::string, BLEBeaconInfo>> internalBeaconInfos_;
    platform::Locked<std::shared_ptr<Beaconry>> currentPairing_;
    platform::Locked<std::weak_ptr<BLEBeaconConnection>> liveConnection_;
    std::mutex stopScanningLock_;

    mutable std::mutex mutex_;
    std::shared_ptr<BLEBeaconEntry> beaconAvailableForPairing_;
    std::shared_ptr<BLETimelineEvent> restartScanningEvent_;
    std::shared_ptr<BLETimelineEvent> removeDeadDevicesEvent_;
    std::shared_ptr<BLETimelineEvent> periodicDebugInfoEvent_;

    std::vector<platform::Subscription> observers_;
};

/// Runs `body` later on the main queue while the manager lives.
template <class Body>
void BeaconryManager::onMain(Body body) {
    platform::Queue::main().post([weak = weak_from_this(), body = std::move(body)]() mutable {
        if (const auto self = weak.lock()) body(*self);
    });
}

}  // namespace beaconry
