#include <ZenopLib/Commons/Errors/ZNLErrorBody.h>

#include <Platform/Core/Json/Coding.h>

namespace zenop {

void describe(Fields& fields, ZNLErrorBody& body) {
    fields.type("ZNLErrorBody");
    fields.required("messageKey", body.messageKey);
    if (body.messageKey.empty()) {
        fields.fail(Error::described(ZNLErrorBodyErrorDomain, 0, "Empty 'messageKey' is not allowed."));
    }
    fields.ifPresent("title", body.title);
    fields.ifPresent("message", body.message);
    fields.ifPresent("reason", body.reason);
}

Result<ZNLErrorBody> ZNLErrorBody::fromData(ByteView data) {
    return decode<ZNLErrorBody>(data);
}

Result<ZNLErrorBody> ZNLErrorBody::fromDictionary(const Dictionary& dictionary) {
    return decodeValue<ZNLErrorBody>(dictionary);
}

Dictionary ZNLErrorBody::toDictionary() const {
    return *encodeValue(*this).dictionary();
}

std::optional<ZNLErrorBody> errorBody(const Error& error) {
    const auto json = responseJson(error);
    if (!json) return std::nullopt;
    auto body = ZNLErrorBody::fromDictionary(*json);
    if (!body) return std::nullopt;
    return std::move(*body);
}

std::optional<std::string> backendErrorMessageKey(const Error& error) {
    const auto body = errorBody(error);
    return body ? std::optional(body->messageKey) : std::nullopt;
}

std::optional<std::string> backendErrorMessage(const Error& error) {
    const auto body = errorBody(error);
    return body ? body->message : std::nullopt;
}

std::optional<std::string> backendErrorTitle(const Error& error) {
    const auto body = errorBody(error);
    return body ? body->title : std::nullopt;
}

int remainingRetries(const Error& error) {
    const auto key = backendErrorMessageKey(error);
    if (!key || !key->starts_with(AuthenticationErrorRetriesPrefix)) return 0;
    const char last = key->back();
    return last >= '0' && last <= '9' ? last - '0' : 0;
}

}  // namespace zenop
