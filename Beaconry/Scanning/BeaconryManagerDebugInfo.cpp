#include <exception>

#include <Beaconry/Scanning/BeaconryManager.h>

namespace beaconry {

using namespace platform;

void BeaconryManager::createDebugInfoEventLogEntryWithDetails(const std::shared_ptr<BeaconryContext>& details,
                                                              std::string reason) {
    onMain([details, reason = std::move(reason)](BeaconryManager& self) {
        std::shared_ptr<CentralManager> central;
        {
            const std::lock_guard lock(self.mutex_);
            central = self.internalCbManager_;
        }
        Dictionary report{
            {"reason", reason},
            {"btState", self.bluetoothOn()},
            {"scanState", Dictionary{{"intent", self.scanning()}, {"state", central && central->isScanning()}}},
        };
        if (details) {
            try {
                {
                    // The context shares its entries with the table, whose lock guards their signal state.
                    const std::lock_guard lock(self.devices_->mutex);
                    report.set("pairingStrategy", details->debugInfoState());
                }
                self.internalBeaconInfos_.with([&](const std::map<std::string, BLEBeaconInfo>& configuration) {
                    List thresholds;
                    List deltaThresholds;
                    for (const auto& [key, info] : configuration) {
                        thresholds.emplace_back(Dictionary{{key, info.thresholdDbm}});
                        deltaThresholds.emplace_back(Dictionary{{key, info.deltaThresholdDb}});
                    }
                    report.set("thresholds", std::move(thresholds));
                    report.set("deltaThresholds", std::move(deltaThresholds));
                });
            } catch (const std::exception& exception) {
                report.set("exception", exception.what());
            } catch (...) {
                report.set("exception", "unknown");
            }
        }
        self.logEvent(DebugInfo, report);
    });
}

void BeaconryManager::periodicDebugInfo() {
    {
        const std::lock_guard lock(mutex_);
        BLETimeline::cancelEvent(periodicDebugInfoEvent_);
        periodicDebugInfoEvent_ =
            BLETimeline::scheduleEvent("periodicDebugInfo", BLETimeline::now() + std::chrono::seconds(1), Queue::main(),
                                       [weak = weak_from_this()] {
                                           if (const auto self = weak.lock()) self->periodicDebugInfo();
                                       });
    }
    createDebugInfoEventLogEntryWithDetails(nullptr, "periodic");
}

}  // namespace beaconry
