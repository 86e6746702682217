#pragma once

#include <vector>

namespace velumo {

struct FormRowKind;

/// The library's own row kinds, in the order in which a controller registers their cells.
void addBuiltInFormRowKinds(std::vector<FormRowKind>& kinds);

}  // namespace velumo
