/*
 * Turns a type's mangled name into its unqualified one, or falls back to the raw name when
 * demangling fails.
 */
#include <Platform/Core/Utilities/TypeName.h>

#include <cstdlib>

#include <cxxabi.h>

#include <Platform/Core/Utilities/Handle.h>

namespace platform {

std::string typeName(const std::type_info& type) {
    const Handle<char, std::free> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, nullptr));
    const std::string name = demangled ? demangled.get() : type.name();
    // Searching back from the first "<" skips scopes inside template arguments: "a::Box<b::C>"
    // gives "Box<b::C>".
    const auto scope = name.rfind("::", name.find('<'));
    return scope == std::string::npos ? name : name.substr(scope + 2);
}

}  // namespace platform
