#pragma once

#include <Platform/Core/Json/Model.h>
#include <ZenopLib/Commons/Prelude.h>

namespace zenop {

/// The name of someone who sends or receives money.
struct ZNLName {
    std::string firstName;
    std::optional<std::string> lastName;
};
void describe(Fields& fields, ZNLName& name);

}  // namespace zenop
