#pragma once

// What a screen reader sees of a widget beyond its label (`accessibleName`) and its identifier (`objectName`): whether
// it is one element or a container of elements, whether it and all it holds are hidden, its traits, its value and the
// order of the elements it contains. Widgets given any of these are exposed through Qt's accessibility by the kit's own
// interface; buttons keep their own, which reads the value from here. Main thread only.

#include <vector>

#include <QString>
#include <QWidget>

namespace velumo {

/// How an element behaves, as a set of bits.
enum class AccessibilityTrait : unsigned {
    none = 0,
    button = 1u << 0,
    link = 1u << 1,
    header = 1u << 2,
    notEnabled = 1u << 3,
};

constexpr AccessibilityTrait operator|(AccessibilityTrait a, AccessibilityTrait b) {
    return AccessibilityTrait(unsigned(a) | unsigned(b));
}
constexpr bool contains(AccessibilityTrait traits, AccessibilityTrait trait) {
    return (unsigned(traits) & unsigned(trait)) != 0;
}

/// An element is a leaf that a reader speaks as a whole; a non-element only contains elements. Widgets Qt gives a
/// role of their own (labels, buttons, fields) are elements unless told otherwise; plain containers are not.
void setIsAccessibilityElement(QWidget* widget, bool isElement);
bool isAccessibilityElement(QWidget* widget);

/// Hides the widget and everything in it from a reader.
void setAccessibilityElementsHidden(QWidget* widget, bool hidden);

void setAccessibilityTraits(QWidget* widget, AccessibilityTrait traits);
AccessibilityTrait accessibilityTraits(const QWidget* widget);

/// The current value of an element, such as "On" for a checked box.
void setAccessibilityValue(QWidget* widget, const QString& value);
QString accessibilityValue(const QWidget* widget);

/// The elements of a container in reading order, in place of its children in stacking order.
void setAccessibilityElements(QWidget* container, const std::vector<QWidget*>& elements);

}  // namespace velumo
