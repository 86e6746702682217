/*
 * Keeps a table of accessibility attributes beside the widgets and answers Qt's questions from it.
 * The first setter called on a widget adds its entry, which lasts until the widget is destroyed;
 * the getters only look entries up and fall back to defaults. Qt obtains the interface through a
 * factory, and that interface reads the table and walks the widget tree anew on each question, so
 * later changes need no rebuilding. Containers are flattened on the way, so a reader meets a plain
 * list of elements.
 */
#include <Velumo/Kit/Accessibility.h>

#include <optional>
#include <unordered_map>

#include <QAbstractButton>
#include <QAccessibleWidget>
#include <QLabel>
#include <QPointer>

#include <Velumo/Kit/Button.h>
#include <Velumo/Kit/CollectionView.h>

namespace velumo {
namespace {

// An unset isElement means the answer is derived from the other attributes. An unset elements list
// means the children are searched, while an empty list means the container holds nothing to read.
// QPointer turns null when a listed widget dies, so the list never dangles.
struct Attributes {
    std::optional<bool> isElement;
    bool hidden = false;
    AccessibilityTrait traits = AccessibilityTrait::none;
    QString value;
    std::optional<std::vector<QPointer<QWidget>>> elements;
};

/// Nodes stay put, so an entry may be held while others are added.
std::unordered_map<const QWidget*, Attributes>& table() {
    static std::unordered_map<const QWidget*, Attributes> attributes;
    return attributes;
}

const Attributes* find(const QWidget* widget) {
    const auto found = table().find(widget);
    return found == table().end() ? nullptr : &found->second;
}

bool hiddenSubtree(const QWidget* widget) {
    const Attributes* attributes = find(widget);
    return attributes && attributes->hidden;
}

/// A reader passes over what is hidden on screen or from it.
bool skipped(const QWidget* widget) {
    // A child that is a window of its own is not read as part of its parent. isHidden looks at the
    // widget's own state, so children are not dropped merely because an ancestor is off screen.
    return widget->isWindow() || widget->isHidden() || hiddenSubtree(widget);
}

bool isContainerRole(QAccessible::Role role) {
    switch (role) {
        case QAccessible::NoRole:
        case QAccessible::Client:
        case QAccessible::Grouping:
        case QAccessible::Pane:
        case QAccessible::Window:
        case QAccessible::Border: return true;
        default: return false;
    }
}

void collectElements(QWidget* container, std::vector<QWidget*>& elements);

// Descent stops at an element and goes on through anything else: a pane holding a label and a
// button adds those two in the pane's place.
void addElement(QWidget* widget, std::vector<QWidget*>& elements) {
    if (skipped(widget)) return;
    if (isAccessibilityElement(widget))
        elements.push_back(widget);
    else
        collectElements(widget, elements);
}

/// The elements inside a non-element, in the order it gives or else in stacking order (a collection: in item order),
/// non-elements flattened.
void collectElements(QWidget* container, std::vector<QWidget*>& elements) {
    const Attributes* attributes = find(container);
    if (attributes && attributes->elements) {
        // Listed widgets are taken as they are, without asking whether they are elements and
        // without flattening them.
        for (const QPointer<QWidget>& element : *attributes->elements)
            if (element && !skipped(element)) elements.push_back(element);
        return;
    }
    // Items are read in their order, not in the order their reused cells were stacked.
    if (const auto* collection = dynamic_cast<const CollectionView*>(container)) {
        for (CollectionViewCell* cell : collection->visibleCells())
            addElement(cell, elements);
        return;
    }
    // Layouts and other children that are not widgets fall out at the cast.
    for (QObject* child : container->children())
        if (auto* widget = qobject_cast<QWidget*>(child)) addElement(widget, elements);
}

class AccessibleElement : public QAccessibleWidget {
public:
    explicit AccessibleElement(QWidget* widget) : QAccessibleWidget(widget, QAccessible::NoRole) {}

    // The first matching trait wins, so a widget marked both header and button is reported as a
    // heading.
    QAccessible::Role role() const override {
        const AccessibilityTrait traits = accessibilityTraits(widget());
        if (contains(traits, AccessibilityTrait::header)) return QAccessible::Heading;
        if (contains(traits, AccessibilityTrait::link)) return QAccessible::Link;
        if (contains(traits, AccessibilityTrait::button)) return QAccessible::Button;
        return isAccessibilityElement(widget()) ? QAccessible::StaticText : QAccessible::Grouping;
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        const AccessibilityTrait traits = accessibilityTraits(widget());
        if (contains(traits, AccessibilityTrait::notEnabled)) state.disabled = true;
        // Ancestors count as well, since a reader may hold the interface of a widget deep inside a
        // hidden subtree.
        for (const QWidget* widget = this->widget(); widget; widget = widget->parentWidget())
            if (hiddenSubtree(widget)) state.invisible = true;
        return state;
    }

    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Value) return accessibilityValue(widget());
        // A reader speaks only elements.
        if (!isAccessibilityElement(widget())) return {};
        QString text = QAccessibleWidget::text(kind);
        // A name set to an empty but non-null string is kept, which silences the widget; only a
        // name that was never given falls back to the text on screen.
        if (kind != QAccessible::Name || !text.isEmpty() || !widget()->accessibleName().isNull()) return text;
        if (const auto* label = qobject_cast<const QLabel*>(widget())) return label->text();
        if (const auto* button = qobject_cast<const QAbstractButton*>(widget())) return button->text();
        return text;
    }

    int childCount() const override { return int(elements().size()); }

    // The list is gathered afresh for each call, so an index holds only while the widget tree and
    // its attributes stay the same.
    QAccessibleInterface* child(int index) const override {
        const std::vector<QWidget*> all = elements();
        if (index < 0 || index >= int(all.size())) return nullptr;
        return QAccessible::queryAccessibleInterface(all[size_t(index)]);
    }

    int indexOfChild(const QAccessibleInterface* child) const override {
        if (!child) return -1;
        const std::vector<QWidget*> all = elements();
        for (size_t index = 0; index < all.size(); ++index)
            if (all[index] == child->object()) return int(index);
        return -1;
    }

private:
    /// An element is spoken whole and a hidden subtree not at all: neither has children.
    std::vector<QWidget*> elements() const {
        std::vector<QWidget*> all;
        if (hiddenSubtree(widget()) || isAccessibilityElement(widget())) return all;
        collectElements(widget(), all);
        return all;
    }
};

// Returning null lets Qt go on to its other factories and its built-in interface.
QAccessibleInterface* accessibleElement(const QString&, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    // Buttons keep their own interface, which presses them; it reads the value from here.
    if (!widget || !find(widget) || dynamic_cast<Button*>(widget)) return nullptr;
    return new AccessibleElement(widget);
}

// Setters come through here; getters use find, so that merely asking about a widget does not
// create an entry and change its interface.
Attributes& attributes(QWidget* widget) {
    static const bool installed = [] {
        QAccessible::installFactory(accessibleElement);
        return true;
    }();
    (void)installed;
    auto [entry, added] = table().try_emplace(widget);
    if (!added) return entry->second;
    // Without this, a new widget allocated at the same address would inherit the old attributes.
    // The pointer serves only as a key, as the widget part is already gone when the signal comes.
    QObject::connect(widget, &QObject::destroyed, [widget] { table().erase(widget); });
    Attributes& created = entry->second;
    // A reader that already asked about the widget holds Qt's interface for it; let the next question make ours.
    if (QAccessible::isActive()) {
        // The entry and the factory are in place by now, so if Qt holds no interface yet, this
        // query makes the kit's own and nothing is deleted.
        if (QAccessibleInterface* known = QAccessible::queryAccessibleInterface(widget);
            known && !dynamic_cast<AccessibleElement*>(known) && !dynamic_cast<Button*>(widget))
            QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(known));
    }
    return created;
}

}  // namespace

void setIsAccessibilityElement(QWidget* widget, bool isElement) {
    attributes(widget).isElement = isElement;
}

// An explicit setting wins, then the attributes decide, then Qt's role. Asking Qt about a
// non-button with an entry would recurse without end, because the kit's role calls back here. A
// plain widget with the value "On" is an element; one with only the hidden flag is not, unless it
// is a label.
bool isAccessibilityElement(QWidget* widget) {
    const Attributes* attributes = find(widget);
    if (attributes && attributes->isElement) return *attributes->isElement;
    // The kit's interface answers for widgets with attributes, so Qt's role can only be asked of the others.
    if (attributes && !dynamic_cast<Button*>(widget))
        return attributes->traits != AccessibilityTrait::none || !attributes->value.isEmpty() ||
               (!attributes->elements && qobject_cast<QLabel*>(widget));
    const QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
    return accessible && !isContainerRole(accessible->role());
}

void setAccessibilityElementsHidden(QWidget* widget, bool hidden) {
    attributes(widget).hidden = hidden;
}

// Replaces the whole set, so several traits must be joined with | in one call.
void setAccessibilityTraits(QWidget* widget, AccessibilityTrait traits) {
    attributes(widget).traits = traits;
}

AccessibilityTrait accessibilityTraits(const QWidget* widget) {
    const Attributes* attributes = find(widget);
    return attributes ? attributes->traits : AccessibilityTrait::none;
}

void setAccessibilityValue(QWidget* widget, const QString& value) {
    attributes(widget).value = value;
}

QString accessibilityValue(const QWidget* widget) {
    const Attributes* attributes = find(widget);
    return attributes ? attributes->value : QString();
}

// Replaces any earlier list. Passing an empty one still stops the search through the children.
void setAccessibilityElements(QWidget* container, const std::vector<QWidget*>& elements) {
    attributes(container).elements.emplace(elements.begin(), elements.end());
}

}  // namespace velumo
