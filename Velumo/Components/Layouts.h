#pragma once

namespace velumo {

class Bundle;

/// Puts the layouts of the library's views into its bundle, under their class names.
void installComponentLayouts(Bundle& bundle);

}  // namespace velumo
