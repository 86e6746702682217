#include <Fauxnet/World/SmallServices.h>

#include <fmt/core.h>

#include <Fauxnet/Routes/VRXEndpoints.h>

namespace fauxnet {
namespace {

using namespace VRXEndpoints;

constexpr auto noValidCertificatesJson = R"({
  "activeCertificatesFingerprints": [],
  "expiringCertificates": [],
  "securityLimits": {"confirmLimitAmount": 10, "limitsCurrency": "CHF"}
})";

constexpr auto bnplProfileJson = R"({
  "firstName": "Sam",
  "lastName": "Sample",
  "dateOfBirth": "1990-01-01",
  "phoneNumber": "+41790000000",
  "streetNameAndNumber": "Sample Street 1",
  "city": "Sampletown",
  "postalCode": "9999",
  "countryCode": "CH"
})";

constexpr auto namesJson = R"({"firstName": "Sam", "lastName": "Sample"})";

constexpr auto notificationSettingsJson = R"({
  "categories": [
    {"enabled": true, "type": "ACCOUNT"},
    {"enabled": true, "type": "PAYMENT"},
    {"enabled": true, "type": "PRODUCT"},
    {"enabled": true, "type": "MARKETING"}
  ]
})";

constexpr auto updatedNotificationSettingsJson = R"({
  "categories": [
    {"enabled": true, "type": "ACCOUNT"},
    {"enabled": true, "type": "PAYMENT"},
    {"enabled": false, "type": "PRODUCT"},
    {"enabled": false, "type": "MARKETING"}
  ]
})";

std::shared_ptr<BackendResponse> acknowledge(const BackendRequest&) {
    return statusResponse(StatusCode::ok);
}

}  // namespace

void AccountLimitsServices::configureGetAllResponse() {
    route(Method::get, Morvane::accountLimits, jsonService(loadJSON("mock_accountLimits-all")));
}

void AccountLimitsServices::configureGetSomeResponse() {
    route(Method::get, Morvane::accountLimits, jsonService(loadJSON("mock_accountLimits-some")));
}

void AccountLimitsServices::configureGetNoneResponse() {
    route(Method::get, Morvane::accountLimits, jsonService(loadJSON("mock_accountLimits-none")));
}

void DeviceConfigurationServices::configureDefaultResponses() {
    route(Method::get, Prepaid::deviceConfiguration, statusService(StatusCode::internalServerError));
}

void DeviceConfigurationServices::configureNoValidCertificates() {
    route(Method::get, Prepaid::deviceConfiguration, jsonService(noValidCertificatesJson));
}

void DeviceInformationServices::configurePutResponse() {
    route(Method::put, Morvane::deviceInformation, acknowledge);
}

void BnplServices::configureDefaultResponses() {
    configureGetBnplEligibility(true);
    configureGetBnplProfile();
    configurePostBnplPersonalData();
}

void BnplServices::configureGetBnplEligibility(bool eligible) {
    route(Method::get, Morvane::bnplEligibility, jsonService(fmt::format(R"({{"eligible": {}}})", eligible)));
}

void BnplServices::configureGetBnplEligibilityWithUserNotFound() {
    route(Method::get, Morvane::bnplEligibility, serviceWithUserNotFoundError);
}

void BnplServices::configureGetBnplEligibilityWithInternalServerError() {
    route(Method::get, Morvane::bnplEligibility, serviceWithInternalServerError);
}

void BnplServices::configureGetBnplProfile() {
    route(Method::get, Morvane::bnplProfile, jsonService(bnplProfileJson));
}

void BnplServices::configureGetBnplProfileWithUserNotFound() {
    route(Method::get, Morvane::bnplProfile, serviceWithUserNotFoundError);
}

void BnplServices::configureGetBnplProfileWithInternalServerError() {
    route(Method::get, Morvane::bnplProfile, serviceWithInternalServerError);
}

void BnplServices::configurePostBnplPersonalData() {
    route(Method::post, Morvane::bnplProfile, serviceSuccessStatus);
}

void BnplServices::configurePostBnplPersonalWithDataRejectedError() {
    route(Method::post, Morvane::bnplProfile, serviceWithPersonalDataRejectedError);
}

void BnplServices::configurePostBnplPersonalDataWithInternalServerError() {
    route(Method::post, Morvane::bnplProfile, serviceWithInternalServerError);
}

void P2PServices::configureDefaultResponses() {
    configureGetNamesResponse();
}

void P2PServices::configureGetNamesResponse() {
    route(Method::get, Morvane::backendRequestNamePath, [](const BackendRequest&) {
        auto response = jsonResponse(namesJson);
        response->statusMessage.clear();
        return response;
    });
}

void PushNotificationSettingsServices::configureGetNotificationSettingsResponse() {
    route(Method::get, Prepaid::notificationSettings, jsonService(notificationSettingsJson));
}

void PushNotificationSettingsServices::configureUpdateNotificationSettingsResponse() {
    route(Method::put, Prepaid::notificationSettings, jsonService(updatedNotificationSettingsJson));
}

void QRCodeVerifyServices::configureQRCodeVerifyResponse() {
    route(Method::post, Morvane::QRCodeVerify, acknowledge);
}

}  // namespace fauxnet
