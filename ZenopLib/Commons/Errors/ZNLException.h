#pragma once

#include <string_view>

#include <Platform/Core/Errors/Exception.h>
#include <ZenopLib/Commons/Prelude.h>

namespace zenop {

/// The base of everything that the library throws. A module derives its own as `ZNLBackendException` does.
class ZNLException : public Exception {
public:
    using Exception::Exception;

    /// The reason is `reasonFormat` with `reasonArgument` in place of its "%@".
    ZNLException(std::string_view name, std::string_view reasonFormat, std::string_view reasonArgument);
};

class ZNLBackendException : public ZNLException {
public:
    using ZNLException::ZNLException;
};

inline constexpr std::string_view ZNLBackendExceptionInvalidRequestTypeName =
    "BackendCommunicationModule.exception.invalidRequest";
inline constexpr std::string_view ZNLBackendExceptionInvalidRequestTypeReason = "Invalid requestType argument passed";

inline constexpr std::string_view ZNLInternalInconsistencyException = "ZNLInternalInconsistencyException";

/// The name under which the cryptors refuse an argument.
inline constexpr std::string_view NSInternalInconsistencyException = "NSInternalInconsistencyException";

/// Throws the exception for a failure that the library cannot go on from.
[[noreturn]] void raiseInternalInconsistency(std::string_view reason);

}  // namespace zenop
