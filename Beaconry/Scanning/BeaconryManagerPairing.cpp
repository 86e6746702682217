#include <sys/utsname.h>

#include <Beaconry/Scanning/BeaconryManager.h>
#include <Beaconry/Timeline/BLELoggerInterface.h>
#include <Platform/Core/Device/Device.h>
#include <Platform/Core/Environment/Application.h>
#include <Platform/Core/Json/Json.h>
#include <Platform/Core/Text/DateFormatter.h>

namespace beaconry {

using namespace platform;

void BeaconryManager::pairWithClient(std::weak_ptr<BeaconryClient> client) {
    logEvent(APICommunication, Dictionary{{"method", "pairWithClient:"}});
    const auto context = pairingStrategy()->pairingContext();
    logEvent(PairingRequested);
    createDebugInfoEventLogEntryWithDetails(context, "intentToPair");

    const auto beacon = context ? context->beaconToPair() : nullptr;
    const auto pairing =
        std::make_shared<Beaconry>(std::move(client), beacon, eventLogger_, internalCbManager_, weak_from_this());
    const auto refuse = [&](std::int64_t code) {
        Queue::main().post([pairing, code] { pairing->failPairingWithOsError(std::nullopt, code, std::nullopt); });
    };
    const bool isRunning = currentPairing_.with([&](std::shared_ptr<Beaconry>& current) {
        if (current) return true;
        if (beacon) current = pairing;
        return false;
    });
    if (isRunning) {
        bleLog(1, "Pairing failed because another pairing is still in progress.");
        refuse(6);
    } else if (beacon) {
        pairing->pairWithBeacon();
    } else {
        bleLog(1, "Pairing failed because there are no beacons in range or they are too weak.");
        refuse(context ? context->noBeaconReason() : 11);
    }
}

std::shared_ptr<BeaconryContext> BeaconryManager::pairingContext() const {
    return pairingStrategy()->pairingContext();
}

void BeaconryManager::didCompletePairing(const std::shared_ptr<Beaconry>& pairing) {
    const bool wasCurrent = currentPairing_.with([&](std::shared_ptr<Beaconry>& current) {
        if (current != pairing) return false;
        current = nullptr;
        return true;
    });
    if (!wasCurrent) bleLog(1, "BeaconryManager pairingCompleted for unknown pairing!");
}

std::string BeaconryManager::generatePairingReportForPairingError(const std::optional<Error>& error) const {
    const Error reported = error.value_or(beaconryError(7, std::nullopt, std::nullopt));
    const Bundle bundle = Application::bundle();
    utsname system{};
    const bool knowsSystem = uname(&system) == 0;

    Dictionary report{
        {"hardware_model", Device::machine()},
        {"identifier", bundle.identifier},
    };
    const auto shortVersion = bundle.info["CFBundleShortVersionString"].text();
    const auto build = bundle.info["CFBundleVersion"].text();
    if (shortVersion && build) {
        report.set("version", fmt::format("{} ({})", *shortVersion, *build));
    } else if (build) {
        report.set("version", *build);
    } else if (shortVersion) {
        // Whichever of the two the app gives: a version it does have is not dropped.
        report.set("version", *shortVersion);
    }
    report.set("os", "iOS");
    report.set("os_version", knowsSystem ? system.release : "");
    const DateFormatter formatter{.pattern = "yyyy'-'MM'-'dd'T'HH':'mm':'ss'.'SSS'Z'",
                                  .locale = Locale("en_US_POSIX"),
                                  .timeZone = TimeZone::utc()};
    report.set("date", formatter.format(BLETimeline::now()));
    report.set("pairing_error_code", reported.code());
    const auto description = reported.userInfo()[Error::localizedDescriptionKey].text();
    report.set("pairing_error_descr", description.value_or("n/a"));
    return writeJson(report, {.pretty = true});
}

}  // namespace beaconry
