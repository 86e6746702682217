#include <ZenopLib/Commons/Errors/ZNLException.h>

#include <Platform/Core/Text/Unicode.h>

namespace zenop {

ZNLException::ZNLException(std::string_view name, std::string_view reasonFormat, std::string_view reasonArgument)
    : Exception(name, replaceAll(reasonFormat, "%@", reasonArgument)) {}

void raiseInternalInconsistency(std::string_view reason) {
    throw ZNLException(ZNLInternalInconsistencyException, reason);
}

}  // namespace zenop
