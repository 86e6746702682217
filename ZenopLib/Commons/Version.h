#pragma once

#include <string>
#include <string_view>

#include <Platform/Core/Environment/Application.h>
#include <ZenopLib/Commons/Prelude.h>

namespace zenop {

extern const double ZenopLibVersionNumber;
extern const std::string_view ZenopLibVersionString;

/// What the library, as opposed to the host app, says of itself.
const Bundle& znlBundle();

/// The library's version, such as "1.0.0". Every backend request carries it.
const std::string& znlVersion();

}  // namespace zenop
