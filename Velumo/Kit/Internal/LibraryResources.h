#pragma once

namespace velumo {

class Bundle;

/// Puts the library's images, texts and layouts into its bundle, which calls this when it is first used. The library's
/// resources, which stand above the kit, define it.
void installLibraryResources(Bundle& bundle);

}  // namespace velumo
