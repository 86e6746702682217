#pragma once

#include <Platform/Core/Json/Coding.h>
#include <Platform/Core/Url/Url.h>

namespace platform {

PLATFORM_DECLARE_CODEC(Url);  // its text

}  // namespace platform
