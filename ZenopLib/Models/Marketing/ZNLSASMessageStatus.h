#pragma once

#include <Platform/Core/Json/Model.h>
#include <ZenopLib/Commons/Prelude.h>

namespace zenop {

/// Where a campaign message stands at the backend.
enum class ZNLSASMessageStatus { none = 0, activated = 1, hidden = 2, stored = 3 };
const WireNames& wireNames(ZNLSASMessageStatus);

}  // namespace zenop
