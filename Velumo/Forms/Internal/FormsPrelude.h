#pragma once

// What the sources of the form engine share.

#include <string_view>

#include <Platform/Core/Errors/Exception.h>
#include <Velumo/Style/ColorPalette.h>
#include <Velumo/Style/Colors.h>

namespace velumo {

/// A caller's mistake, such as a position outside a form or a row kind without a cell.
[[noreturn]] inline void formsFatal(std::string_view reason) {
    throw platform::Exception("ZNInternalInconsistencyException", reason);
}

/// The palette that the host must have set before it builds a form: stops the program otherwise.
inline void requireColorPalette() {
    ColorPalette::current();
}

}  // namespace velumo
