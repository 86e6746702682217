#pragma once

#include <Platform/Core/Json/Coding.h>
#include <ZenopLib/Commons/Prelude.h>

namespace zenop {

/// A JSON number that is rounded to two places on the way in and written exactly on the way out. One that is too large
/// to round fails the decoding.
extern const Conversion<Decimal> asMoney;

}  // namespace zenop
