#include <ZenopLib/Commons/Errors/ZNLError.h>

#include <algorithm>
#include <utility>

#include <fmt/core.h>

#include <Platform/Core/Text/Unicode.h>

namespace zenop {
namespace {

std::string_view messageKeyOf(int code) {
    if (code < 0 || std::cmp_greater_equal(code, ZNLErrorCodeToErrorKey.size())) return {};
    return ZNLErrorCodeToErrorKey[code];
}

template <class T>
std::optional<T> copyOf(const T* value) {
    return value ? std::optional<T>(*value) : std::nullopt;
}

std::optional<Dictionary> ownResponseJson(const Error& error) {
    return copyOf(error.userInfo()[ZNLNetworkingOperationFailingURLResponseJsonErrorKey].dictionary());
}

std::optional<std::string> responseHeader(const Error& error, std::string_view wantedName) {
    for (const auto& [name, value] : responseHeaders(error).value_or(Dictionary())) {
        if (equalsIgnoringAsciiCase(name, wantedName)) return value.text();
    }
    return std::nullopt;
}

}  // namespace

Error makeZnlError(const ErrorClass& errorClass, AnyErrorCode code, const Dictionary& userInfo,
                   std::optional<Error> parent) {
    Dictionary entries;
    if (const auto key = messageKeyOf(code.value); !key.empty()) {
        entries.set(ZNLErrorKey, key);
        entries.set(ZNLNetworkingOperationFailingURLResponseJsonErrorKey, Dictionary{{"messageKey", key}});
    }
    entries.merge(userInfo);
    if (parent && !entries.contains(ZNLErrorKey)) {
        if (const auto inherited = zenopErrorKey(*parent)) entries.set(ZNLErrorKey, *inherited);
    }
    return {errorClass, ZNLErrorDomain, code.value, std::move(entries), std::move(parent)};
}

Error makeParsingError(const ErrorClass& errorClass, const Error& cause, std::string_view module) {
    Dictionary userInfo;
    userInfo.set(Error::localizedFailureReasonKey,
                 fmt::format("Parsing the JSON response failed in module {}", module));
    return makeZnlError(errorClass, ZNLErrorCode::parsing, userInfo, cause);
}

bool isZNLErrorWithCode(const Error& error, AnyErrorCode code) {
    return error.code() == code.value && error.domain() == ZNLErrorDomain;
}

bool isZNLErrorWithCodes(const Error& error, std::initializer_list<AnyErrorCode> codes) {
    return std::ranges::any_of(codes, [&](AnyErrorCode code) { return isZNLErrorWithCode(error, code); });
}

bool isSoftwareCausedConnnectionAbortError(const Error& error) {
    if (error.userInfo()[ZNLNetworkingOperationFailingURLResponseSoftwareCausedAbortKey].flag() == true) return true;
    const auto parent = error.cause();
    return parent && isSoftwareCausedConnnectionAbortError(*parent);
}

std::optional<std::string> zenopErrorKey(const Error& error) {
    return error.userInfo()[ZNLErrorKey].text();
}

std::optional<Error> parentError(const Error& error) {
    return error.cause();
}

std::optional<Dictionary> responseJson(const Error& error) {
    if (auto json = ownResponseJson(error)) return json;
    const auto parent = error.cause();
    return parent ? ownResponseJson(*parent) : std::nullopt;
}

std::optional<Bytes> responseRawData(const Error& error) {
    return copyOf(error.userInfo()[ZNLNetworkingOperationFailingURLResponseDataErrorKey].bytes());
}

std::optional<Dictionary> responseHeaders(const Error& error) {
    return copyOf(error.userInfo()[ZNLNetworkingOperationFailingURLResponseHeaderErrorKey].dictionary());
}

int statusCode(const Error& error) {
    const auto code = error.userInfo()[ZNLNetworkingOperationFailingURLResponseStatusCodeKey].integer();
    return static_cast<int>(code.value_or(0));
}

AuthenticationErrorStatus status(const Error& error) {
    using enum AuthenticationErrorStatus;
    static constexpr std::pair<std::string_view, AuthenticationErrorStatus> statuses[] = {
        {"OK", ok},
        {"LOCKED", locked},
        {"RESET", reset},
        {"PIN_INCORRECT", pinIncorrect},
        {"IDENTIFICATION", identification},
        {"ACCOUNT_LOCKED", accountLocked},
        {"CLOSED", closed},
    };
    const auto field = responseHeader(error, AuthenticationErrorStatusKey);
    for (const auto& [text, meaning] : statuses) {
        if (field == text) return meaning;
    }
    return unknown;
}

}  // namespace zenop
