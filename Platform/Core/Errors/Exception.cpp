/*
 * Makes "name: reason" the text of `what()` and also keeps both parts.
 */
#include <Platform/Core/Errors/Exception.h>

namespace platform {

Exception::Exception(std::string_view name, std::string_view reason)
    : std::runtime_error(std::string(name).append(": ").append(reason)), name_(name), reason_(reason) {}

}  // namespace platform
