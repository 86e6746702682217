#pragma once

// Lets the library write `Result`, `Decimal`, `Uuid` and the rest of the platform layer unqualified.

namespace platform {}

namespace zenop {
using namespace platform;
}
