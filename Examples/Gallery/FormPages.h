#pragma once

// The gallery's pages of the form engine: a working payment form, the same form with its errors and the input panel
// up, and every row kind.

#include <vector>

#include <Examples/Gallery/Pages.h>

namespace gallery {

std::vector<Page> formPages();

}  // namespace gallery
