#include <ZenopLib/Modules/BackendCommunicationModule/JSONValidation.h>

#include <Platform/Core/Json/Json.h>

namespace zenop {

bool JSONValidation::isEmptyJSON(ByteView data) {
    const auto value = parseJson(asText(data));
    return value && (*value == Value(Dictionary()) || *value == Value(List()));
}

}  // namespace zenop
