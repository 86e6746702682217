#include <ZenopLib/Commons/Helpers/DummyImage.h>

#include <cmath>
#include <limits>

#include <Platform/Core/Environment/Application.h>

namespace zenop {

Image znl_dummyImageWithWidth(double width, double height) {
    const double scale = Application::screenScale();
    const auto inPixels = [&](double points) {
        return static_cast<int>(std::fmin(std::fmax(std::ceil(points * scale), 1), std::numeric_limits<int>::max()));
    };
    return Image::filled(inPixels(width), inPixels(height), Pixel::white(), scale);
}

}  // namespace zenop
