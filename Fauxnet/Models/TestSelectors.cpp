/*
 * Names the variants that a test can select and defines their JSON codecs. Each codec hands both
 * directions to `asRawValue` for its enum, so reading and writing cannot drift apart.
 */
#include <Fauxnet/Models/TestSelectors.h>

namespace fauxnet {

const WireNames& wireNames(VRXTestWeakAuthenticated) {
    using enum VRXTestWeakAuthenticated;
    // Unlike the enums of the financial and OAuth models, these tables do not pass
    // `WireNames::RawValues::names`. Adding it would change the raw values, and with them what
    // tests and hosts exchange.
    static const WireNames names(
        "VRXTestWeakAuthenticated",
        {{disabled, "disabled"}, {enabled, "enabled"}, {expired, "expired"}, {noAlert, "noAlert"}});
    return names;
}

const WireNames& wireNames(VRXTestAccountLimits) {
    using enum VRXTestAccountLimits;
    static const WireNames names("VRXTestAccountLimits",
                                 {{disabled, "disabled"}, {all, "all"}, {some, "some"}, {none, "none"}});
    return names;
}

}  // namespace fauxnet

namespace platform {

using fauxnet::VRXTestAccountLimits;
using fauxnet::VRXTestWeakAuthenticated;

// These definitions stand in `platform` because a member of a template's specialisation has to be
// defined in a namespace that encloses the template.
Result<VRXTestWeakAuthenticated> Codec<VRXTestWeakAuthenticated>::read(const JsonReader& json) {
    return asRawValue<VRXTestWeakAuthenticated>.read(json);
}

Value Codec<VRXTestWeakAuthenticated>::write(const VRXTestWeakAuthenticated& value) {
    return asRawValue<VRXTestWeakAuthenticated>.write(value);
}

Result<VRXTestAccountLimits> Codec<VRXTestAccountLimits>::read(const JsonReader& json) {
    return asRawValue<VRXTestAccountLimits>.read(json);
}

Value Codec<VRXTestAccountLimits>::write(const VRXTestAccountLimits& value) {
    return asRawValue<VRXTestAccountLimits>.write(value);
}

}  // namespace platform
