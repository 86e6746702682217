#pragma once

namespace platform {}

namespace fauxnet {
using namespace platform;
}
