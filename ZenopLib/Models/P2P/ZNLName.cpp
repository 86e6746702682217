#include <ZenopLib/Models/P2P/ZNLName.h>

#include <Platform/Core/Json/Coding.h>

namespace zenop {

void describe(Fields& fields, ZNLName& name) {
    fields.type("ZNLName");
    fields.required("firstName", name.firstName);
    fields.ifPresent("lastName", name.lastName);
}

}  // namespace zenop
