#pragma once

namespace zenop {

/// Offered to the host as it stands; it has no behaviour.
class ZNLCrasher {};

}  // namespace zenop
