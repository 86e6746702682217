/*
 * Each bundle keeps strings, images, data and layouts in its own maps, and a lookup sees that one
 * bundle alone. Images are held as encoded bytes and decoded afresh on each request, so they
 * follow the current screen scale but cost a decode each time. A Nib stores a name and a bundle
 * pointer and looks the layout up only when instantiated, so the layout may be added after the Nib
 * is made, but the bundle must outlive it.
 */
#include <Velumo/Kit/Bundle.h>

#include <cmath>

#include <QBuffer>
#include <QImageReader>
#include <QPainter>
#include <QSvgRenderer>
#include <fmt/format.h>

#include <Platform/Core/Environment/Application.h>
#include <Velumo/Kit/Internal/LibraryResources.h>

namespace velumo {

Bundle& Bundle::main() {
    static Bundle bundle("main");
    return bundle;
}

Bundle& Bundle::library() {
    // The lambda runs once, on the first call, so callers get the bundle with its resources
    // already installed. The installer is handed the bundle because calling library() from inside
    // it would re-enter this initialisation.
    static Bundle& bundle = [] -> Bundle& {
        static Bundle made("Velumo");
        installLibraryResources(made);
        return made;
    }();
    return bundle;
}

Bundle::Bundle(std::string name) : name_(std::move(name)) {}

void Bundle::addString(const std::string& key, const QString& text) {
    strings_[key] = text;
}

std::optional<QString> Bundle::string(const std::string& key) const {
    const auto found = strings_.find(key);
    if (found == strings_.end()) return std::nullopt;
    return found->second;
}

QString Bundle::localizedString(const std::string& key) const {
    return string(key).value_or(QString::fromStdString(key));
}

void Bundle::addImage(const std::string& name, QByteArray bytes) {
    images_[name] = std::move(bytes);
}

std::optional<QImage> Bundle::image(const std::string& name) const {
    const auto found = images_.find(name);
    if (found == images_.end()) return std::nullopt;
    const double scale = platform::Application::screenScale();
    if (found->second.trimmed().startsWith("<svg") || found->second.startsWith("<?xml")) {
        QSvgRenderer renderer(found->second);
        if (!renderer.isValid()) return std::nullopt;
        const QSizeF size = renderer.defaultSize();
        // Rounded up so that no fraction of a pixel is cut off: a 25 point side at scale 1.5 is
        // 37.5, which becomes 38 pixels.
        QImage image(QSize(static_cast<int>(std::ceil(size.width() * scale)),
                           static_cast<int>(std::ceil(size.height() * scale))),
                     QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        renderer.render(&painter);
        painter.end();
        image.setDevicePixelRatio(scale);
        return image;
    }
    QImage image;
    if (!image.loadFromData(found->second)) return std::nullopt;
    // The pixels are not resampled, only labelled: 48 pixels at scale 2 count as 24 points.
    image.setDevicePixelRatio(scale);
    return image;
}

void Bundle::addData(const std::string& name, QByteArray bytes) {
    data_[name] = std::move(bytes);
}

std::optional<QByteArray> Bundle::data(const std::string& name) const {
    const auto found = data_.find(name);
    if (found == data_.end()) return std::nullopt;
    return found->second;
}

void Bundle::addLayout(const std::string& name, Layout layout) {
    layouts_[name] = std::move(layout);
}

const Layout* Bundle::layout(const std::string& name) const {
    const auto found = layouts_.find(name);
    return found == layouts_.end() ? nullptr : &found->second;
}

std::vector<QObject*> Nib::instantiate(QObject* owner) const {
    const Layout* layout = bundle_->layout(name_);
    if (!layout) return {};
    return (*layout)(owner);
}

std::string Nib::description() const {
    return fmt::format("<Nib \"{}\" in bundle \"{}\">", name_, bundle_->name());
}

}  // namespace velumo
