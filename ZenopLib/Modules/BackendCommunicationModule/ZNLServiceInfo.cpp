/*
 * Reads the backend's version and derives the shorter base version from it.
 */
#include <ZenopLib/Modules/BackendCommunicationModule/ZNLServiceInfo.h>

#include <Platform/Core/Json/Coding.h>
#include <Platform/Core/Text/Regex.h>

namespace zenop {

std::optional<std::string> ZNLServiceInfoResponse::baseVersion() const {
    // The match is greedy up to the last dot: "22.4.1" gives "22.4", while "22" gives nothing.
    static const Regex pattern(R"(^(\d.*)\.)");
    const auto match = pattern.firstMatch(version);
    return match ? match->groups[1] : std::nullopt;
}

void describe(Fields& fields, ZNLServiceInfoResponse& info) {
    fields.type("ZNLServiceInfoResponse");
    fields.required("version", info.version);
}

}  // namespace zenop
