#include <ZenopLib/Modules/BackendCommunicationModule/ZNLBackendResponse.h>

#include <Platform/Core/Text/Format.h>
#include <ZenopLib/Modules/BackendCommunicationModule/ZNLRequestLogData.h>

namespace zenop {

std::optional<ByteView> ZNLBackendResponse::getRawData() const {
    const Bytes* bytes = body ? (*body)[ZNL_BACKEND_RESPONSE_DATA_KEY].bytes() : nullptr;
    if (!bytes) return std::nullopt;
    return *bytes;
}

std::string ZNLBackendResponse::description() const {
    const Value fields = headers ? Value(maskingCredentials(*headers)) : Value();
    return fmt::format("<ZNLBackendResponse: body = {}, headers = {}, statusCode = {}>", Value(body), fields,
                       statusCode);
}

}  // namespace zenop
