/*
 * Describes the JSON form of the user's ID object, its parts and the two bodies that carry it. The
 * descriptions nest: a body holds a `ZNLZenopId`, which in turn holds addresses, e-mails, phone
 * numbers and vehicles, each with its own `describe`. The two enumerations take their strings from
 * the `wireNames` tables. The key strings are the format shared with the backend, so renaming a
 * member must leave them as they are.
 */
#include <ZenopLib/Modules/AccountModule/ZNLZenopId.h>

#include <ZenopLib/Commons/Coding/Coding.h>

namespace zenop {

const WireNames& wireNames(ZNLZenopIdSource) {
    using enum ZNLZenopIdSource;
    // The unnamed parameter only selects the overload; the table holds both values and is built
    // once, on the first call.
    static const WireNames names("ZNLZenopIdSource", {{imported, "IMPORTED"}, {selfDeclared, "SELF_DECLARED"}});
    return names;
}

const WireNames& wireNames(ZNLVehicleType) {
    using enum ZNLVehicleType;
    static const WireNames names("ZNLVehicleType", {{car, "CAR"}, {motorcycle, "MOTORCYCLE"}});
    return names;
}

void describe(Fields& fields, ZNLPostalAddress& address) {
    fields.type("ZNLPostalAddress");
    fields.required("city", address.city);
    fields.required("countryName", address.countryName);
    fields.required("firstName", address.firstName);
    fields.required("lastName", address.lastName);
    fields.required("postalCode", address.postalCode);
    fields.required("streetNameAndNumber", address.streetNameAndNumber);
}

void describe(Fields& fields, ZNLEmail& email) {
    fields.type("ZNLEmail");
    fields.required("value", email.value);
}

void describe(Fields& fields, ZNLPhoneNumber& phoneNumber) {
    fields.type("ZNLPhoneNumber");
    fields.required("value", phoneNumber.value);
}

void describe(Fields& fields, ZNLVehicle& vehicle) {
    fields.type("ZNLVehicle");
    fields.required("licensePlateNumber", vehicle.licensePlateNumber);
    // This is a JSON key that happens to be called "type"; the `fields.type` call above names the
    // model instead.
    fields.required("type", vehicle.type);
}

void describe(Fields& fields, ZNLZenopId& zenopId) {
    fields.type("ZNLZenopId");
    fields.required("defaultPhoneNumber", zenopId.defaultPhoneNumber);
    fields.required("defaultShippingAddress", zenopId.defaultShippingAddress);
    fields.required("emails", zenopId.emails);
    fields.required("phoneNumbers", zenopId.phoneNumbers);
    fields.required("shippingAddresses", zenopId.shippingAddresses);
    fields.required("source", zenopId.source);
    fields.required("vehicles", zenopId.vehicles);
    // The one field here that is given its own format, because the member is a `DateComponents`
    // and not a string, a list or a described type.
    fields.ifPresent("dateOfBirth", zenopId.dateOfBirth, asCalendarDate);
    fields.optional("defaultEmail", zenopId.defaultEmail);
    fields.optional("defaultVehicle", zenopId.defaultVehicle);
    fields.optional("domicile", zenopId.domicile);
    fields.optional("nationality", zenopId.nationality);
    fields.optional("registeredPhoneNumber", zenopId.registeredPhoneNumber);
}

void describe(Fields& fields, ZNLCreateOrUpdateZenopIdRequest& request) {
    fields.type("ZNLCreateOrUpdateZenopIdRequest");
    fields.required("zenopId", request.zenopId);
}

void describe(Fields& fields, ZNLZenopIdResponse& response) {
    fields.type("ZNLZenopIdResponse");
    // The object sits one level down, under "zenopId", as in the request, so the service has to
    // unwrap it.
    fields.required("zenopId", response.zenopId);
}

}  // namespace zenop
