#pragma once

// What the sources of the form engine share.

#include <string_view>

#include <QtGlobal>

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

/// Whether a change of keyboard focus begins or ends editing. A window that becomes active puts the focus back where
/// it was, or in its first field, and one that goes leaves it there; a popup or the menu bar takes it for a while: the
/// user chose none of these, so none of them begins or ends an edit.
inline bool focusChangeIsEditing(Qt::FocusReason reason) {
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason && reason != Qt::MenuBarFocusReason;
}

}  // namespace velumo
