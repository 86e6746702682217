#pragma once

#include <Platform/Core/Values/Bytes.h>
#include <ZenopLib/Commons/Prelude.h>

namespace zenop {

struct JSONValidation {
    /// Whether the bytes are a JSON object or array with nothing in it.
    static bool isEmptyJSON(ByteView data);
};

}  // namespace zenop
