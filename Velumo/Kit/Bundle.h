#pragma once

// Where views find their layouts, images, texts and data, all compiled in. There are two bundles: the host's
// (`Bundle::main()`), to which a host adds what it has, and the library's own (`Bundle::library()`). Each lookup says
// which it asks; where one asks both, it asks the host's first and then the library's, so that a host can replace any
// text, image or layout of the library by giving its own under the same name. Main thread only.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <QByteArray>
#include <QImage>
#include <QObject>
#include <QString>

namespace velumo {

/// Makes the objects of a layout in place of an interface file, connecting them to `owner` when there is one. The
/// caller owns the objects returned.
using Layout = std::function<std::vector<QObject*>(QObject* owner)>;

class Bundle {
public:
    static Bundle& main();
    static Bundle& library();

    explicit Bundle(std::string name);
    const std::string& name() const { return name_; }

    void addString(const std::string& key, const QString& text);
    std::optional<QString> string(const std::string& key) const;
    /// The text for `key`, or `key` itself when the bundle has none.
    QString localizedString(const std::string& key) const;

    /// SVG or any format Qt reads.
    void addImage(const std::string& name, QByteArray bytes);
    /// Rendered at the screen's scale; none when the bundle has no such image.
    std::optional<QImage> image(const std::string& name) const;

    void addData(const std::string& name, QByteArray bytes);
    std::optional<QByteArray> data(const std::string& name) const;

    void addLayout(const std::string& name, Layout layout);
    const Layout* layout(const std::string& name) const;

private:
    std::string name_;
    std::map<std::string, QString> strings_;
    std::map<std::string, QByteArray> images_;
    std::map<std::string, QByteArray> data_;
    std::map<std::string, Layout> layouts_;
};

/// A layout by name in one bundle, as an interface file is.
class Nib {
public:
    Nib(std::string name, const Bundle& bundle) : name_(std::move(name)), bundle_(&bundle) {}

    const std::string& name() const { return name_; }
    const Bundle& bundle() const { return *bundle_; }

    /// The objects of the layout; none when the bundle has no layout of that name.
    std::vector<QObject*> instantiate(QObject* owner = nullptr) const;

    std::string description() const;

private:
    std::string name_;
    const Bundle* bundle_;
};

}  // namespace velumo
