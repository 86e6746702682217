/*
 * Reads the URL schemes from the bundle's information, checking the kind of each list before using
 * it.
 */
#include <ZenopLib/Commons/Device/BundleInfoProvider.h>

#include <algorithm>

namespace zenop {
namespace {

/// `value` as a list, if all its elements are of that kind.
const List* listOf(Value::Kind kind, const Value& value) {
    const List* list = value.list();
    const auto isOfKind = [&](const Value& element) { return element.kind() == kind; };
    // One element of another kind rejects the whole list, while an empty list passes.
    return list && std::ranges::all_of(*list, isOfKind) ? list : nullptr;
}

}  // namespace

std::vector<std::string> AppBundle::availableInAppURLSchemes() const {
    const List* types = listOf(Value::Kind::dictionary, bundle_.info["CFBundleURLTypes"]);
    // An empty list has passed the check, and front() needs an element.
    if (!types || types->empty()) return {};
    const List* entries = listOf(Value::Kind::text, types->front()["CFBundleURLSchemes"]);
    if (!entries) return {};

    std::vector<std::string> schemes;
    for (const Value& entry : *entries) {
        // Safe to dereference, as listOf let only texts through.
        schemes.push_back(*entry.text());
    }
    return schemes;
}

}  // namespace zenop
