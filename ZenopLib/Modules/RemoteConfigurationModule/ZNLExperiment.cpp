/*
 * Describes experiments for JSON coding and decides whether one is running, judged by the server's
 * time and not the device's.
 */
#include <ZenopLib/Modules/RemoteConfigurationModule/ZNLExperiment.h>

#include <Platform/Core/Json/Coding.h>
#include <ZenopLib/Commons/Time/ServerTimeSyncManager.h>
#include <ZenopLib/Modules/RemoteConfigurationModule/Internal/ExperimentFields.h>

namespace zenop {

void describe(Fields& fields, ZNLExperiment& experiment) {
    describeExperiment(fields, experiment, Fields::usual<Date>);
}

bool ZNLExperiment::isActive() const {
    // Read once, so that both comparisons use the same instant. An end before the start is never
    // active.
    const Date now = ServerTimeSyncManager::shared().serverTime();
    return startDate <= now && now <= endDate;
}

void describe(Fields& fields, ZNLExperimentsModule& section) {
    fields.type("ZNLExperimentsModule");
    fields.optional({"Experiments", "experiments"}, section.experiments);
}

}  // namespace zenop
