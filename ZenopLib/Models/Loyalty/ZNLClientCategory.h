#pragma once

#include <Platform/Core/Json/Model.h>
#include <ZenopLib/Commons/Prelude.h>

namespace zenop {

/// A customer's category, from the lowest to the highest.
enum class ZNLClientCategory {
    none = 0,
    cat1 = 1,
    cat2 = 2,
    cat3a = 3,
    cat3b = 4,
    cat4 = 5,
};
const WireNames& wireNames(ZNLClientCategory);

}  // namespace zenop
