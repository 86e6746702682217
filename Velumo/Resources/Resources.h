#pragma once

namespace velumo {

class Bundle;

/// Puts the library's images and texts into its bundle; the bundle does so when it is first used.
void installLibraryResources(Bundle& bundle);

}  // namespace velumo
