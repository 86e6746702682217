#pragma once

#include <string_view>

#include <Platform/Core/Files/Files.h>

namespace platform {

/// The place of one of a service's files, whatever characters the service's name has.
Path keychainPath(std::string_view service, std::string_view extension);

}  // namespace platform
