#pragma once

#include <Platform/Imaging/Image.h>
#include <ZenopLib/Commons/Prelude.h>

namespace zenop {

/// A white picture of that size in points, at the main screen's scale and of at least one pixel. Any thread.
Image znl_dummyImageWithWidth(double width, double height);

}  // namespace zenop
