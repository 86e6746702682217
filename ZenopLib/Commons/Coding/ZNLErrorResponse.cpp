/*
 * Ties the error fields to their JSON names; a missing messageKey fails the decoding, while the
 * three other fields may be absent.
 */
#include <ZenopLib/Commons/Coding/ZNLErrorResponse.h>

#include <Platform/Core/Json/Coding.h>

namespace zenop {

void describe(Fields& fields, ZNLErrorResponse& response) {
    fields.type("ZNLErrorResponse");
    fields.required("messageKey", response.messageKey);
    fields.ifPresent("message", response.message);
    fields.ifPresent("reason", response.reason);
    fields.ifPresent("title", response.title);
}

}  // namespace zenop
