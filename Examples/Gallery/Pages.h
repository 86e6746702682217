#pragma once

// The pages of the gallery: each shows some of the library's views in their states.

#include <functional>
#include <string>
#include <vector>

#include <QWidget>

namespace gallery {

struct Page {
    std::string name;
    std::string title;
    std::function<QWidget*()> make;
    /// Seconds to let the page run before its picture is taken.
    double settle = 0.2;
    /// Whether the pictures go on down a page that is longer than the screen.
    bool scrollsThrough = true;
};

std::vector<Page> pages();

/// The invented brand of the gallery, set as the shared palette.
void installBrand();

}  // namespace gallery
