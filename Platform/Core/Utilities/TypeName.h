#pragma once

#include <string>
#include <typeinfo>

namespace platform {

/// A type's name without its namespaces: `typeName(typeid(*operation))` gives "ZNLPaymentOperation".
std::string typeName(const std::type_info& type);

}  // namespace platform
