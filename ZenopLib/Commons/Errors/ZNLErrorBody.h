#pragma once

#include <Platform/Core/Json/Model.h>
#include <ZenopLib/Commons/Errors/ZNLError.h>

namespace zenop {

inline constexpr std::string_view ZNLErrorBodyErrorDomain = "ZNLErrorBodyErrorDomain";
inline constexpr std::string_view AuthenticationErrorRetriesPrefix = "authservice_remaining_retries_";

/// What the backend answers when it refuses a call.
struct ZNLErrorBody {
    /// Decoding refuses an empty one.
    std::string messageKey;
    std::optional<std::string> title;
    std::optional<std::string> message;
    std::optional<std::string> reason;

    static Result<ZNLErrorBody> fromData(ByteView data);
    static Result<ZNLErrorBody> fromDictionary(const Dictionary& dictionary);

    /// Absent fields are left out.
    Dictionary toDictionary() const;

    bool operator==(const ZNLErrorBody&) const = default;
};

void describe(Fields& fields, ZNLErrorBody& body);

/// The body that `error` or its parent carries.
std::optional<ZNLErrorBody> errorBody(const Error& error);
std::optional<std::string> backendErrorMessageKey(const Error& error);
std::optional<std::string> backendErrorMessage(const Error& error);
std::optional<std::string> backendErrorTitle(const Error& error);

/// The tries left after a failed authentication, which are the last digit of its message key; otherwise 0.
int remainingRetries(const Error& error);

}  // namespace zenop
