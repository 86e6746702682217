#pragma once

#include <string_view>

#include <Platform/Core/Errors/Exception.h>
#include <Platform/Core/Logging/LogHub.h>

namespace fauxnet {

/// The mock has no degraded mode. On the server's thread nothing catches this, so there it ends the program.
[[noreturn]] inline void fatalError(std::string_view reason) {
    throw platform::Exception("FauxnetFatalError", reason);
}

}  // namespace fauxnet

#define FAUXNET_LOG(flag, ...) \
    PLATFORM_LOG(false, ::platform::LogHub::dynamicLevel(), ::platform::LogFlag::flag, 0, __VA_ARGS__)
