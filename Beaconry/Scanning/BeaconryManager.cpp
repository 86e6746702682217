/*
 * Keeps the configured services, runs the central's scan for them, fills the device table from
 * advertisements and feeds the signal values to the pairing strategy. The strategy's findings come
 * back through the `did...` methods, which hop to the main queue before they reach the scanning
 * delegate. `scanning_` says that the host wants a scan, not that one is running, so a scan
 * interrupted by the background or by a Bluetooth outage can be resumed. `stopGeneration_` calls
 * off starts that are still queued. `mutex_` guards the timer events and the beacon available for
 * pairing, while the device table has a lock of its own.
 */
#include <Beaconry/Scanning/BeaconryManager.h>

#include <array>

#include <Beaconry/Records/BLEUUIDConverter.h>
#include <Beaconry/Timeline/BLELoggerInterface.h>
#include <Platform/Core/Environment/Application.h>
#include <Platform/Core/Notifications/NotificationCenter.h>

namespace beaconry {

using namespace platform;

namespace {

std::atomic<bool> debugFlag = false;

// The position is the event number, 0 to 30, so inserting a name in the middle would rename every
// event after it. Number 9, for instance, is "PhoneOnBeacon"; `stringForEvent` answers a number
// above 30 with the entry at 0.
constexpr std::array<std::string_view, 31> eventNames = {
    "AppInForeground",     "AppInBackground",   "ScanningRequested",        "TimedScanningRequested",
    "ScanRequestCanceled", "ScanningStarted",   "ScanningStopped",          "NoBeaconClose",
    "BeaconClose",         "PhoneOnBeacon",     "PairingRequested",         "PairingFailure",
    "PairingSuccess",      "ConnectionStarted", "ConnectionEstablished",    "ConnectionClosed",
    "ConnectionTimeout",   "ConnectionError",   "DiscoveredService",        "DiscoveredCharacteristic",
    "WroteData",           "UpdatedData",       "UpdatedNotificationState", "RssiValue",
    "PairingStarted",      "DebugInfo",         "BeaconDetected",           "BeaconLost",
    "StateChanged",        "PairingCancelled",  "APICommunication",
};

// The names are indexed by the state's numeric value; a value outside the table, such as 6,
// becomes "?(6)".
std::string stateName(BluetoothState state) {
    constexpr std::array<std::string_view, 6> names = {"unknown",      "resetting", "unsupported",
                                                       "unauthorized", "off",       "on"};
    const auto number = static_cast<int>(state);
    if (number >= 0 && number < static_cast<int>(names.size())) return std::string(names[number]);
    return fmt::format("?({})", number);
}

Dictionary method(std::string_view name) {
    return {{"method", name}};
}

}  // namespace

BeaconryManager::BeaconryManager()
    : processingQueue_(Queue::serial("ch.zenop.bleprocessing")), devices_(std::make_shared<BLEDeviceTable>()) {}

const std::shared_ptr<BeaconryManager>& BeaconryManager::instance() {
    // The shared pointer lives on the heap and is not deleted, so the shared manager is not
    // destroyed by static destruction at exit, when queued blocks or callbacks may still use it.
    static const auto& manager = *new std::shared_ptr<BeaconryManager>(create());
    return manager;
}

// Setup happens here and not in the constructor because the observers and the delegates need weak
// pointers to the manager, which exist once a shared pointer owns it. The strategy is installed
// before the central, whose callbacks can lead to code that uses the strategy.
std::shared_ptr<BeaconryManager> BeaconryManager::create(std::shared_ptr<CentralManager> cbManager) {
    std::shared_ptr<BeaconryManager> manager(new BeaconryManager);
    bleLog(8, "init {}: creating BeaconryManager", static_cast<const void*>(manager.get()));
    manager->observeApplication();
    manager->eventLogger_ = BLEEventLogger::defaultEventLogger();
    const auto strategy =
        std::make_shared<BLETimeDiscretePairingStrategy>(manager->processingQueue_, manager->devices_);
    strategy->setPairingStrategyDelegate(manager);
    manager->setPairingStrategy(strategy);
    manager->periodicDebugInfo();
    if (cbManager) {
        const std::lock_guard lock(cbManager->delegateMutex());
        // A central that already has a delegate keeps it for now; `cbManagerStartScanning` later
        // puts the manager in its place.
        if (!cbManager->delegate()) cbManager->setDelegate(manager);
    } else {
        cbManager =
            CentralManager::create(manager, manager->processingQueue_, CentralManagerOptions{.showPowerAlert = false});
    }
    {
        // The first debug entry may already be built on the main queue.
        const std::lock_guard lock(manager->mutex_);
        manager->internalCbManager_ = std::move(cbManager);
    }
    manager->powerStateNotification();
    return manager;
}

// The scheduled blocks hold the manager weakly, so one that can no longer be cancelled finds
// nothing to lock and does nothing.
BeaconryManager::~BeaconryManager() {
    const std::lock_guard lock(mutex_);
    for (const auto& event : {restartScanningEvent_, removeDeadDevicesEvent_, periodicDebugInfoEvent_}) {
        BLETimeline::cancelEvent(event);
    }
}

bool BeaconryManager::debugEnabled() {
    return debugFlag;
}

void BeaconryManager::setDebugEnabled(bool enabled) {
    debugFlag = enabled;
    BLELoggerInterface::setLogLevel(enabled ? 8 : 1);
}

std::string BeaconryManager::libraryVersion() {
    return BEACONRY_BUNDLE_VERSION;
}

std::string BeaconryManager::stringForEvent(std::uint64_t event) {
    return std::string(event <= 30 ? eventNames[event] : eventNames[0]);
}

void BeaconryManager::logEvent(std::uint64_t type, const std::optional<Dictionary>& parameters) const {
    if (eventLogger_) eventLogger_->logEvent(type, parameters);
}

void BeaconryManager::setScanningDelegate(std::weak_ptr<BLEScanningManagerDelegate> delegate) {
    scanningDelegate_.set(std::move(delegate));
}

// Refreshes the cached flag before posting, so an observer that reads it gets the new value. It
// posts on every call, also when the availability is the same as before.
void BeaconryManager::powerStateNotification() {
    bluetoothOn_ = internalCbManager_ && internalCbManager_->state() == BluetoothState::poweredOn;
    NotificationCenter::defaultCenter().post(BeaconryBluetoothDidChangeAvailability, this);
}

bool BeaconryManager::checkBluetoothOn() const {
    return internalCbManager_ && internalCbManager_->state() == BluetoothState::poweredOn;
}

// Configuration.

void BeaconryManager::setBeaconInfos(const std::map<std::string, BLEBeaconInfo>& beaconInfos) {
    logEvent(APICommunication, method("setBeaconInfos:"));
    // The configuration is replaced and completed with its twins under one lock, so a concurrent
    // reader sees the old set or the finished new one, but not a set without twins.
    const auto deltas = internalBeaconInfos_.with([&](std::map<std::string, BLEBeaconInfo>& configuration) {
        configuration = beaconInfos;
        std::vector<BLEBeaconInfo> twins;
        for (const auto& [key, info] : configuration) {
            // Beacons advertise in two forms and both must be scanned for, so a key starting with
            // 02 gets a twin starting with 03 and the same levels. A twin that the host configured
            // itself keeps its own levels, and a key that does not parse gets none.
            const auto twin =
                BLEUUIDConverter::deriveNonConnectableFromConnectableServiceUuid(BluetoothUuid::parse(key));
            if (!twin || configuration.contains(twin->toString())) continue;
            twins.emplace_back(twin->toString(), info.thresholdDbm, info.deltaThresholdDb, info.supportedPaymentMethod);
        }
        for (BLEBeaconInfo& twin : twins)
            configuration.emplace(twin.uuid, std::move(twin));
        std::map<std::string, double> deltas;
        for (const auto& [key, info] : configuration)
            deltas[key] = info.deltaThresholdDb;
        return deltas;
    });
    // An entry builds its classifier from the threshold known at its creation, so the table must
    // be emptied for new levels to take effect; later advertisements create the entries afresh.
    // The restart is needed as well, because a running scan still looks for the old services.
    // Without a wanted scan it merely stops.
    onMain([deltas](BeaconryManager& self) {
        self.pairingStrategy()->setBeaconDeltaThresholds(deltas);
        self.removeAllDevices();
        bleLog(8, "restart scanning after beacon info changes");
        self.restartScanning();
    });
}

// The derived twins are included, so configuring one connectable service gives two entries here,
// and two in `beaconThresholds` as well.
std::map<std::string, BLEBeaconInfo> BeaconryManager::beaconInfos() const {
    return internalBeaconInfos_.get();
}

void BeaconryManager::setBeaconThresholds(const std::map<std::string, double>& thresholds) {
    std::map<std::string, BLEBeaconInfo> infos;
    // Every service gets the same delta, so a threshold of -55.0 puts its availability barrier at
    // -75.0.
    for (const auto& [key, threshold] : thresholds)
        infos.emplace(key, BLEBeaconInfo(key, threshold, -20.0, 2));
    setBeaconInfos(infos);
}

std::map<std::string, double> BeaconryManager::beaconThresholds() const {
    return internalBeaconInfos_.with([](const std::map<std::string, BLEBeaconInfo>& configuration) {
        std::map<std::string, double> thresholds;
        for (const auto& [key, info] : configuration)
            thresholds[key] = info.thresholdDbm;
        return thresholds;
    });
}

// Scanning.

void BeaconryManager::startBeaconScanning() {
    logEvent(APICommunication, method("startBeaconScanning"));
    bleLog(8, "BeaconryManager {}: startBeaconScanning", static_cast<const void*>(this));
    if (scanning_) {
        bleLog(8, "(was already started)");
        return;
    }
    // The generation is noted now and compared when the block runs. If it is 4 here and a stop
    // raises it to 5 in the meantime, the block returns without setting `scanning_`.
    const std::uint64_t generation = stopGeneration_;
    onMain([generation](BeaconryManager& self) {
        if (generation != self.stopGeneration_) return;
        self.logEvent(ScanningRequested);
        self.scanning_ = true;
        self.cbManagerStartScanning();
    });
}

void BeaconryManager::stopBeaconScanning() {
    logEvent(APICommunication, method("stopBeaconScanning"));
    bleLog(8, "BeaconryManager {}: stopBeaconScanning", static_cast<const void*>(this));
    // A start that is still on its way to the main queue is called off too.
    ++stopGeneration_;
    // The exchange lets one of several simultaneous stops do the work; the others find the flag
    // already cleared.
    if (scanning_.exchange(false)) {
        internalStop();
        logEvent(ScanRequestCanceled);
    } else {
        bleLog(8, "(was already stopped)");
    }
}

// Used for restarts, where the scan is already wanted. Unlike `startBeaconScanning` it leaves
// `scanning_` alone and requires it to be still set when the block runs.
void BeaconryManager::postScanStart() {
    const std::uint64_t generation = stopGeneration_;
    onMain([generation](BeaconryManager& self) {
        if (generation == self.stopGeneration_ && self.scanning_) self.cbManagerStartScanning();
    });
}

// Opens the scan if every condition holds. A refusal leaves `scanning_` as it is, so a later
// power-on callback or the app becoming active tries again.
void BeaconryManager::cbManagerStartScanning() {
    bleLog(8, "-> {}: cbManagerStartScanning", static_cast<const void*>(this));
    const auto& central = internalCbManager_;
    {
        // The delegate is taken before any of the checks, because the manager needs the central's
        // state callbacks even when the scan cannot start yet: with Bluetooth off, it is such a
        // callback that starts it later.
        const std::lock_guard lock(central->delegateMutex());
        central->setDelegate(weak_from_this());
    }
    if (central->isScanning()) {
        bleLog(1, "Already scanning for beacons. Bailing out of cbManagerStartScanning.");
        return;
    }
    // Each new scan, including the periodic restart, begins with no beacon available; one found
    // earlier has to be detected again. This comes before the remaining checks, so it also holds
    // when they refuse the scan.
    setBeaconForPairing(nullptr);
    const auto keys = internalBeaconInfos_.with([](const auto& configuration) {
        std::vector<std::string> keys;
        for (const auto& [key, info] : configuration)
            keys.push_back(key);
        return keys;
    });
    if (keys.empty()) {
        bleLog(1, "No beacon to scan for. Bailing out of cbManagerStartScanning.");
        return;
    }
    if (central->state() != BluetoothState::poweredOn) {
        bleLog(1, "Bluetooth is disabled or not ready (state = {}). Bailing out of cbManagerStartScanning.",
               static_cast<long>(central->state()));
        return;
    }
    if (Application::state() != ApplicationState::active) {
        bleLog(1, "App is inactive. Bailing out of cbManagerStartScanning.");
        return;
    }
    std::vector<BluetoothUuid> services;
    for (const std::string& key : keys) {
        if (const auto uuid = BluetoothUuid::parse(key)) services.push_back(*uuid);
    }
    central->scanForPeripherals(services, true);
    bleLog(8, "smartbeacon uuids to scan for : {}", fmt::join(keys, ", "));
    bleLog(8, "--- {}: Started scanning for SmartBeacons. ---", static_cast<const void*>(this));
    // Every successful start arms both timers again, since the preceding stop has forgotten them.
    armRestartTimer();
    armDeadDeviceTimer();
    pairingStrategy()->startScanning();
    logEvent(ScanningStarted);
}

void BeaconryManager::cbManagerStopScanning() {
    // Stops can come from the host's thread and from the main queue; this lock keeps their steps
    // from interleaving.
    const std::lock_guard stopLock(stopScanningLock_);
    bleLog(8, "-> {}: cbManagerStopScanning", static_cast<const void*>(this));
    {
        const std::lock_guard lock(mutex_);
        // Clearing the pointers matters as much as cancelling: a block already on its way finds
        // its event null in `isRestartArmed` or `armDeadDeviceTimer` and gives up.
        BLETimeline::cancelEvent(std::exchange(restartScanningEvent_, nullptr));
        BLETimeline::cancelEvent(std::exchange(removeDeadDevicesEvent_, nullptr));
    }
    // The central is told to stop only while it is powered on and scanning; the strategy is
    // stopped and the event logged in either case.
    if (internalCbManager_->state() == BluetoothState::poweredOn && internalCbManager_->isScanning()) {
        internalCbManager_->stopScan();
    }
    bleLog(8, "--- {}: Stopped scanning for SmartBeacons. ---", static_cast<const void*>(this));
    pairingStrategy()->stopScanning();
    logEvent(ScanningStopped);
}

void BeaconryManager::internalStop() {
    bleLog(8, "Stopping BLE Scanning...");
    cbManagerStopScanning();
    // Declared outside the locked block, so the table's references to the entries are dropped
    // after the lock has been released and destructors do not run under it.
    BLEDevices removed;
    {
        const std::lock_guard lock(devices_->mutex);
        removed = std::exchange(devices_->devices, {});
    }
}

// Stops and starts the central's scan without giving up the host's request, and unlike
// `internalStop` keeps the device table, so known beacons retain their filters and handles.
void BeaconryManager::restartScanning() {
    bleLog(8, "restartScanning");
    cbManagerStopScanning();
    if (scanning_) postScanStart();
}

void BeaconryManager::armRestartTimer() {
    const std::lock_guard lock(mutex_);
    BLETimeline::cancelEvent(restartScanningEvent_);
    // Keeps a cycle going: 15.0 after a start this restarts the scan, whose new start arms the
    // next one. A restart scheduled at 100.0 is due at 115.0.
    restartScanningEvent_ = BLETimeline::scheduleEvent("restartScanning", BLETimeline::currentTime() + 15.0,
                                                       Queue::main(), [weak = weak_from_this()] {
                                                           const auto self = weak.lock();
                                                           if (self && self->isRestartArmed()) self->restartScanning();
                                                       });
}

bool BeaconryManager::isRestartArmed() const {
    // A stop forgets the event, also when its block was already on its way.
    const std::lock_guard lock(mutex_);
    return restartScanningEvent_ != nullptr;
}

// Schedules the next sweep and tells whether it did. A start passes the default, while the sweep
// itself passes true to continue only if no stop has cleared the event. Test and rescheduling
// share one lock, so a stop cannot slip in between and leave a timer running.
bool BeaconryManager::armDeadDeviceTimer(bool onlyWhileArmed) {
    const std::lock_guard lock(mutex_);
    if (onlyWhileArmed && !removeDeadDevicesEvent_) return false;
    BLETimeline::cancelEvent(removeDeadDevicesEvent_);
    removeDeadDevicesEvent_ =
        BLETimeline::scheduleEvent("removeDeadDevices", 4000, processingQueue_, [weak = weak_from_this()] {
            if (const auto self = weak.lock()) self->removeDeadDevices();
        });
    return true;
}

// The device table.

void BeaconryManager::didDiscoverPeripheral(const std::shared_ptr<CentralManager>&,
                                            const std::shared_ptr<Peripheral>& peripheral,
                                            const AdvertisementData& data, int rssi) {
    if (data.serviceUuids.empty()) return;
    // Only the first advertised service is considered. Unless the advertisement is marked
    // connectable, its UUID is mapped back to the connectable form, under which the configuration
    // is searched and the entry created.
    std::optional<BluetoothUuid> service = data.serviceUuids.front();
    if (data.isConnectable != true) service = BLEUUIDConverter::deriveConnectableFromNonConnectableServiceUuid(service);
    if (!service || !peripheral) return;
    const std::string deviceKey = peripheral->identifier().toString();
    // Values of -1 and above are logged but neither create an entry nor reach the filter; -45 is
    // processed, 0 is not.
    if (rssi < -1) {
        // Held across the strategy call, because the entry's signal objects are guarded by this
        // lock. `findOrCreateEntry` and `logSample` take it again, which works because it is
        // re-entrant.
        const std::lock_guard lock(devices_->mutex);
        if (const auto entry = findOrCreateEntry(deviceKey, *service, peripheral)) {
            entry->updateFromManufacturerData(data.manufacturerData);
            logSample(rssi, deviceKey);
            pairingStrategy()->processRssiValue(static_cast<float>(rssi), entry);
        }
    } else {
        logSample(rssi, deviceKey);
    }
}

std::shared_ptr<BLEBeaconEntry> BeaconryManager::findOrCreateEntry(const std::string& deviceKey,
                                                                   const BluetoothUuid& service,
                                                                   const std::shared_ptr<Peripheral>& peripheral) {
    const std::lock_guard lock(devices_->mutex);
    // A known peripheral keeps its entry, whatever service this advertisement names.
    if (const auto found = devices_->devices.find(deviceKey); found != devices_->devices.end()) return found->second;
    const auto info = internalBeaconInfos_.with(
        [&](const std::map<std::string, BLEBeaconInfo>& configuration) -> std::optional<BLEBeaconInfo> {
            const auto found = configuration.find(service.toString());
            if (found == configuration.end()) return std::nullopt;
            return found->second;
        });
    // A service that is not configured gets no entry, and its caller then drops the sample.
    if (!info) return nullptr;
    auto entry = std::make_shared<BLEBeaconEntry>(*info, peripheral);
    devices_->devices.emplace(deviceKey, entry);
    logEvent(BeaconDetected, Dictionary{{"s", service.toString()}, {"d", deviceKey}, {"h", entry->handle()}});
    return entry;
}

void BeaconryManager::logSample(int rssi, const std::string& deviceKey) {
    if (!eventLogger_) return;
    try {
        // Stays -1 when the peripheral has no entry in the table.
        std::int64_t handle = -1;
        {
            const std::lock_guard lock(devices_->mutex);
            if (const auto found = devices_->devices.find(deviceKey); found != devices_->devices.end()) {
                handle = found->second->handle();
            }
        }
        // The timeline's time is scaled by 1000 and cut to a whole number: 2.5 becomes 2500.
        eventLogger_->logRSSI(rssi, handle, static_cast<std::uint64_t>(BLETimeline::currentTime() * 1000));
    } catch (...) {
        // A sample is not worth more than the scan.
    }
}

void BeaconryManager::removeDeadDevices() {
    // A sweep that was on its way when the scan stopped neither sweeps nor comes back.
    if (!armDeadDeviceTimer(true)) return;
    const double now = BLETimeline::currentTime();
    std::vector<std::shared_ptr<BLEBeaconEntry>> removed;
    {
        const std::lock_guard lock(devices_->mutex);
        // An entry that has been classified goes once its last classification is more than 15.0
        // old: with one at 100.0 it stays at 115.0 and goes at 115.5. An entry not yet classified
        // goes if it has no filter or its filter has had no update. Entries are collected first,
        // because erasing inside this loop would invalidate its iterator.
        for (const auto& [key, entry] : devices_->devices) {
            const BLERSSIClassifier* classifier = entry->classifier();
            if (classifier && classifier->timeOfLastClassification() > 0) {
                if (now - classifier->timeOfLastClassification() > 15.0) {
                    bleLog(8, "removing old classifier value because deltaT > 15");
                    removed.push_back(entry);
                }
            } else if (!entry->filter() || entry->filter()->lastUpdate() < 0) {
                removed.push_back(entry);
            }
        }
        for (const auto& entry : removed) {
            logEvent(BeaconLost, Dictionary{{"h", entry->handle()}});
            devices_->devices.erase(entry->identifier().toString());
            bleLog(8, "Removing device: {}", entry->description());
        }
        if (BLELoggerInterface::hasLogger()) {
            std::vector<std::string> table;
            for (const auto& [key, entry] : devices_->devices)
                table.push_back(key + ": " + entry->description());
            bleLog(8, "New list of devices: [{}]", fmt::join(table, ", "));
        }
    }
    // The delegate is told after the table lock is released, so its code does not run under it.
    // Each block holds its entry, which therefore outlives its removal from the table.
    for (const auto& entry : removed) {
        onMain([entry](BeaconryManager& self) {
            if (const auto delegate = self.scanningDelegate()) delegate->didRemoveBeacon(entry);
        });
    }
}

void BeaconryManager::removeAllDevices() {
    {
        const std::lock_guard lock(devices_->mutex);
        for (const auto& [key, entry] : devices_->devices)
            logEvent(BeaconLost, Dictionary{{"h", entry->handle()}});
        devices_->devices.clear();
    }
    createDebugInfoEventLogEntryWithDetails(pairingStrategy()->pairingContext(), "cleanup");
}

std::map<std::string, double> BeaconryManager::currentRSSIForBeacons() const {
    const std::lock_guard lock(devices_->mutex);
    std::map<std::string, double> estimates;
    for (const auto& [key, entry] : devices_->devices) {
        // Beacons whose filter the host has removed are left out of the result.
        if (entry->filter()) estimates[key] = entry->filter()->currentRSSI();
    }
    return estimates;
}

std::shared_ptr<BLEBeaconEntry> BeaconryManager::beaconByIdentifier(
    const std::optional<std::string>& identifier) const {
    if (!identifier) return nullptr;
    const std::lock_guard lock(devices_->mutex);
    const auto found = devices_->devices.find(*identifier);
    return found == devices_->devices.end() ? nullptr : found->second;
}

// What the strategy finds.

void BeaconryManager::didFeedFilterWithSignalStrength(double signalStrength,
                                                      const std::shared_ptr<BLEBeaconEntry>& beacon) {
    // This early test saves queueing a block on every tick when nobody listens. The delegate may
    // still vanish before the block runs, so it is looked up again there.
    if (scanningDelegate_.get().expired()) return;
    onMain([signalStrength, beacon](BeaconryManager& self) {
        if (const auto delegate = self.scanningDelegate())
            delegate->didFeedFilterWithSignalStrength(signalStrength, beacon);
    });
}

void BeaconryManager::didDesignateBeaconForManualPairing(const std::shared_ptr<BLEBeaconEntry>& beacon,
                                                         std::uint64_t nofCandidates, double stdDev, double avg,
                                                         double barrier) {
    if (scanningDelegate_.get().expired()) return;
    onMain([=](BeaconryManager& self) {
        if (const auto delegate = self.scanningDelegate()) {
            delegate->didDesignateBeaconForManualPairing(beacon, nofCandidates, stdDev, avg, barrier);
        }
    });
}

void BeaconryManager::didDetectBeacon(const std::shared_ptr<BLEBeaconEntry>& beacon, float rssi, bool shouldPair) {
    bleLog(8, "Latest measurement {:f}  // should pair {} // with UUID {}.", rssi, shouldPair ? "YES" : "NO",
           beacon->identifier().toString());
    if (scanningDelegate_.get().expired()) return;
    // Availability is determined when the block runs, by comparing identifiers with the beacon
    // then set for pairing. `shouldPair` goes to the log and does not decide what the delegate is
    // told.
    onMain([beacon, rssi](BeaconryManager& self) {
        const auto available = self.beaconAvailableForPairing();
        const bool isAvailable = available && available->identifier() == beacon->identifier();
        if (const auto delegate = self.scanningDelegate()) {
            delegate->didDetectBeacon(beacon, beacon->serviceUUID(), rssi, isAvailable);
        }
    });
}

void BeaconryManager::didDetectCloseProximityToBeacon(const std::shared_ptr<BLEBeaconEntry>& beacon) {
    bleLog(8, "Detected close proximity to beacon {}", beacon->identifier().toString());
    logEvent(PhoneOnBeacon, Dictionary{{"h", beacon->handle()}});
    onMain([beacon](BeaconryManager& self) {
        // Set before the delegate is called, so a host that starts pairing from within the
        // callback finds this beacon available.
        self.setBeaconForPairing(beacon);
        self.logEvent(APICommunication, method("didDetectCloseProximity"));
        if (const auto delegate = self.scanningDelegate()) delegate->didDetectCloseProximity();
    });
}

void BeaconryManager::setBeaconForPairing(const std::shared_ptr<BLEBeaconEntry>& beacon) {
    const std::lock_guard lock(mutex_);
    // Repeated detections of the same beacon end here, so the events below mark changes, not
    // detections.
    if (beacon == beaconAvailableForPairing_) return;
    bleLog(8, "Beacon available for pairing will be set to: {}", beacon ? beacon->description() : "(null)");
    beaconAvailableForPairing_ = beacon;
    if (beacon) {
        logEvent(BeaconClose, Dictionary{{"h", beacon->handle()}});
    } else {
        logEvent(NoBeaconClose);
    }
}

std::shared_ptr<BLEBeaconEntry> BeaconryManager::beaconAvailableForPairing() const {
    const std::lock_guard lock(mutex_);
    return beaconAvailableForPairing_;
}

// The central.

void BeaconryManager::centralManagerDidUpdateState(const std::shared_ptr<CentralManager>& central) {
    // Read now and carried along, so the block acts on the state this callback reported even if
    // the central has changed again by then.
    const BluetoothState state = central->state();
    onMain([state](BeaconryManager& self) {
        self.logEvent(StateChanged, Dictionary{{"newState", stateName(state)}});
        self.powerStateNotification();
        if (state != BluetoothState::poweredOn) {
            bleLog(8, "CentralManager is not PoweredOn");
            // Ends the scan and empties the table but leaves `scanning_` set, which is what lets
            // the power-on branch below resume. The running pairing is told afterwards, as its
            // connection cannot outlast the radio.
            self.internalStop();
            if (const auto pairing = self.currentPairing()) pairing->bluetoothHasBeenDisabled();
        } else if (self.scanning_) {
            self.cbManagerStartScanning();
        }
    });
}

void BeaconryManager::setLiveConnection(std::weak_ptr<BLEBeaconConnection> connection) {
    liveConnection_.set(std::move(connection));
}

void BeaconryManager::didConnectPeripheral(const std::shared_ptr<CentralManager>& central,
                                           const std::shared_ptr<Peripheral>& peripheral) {
    // The manager is the central's delegate while it scans, so link callbacks arrive here and are
    // passed on. Locking the weak pointer keeps the connection alive during the call; without a
    // live connection the callback is dropped.
    if (const auto connection = liveConnection_.get().lock()) connection->didConnectPeripheral(central, peripheral);
}

void BeaconryManager::didFailToConnectPeripheral(const std::shared_ptr<CentralManager>& central,
                                                 const std::shared_ptr<Peripheral>& peripheral, const Error& error) {
    if (const auto connection = liveConnection_.get().lock()) {
        connection->didFailToConnectPeripheral(central, peripheral, error);
    }
}

void BeaconryManager::didDisconnectPeripheral(const std::shared_ptr<CentralManager>& central,
                                              const std::shared_ptr<Peripheral>& peripheral,
                                              const std::optional<Error>& error) {
    if (const auto connection = liveConnection_.get().lock()) {
        connection->didDisconnectPeripheral(central, peripheral, error);
    } else {
        bleLog(1, "ignoring BLE didDisconnectPeripheral callback (not connected)");
    }
}

// The application.

void BeaconryManager::observeApplication() {
    // The observers hold the manager weakly, so being registered does not keep it alive.
    for (const std::string_view name :
         {Application::willResignActiveNotification, Application::didEnterBackgroundNotification,
          Application::willEnterForegroundNotification, Application::didBecomeActiveNotification}) {
        observers_.push_back(
            NotificationCenter::defaultCenter().addObserver(name, [weak = weak_from_this(), name](const Notification&) {
                if (const auto self = weak.lock()) self->applicationChanged(name);
            }));
    }
}

// Resigning active is merely logged; entering the background stops the scan and normally the
// pairing. `scanning_` survives both, so the scan can return with the app.
void BeaconryManager::applicationChanged(std::string_view notification) {
    const auto context = pairingStrategy()->pairingContext();
    if (notification == Application::willResignActiveNotification) {
        bleLog(8, "BeaconryManager.appWillResignActive");
        logEvent(AppInBackground, Dictionary{{"transition", "willResignActive"}});
        createDebugInfoEventLogEntryWithDetails(context, "inactive");
    } else if (notification == Application::didEnterBackgroundNotification) {
        bleLog(8, "BeaconryManager.appDidEnterBackground");
        logEvent(AppInBackground, Dictionary{{"transition", "didEnterBackground"}});
        createDebugInfoEventLogEntryWithDetails(context, "background");
        internalStop();
        if (const auto pairing = currentPairing(); pairing && pairing->isWritingLongCode()) {
            // The beacon may already hold the code, and with it a payment: the transfer's own end says whether it does.
            bleLog(8, "Keeping the pairing that writes its long transaction code");
        } else {
            // Code 1 is the failure for an app put in the background. A pairing kept by the branch
            // above also stays the current one, so it can still report its end.
            if (pairing) pairing->failPairingWithOsError(std::nullopt, 1, std::nullopt);
            currentPairing_.set(nullptr);
        }
        setBeaconForPairing(nullptr);
    } else if (notification == Application::willEnterForegroundNotification) {
        // The scan does not resume yet, because `cbManagerStartScanning` refuses until the
        // application is active; the branch below does it.
        bleLog(8, "BeaconryManager.appWillEnterForeground");
        logEvent(AppInForeground, Dictionary{{"transition", "willEnterForeground"}});
        createDebugInfoEventLogEntryWithDetails(context, "foreground");
    } else {
        bleLog(8, "BeaconryManager.appDidBecomeActive");
        logEvent(AppInForeground, Dictionary{{"transition", "didBecomeActive"}});
        createDebugInfoEventLogEntryWithDetails(context, "active");
        if (scanning_) cbManagerStartScanning();
    }
}

}  // namespace beaconry
