#pragma once

#include <Platform/Core/Json/Coding.h>
#include <ZenopLib/Modules/RemoteConfigurationModule/ZNLExperiment.h>

namespace zenop {

/// An experiment's dates take the form of the document around it: the backend's answer or the stored file.
inline void describeExperiment(Fields& fields, ZNLExperiment& experiment, Conversion<Date> asDate) {
    fields.type("ZNLExperiment");
    fields.required("configuration", experiment.configuration);
    fields.required("endDate", experiment.endDate, asDate);
    fields.required("experimentName", experiment.experimentName);
    fields.required("groupDescription", experiment.groupDescription);
    fields.required("startDate", experiment.startDate, asDate);
}

}  // namespace zenop
