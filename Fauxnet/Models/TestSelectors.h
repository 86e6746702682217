#pragma once

// Names for variants of the mock world, with which a test tells a host which one to set up. In JSON they are their raw
// values.

#include <Fauxnet/Commons/Prelude.h>
#include <Platform/Core/Json/Coding.h>

namespace fauxnet {

/// How the user's authentication level and registration date are reported.
enum class VRXTestWeakAuthenticated { disabled = 0, enabled = 1, expired = 2, noAlert = 3 };
const WireNames& wireNames(VRXTestWeakAuthenticated);

/// The variants of `AccountLimitsServices`.
enum class VRXTestAccountLimits { disabled = 0, all = 1, some = 2, none = 3 };
const WireNames& wireNames(VRXTestAccountLimits);

}  // namespace fauxnet

namespace platform {

PLATFORM_DECLARE_CODEC(fauxnet::VRXTestWeakAuthenticated);
PLATFORM_DECLARE_CODEC(fauxnet::VRXTestAccountLimits);

}  // namespace platform
