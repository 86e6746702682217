/*
 * Builds the parsing error that fromData returns for absent bytes, with the model's name in its
 * description so that the failing type can be told.
 */
#include <ZenopLib/Commons/Coding/DataInitializable.h>

#include <fmt/core.h>

#include <ZenopLib/Commons/Errors/ZNLError.h>

namespace zenop {

Error nilDataError(std::string_view modelName) {
    return znlErrorWithCode<PlainError>(ZNLErrorCode::parsing)
        .with(Error::localizedDescriptionKey, fmt::format("Unable to instantiate {} with nil data", modelName));
}

}  // namespace zenop
