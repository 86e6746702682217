#pragma once

// The user's ID object: the personal data that the backend keeps for the wallet user, and the bodies that carry it.

#include <optional>
#include <string>
#include <vector>

#include <Platform/Core/Json/Model.h>
#include <Platform/Core/Text/Calendar.h>
#include <ZenopLib/Commons/Prelude.h>

namespace zenop {

/// Where the data came from.
enum class ZNLZenopIdSource { imported = 0, selfDeclared = 1 };
const WireNames& wireNames(ZNLZenopIdSource);

enum class ZNLVehicleType { car = 0, motorcycle = 1 };
const WireNames& wireNames(ZNLVehicleType);

struct ZNLPostalAddress {
    std::string city;
    std::string countryName;
    std::string firstName;
    std::string lastName;
    std::string postalCode;
    std::string streetNameAndNumber;
};
void describe(Fields& fields, ZNLPostalAddress& address);

struct ZNLEmail {
    std::string value;
};
void describe(Fields& fields, ZNLEmail& email);

struct ZNLPhoneNumber {
    std::string value;
};
void describe(Fields& fields, ZNLPhoneNumber& phoneNumber);

struct ZNLVehicle {
    std::string licensePlateNumber;
    ZNLVehicleType type{};
};
void describe(Fields& fields, ZNLVehicle& vehicle);

struct ZNLZenopId {
    ZNLPhoneNumber defaultPhoneNumber;
    ZNLPostalAddress defaultShippingAddress;
    std::vector<ZNLEmail> emails;
    std::vector<ZNLPhoneNumber> phoneNumbers;
    std::vector<ZNLPostalAddress> shippingAddresses;
    ZNLZenopIdSource source{};
    std::vector<ZNLVehicle> vehicles;
    /// Year, month and day; left out of the JSON when absent.
    std::optional<DateComponents> dateOfBirth;
    std::optional<ZNLEmail> defaultEmail;
    std::optional<ZNLVehicle> defaultVehicle;
    std::optional<ZNLPostalAddress> domicile;
    std::optional<std::string> nationality;
    std::optional<ZNLPhoneNumber> registeredPhoneNumber;
};
void describe(Fields& fields, ZNLZenopId& zenopId);

struct ZNLCreateOrUpdateZenopIdRequest {
    ZNLZenopId zenopId;
};
void describe(Fields& fields, ZNLCreateOrUpdateZenopIdRequest& request);

struct ZNLZenopIdResponse {
    ZNLZenopId zenopId;
};
void describe(Fields& fields, ZNLZenopIdResponse& response);

}  // namespace zenop
