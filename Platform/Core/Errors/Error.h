#pragma once

#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <Platform/Core/Values/Value.h>

namespace platform {

/// A family of errors. A module declares its own as a type, which also holds the functions that make and read them:
///
///     struct ZNLOrderError {
///         static constexpr ErrorClass errorClass{"ZNLOrderError", &ZNLError::errorClass};
///     };
struct ErrorClass {
    std::string_view name;
    const ErrorClass* base = nullptr;
};

/// A failure as a value: immutable and cheap to copy.
class Error {
public:
    static constexpr ErrorClass plainClass{"Error"};

    // Keys of the user information.
    static constexpr std::string_view localizedDescriptionKey = "localizedDescription";
    static constexpr std::string_view localizedFailureReasonKey = "localizedFailureReason";
    static constexpr std::string_view debugDescriptionKey = "debugDescription";

    Error(std::string_view domain, int code, Dictionary userInfo = {}, std::optional<Error> cause = std::nullopt);
    Error(const ErrorClass& errorClass, std::string_view domain, int code, Dictionary userInfo = {},
          std::optional<Error> cause = std::nullopt);

    /// An error whose user information is only its localised description.
    static Error described(std::string_view domain, int code, std::string description);

    /// The failure of a system call: domain `posixErrorDomain`, with `errorNumber` as the code.
    static Error posix(int errorNumber, std::string_view whatFailed);

    Error(const Error&);
    Error& operator=(const Error&);
    ~Error();

    const ErrorClass& errorClass() const;
    const std::string& domain() const;
    int code() const;
    const Dictionary& userInfo() const;

    /// The underlying error.
    std::optional<Error> cause() const;

    /// Whether the error is of that class or of one derived from it.
    bool isKindOf(const ErrorClass& errorClass) const;

    template <class Family>
    bool is() const {
        return isKindOf(Family::errorClass);
    }

    /// A copy with one more entry of user information.
    Error with(std::string_view key, Value value) const;

    /// The entry of that name, or else a sentence made of the failure reason or of the domain and code.
    std::string localizedDescription() const;
    std::optional<std::string> localizedFailureReason() const;

    /// For logs: domain, code, descriptions and the chain of causes. Other user information is only named, since it
    /// may hold header fields and bodies.
    std::string description() const;

    bool operator==(const Error& other) const;

private:
    struct Details;
    std::shared_ptr<const Details> details_;
};

inline constexpr std::string_view posixErrorDomain = "POSIXErrorDomain";

/// A value, or the reason why there is none. Fail with `return Failure(error);`.
template <class T = void>
class [[nodiscard]] Result : public std::expected<T, Error> {
public:
    using std::expected<T, Error>::expected;

    /// The error, if there is one.
    std::optional<Error> failure() const {
        return this->has_value() ? std::nullopt : std::optional<Error>(this->error());
    }
};

using Failure = std::unexpected<Error>;

/// How asynchronous work reports its one outcome.
template <class T = void>
using Completion = std::function<void(Result<T>)>;

}  // namespace platform
