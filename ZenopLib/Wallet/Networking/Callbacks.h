#pragma once

// How a backend call reports its outcome, and how its errors become those of a module.

#include <functional>
#include <utility>

#include <ZenopLib/Commons/Errors/ZNLError.h>

namespace zenop {

template <class T>
struct SuccessCallback {
    using Type = std::function<void(T)>;
};

template <>
struct SuccessCallback<void> {
    using Type = std::function<void()>;
};

template <class T = void>
using OnSuccess = typename SuccessCallback<T>::Type;
using OnFailure = std::function<void(Error)>;

/// A completion that calls one of the two. Either may be null.
template <class T = void>
Completion<T> either(OnSuccess<T> onSuccess, OnFailure onFailure) {
    return [onSuccess = std::move(onSuccess), onFailure = std::move(onFailure)](Result<T> result) {
        if (!result) {
            if (onFailure) onFailure(result.error());
        } else if (onSuccess) {
            if constexpr (std::is_void_v<T>) {
                onSuccess();
            } else {
                onSuccess(std::move(*result));
            }
        }
    };
}

/// A null mapper leaves the error as it is.
using ErrorMapper = std::function<Error(const Error&)>;

/// Makes every error the parent of a library error with that code.
template <class Family = ZNLError>
ErrorMapper wrappedIn(AnyErrorCode code, Dictionary userInfo = {}) {
    return [code, userInfo = std::move(userInfo)](const Error& error) {
        return znlErrorWithCode<Family>(code, userInfo, error);
    };
}

inline Error mapError(const ErrorMapper& mapper, const Error& error) {
    return mapper ? mapper(error) : error;
}

template <class T>
Result<T> mapFailure(const ErrorMapper& mapper, Result<T> result) {
    if (!result) return Failure(mapError(mapper, result.error()));
    return result;
}

}  // namespace zenop
