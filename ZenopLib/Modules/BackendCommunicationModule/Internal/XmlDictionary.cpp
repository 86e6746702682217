#include <ZenopLib/Modules/BackendCommunicationModule/Internal/XmlDictionary.h>

#include <map>

#include <pugixml.hpp>

#include <Platform/Core/Json/Json.h>
#include <Platform/Core/Text/Unicode.h>

namespace zenop {
namespace {

/// Keeps a hostile document from exhausting the stack.
constexpr int maximumDepth = 128;

Failure malformed(std::string description) {
    return Failure(decodingError(DecodingFailure::dataCorrupted, std::move(description)));
}

std::string localName(std::string_view name) {
    return std::string(name.substr(name.find(':') + 1));
}

bool declaresNamespace(std::string_view attributeName) {
    return attributeName == "xmlns" || attributeName.starts_with("xmlns:");
}

Result<Dictionary> contentsOf(const pugi::xml_node& node, int depth) {
    if (depth > maximumDepth) return malformed("The XML document is nested too deeply.");

    std::map<std::string, List> members;
    for (const pugi::xml_attribute& attribute : node.attributes()) {
        if (!declaresNamespace(attribute.name())) members[localName(attribute.name())].emplace_back(attribute.value());
    }
    std::string text;
    for (const pugi::xml_node& child : node.children()) {
        if (child.type() != pugi::node_element) {
            text += child.value();
            continue;
        }
        auto contents = contentsOf(child, depth + 1);
        if (!contents) return contents;
        members[localName(child.name())].emplace_back(std::move(*contents));
    }
    if (!trimmed(text).empty()) members["text"].emplace_back(trimmed(text));

    std::vector<Dictionary::Entry> entries;
    for (auto& [name, values] : members) {
        entries.emplace_back(name, values.size() == 1 ? std::move(values.front()) : Value(std::move(values)));
    }
    return Dictionary(std::move(entries));
}

}  // namespace

Result<Dictionary> dictionaryFromXml(ByteView xml) {
    pugi::xml_document document;
    const pugi::xml_parse_result parsed = document.load_buffer(xml.data(), xml.size());
    if (!parsed) return malformed(parsed.description());
    return contentsOf(document, 0);
}

}  // namespace zenop
