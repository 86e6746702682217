#pragma once

#include <Platform/Core/Json/Model.h>
#include <ZenopLib/Commons/Prelude.h>

namespace zenop {

/// The backend's error fields, for a host that decodes them itself. Unlike `ZNLErrorBody` it takes an empty key.
struct ZNLErrorResponse {
    std::string messageKey;
    std::optional<std::string> message;
    std::optional<std::string> reason;
    std::optional<std::string> title;
};

void describe(Fields& fields, ZNLErrorResponse& response);

}  // namespace zenop
