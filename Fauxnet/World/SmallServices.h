#pragma once

// The feature groups that answer a path or two with canned data. They keep no state and read no request.

#include <Fauxnet/World/MockServices.h>

namespace fauxnet {

class AccountLimitsServices : public MockServices {
public:
    using MockServices::MockServices;

    void configureGetAllResponse();
    void configureGetSomeResponse();
    void configureGetNoneResponse();
};

class DeviceConfigurationServices : public MockServices {
public:
    using MockServices::MockServices;

    /// Answers 500.
    void configureDefaultResponses();
    void configureNoValidCertificates();
};

class DeviceInformationServices : public MockServices {
public:
    using MockServices::MockServices;

    void configurePutResponse();
};

/// Buy now, pay later.
class BnplServices : public MockServices {
public:
    using MockServices::MockServices;

    /// An eligible user with a profile, whose personal data is accepted.
    void configureDefaultResponses();

    void configureGetBnplEligibility(bool eligible);
    void configureGetBnplEligibilityWithUserNotFound();
    void configureGetBnplEligibilityWithInternalServerError();

    void configureGetBnplProfile();
    void configureGetBnplProfileWithUserNotFound();
    void configureGetBnplProfileWithInternalServerError();

    void configurePostBnplPersonalData();
    void configurePostBnplPersonalWithDataRejectedError();
    void configurePostBnplPersonalDataWithInternalServerError();

    // Each is shared by all the routes that use it.
    const std::shared_ptr<EndpointDefaultService> serviceSuccessStatus = statusService(StatusCode::noContent);
    const std::shared_ptr<EndpointDefaultService> serviceWithUserNotFoundError = statusService(StatusCode::notFound);
    const std::shared_ptr<EndpointDefaultService> serviceWithPersonalDataRejectedError =
        statusService(StatusCode::forbidden);
    const std::shared_ptr<EndpointDefaultService> serviceWithInternalServerError =
        statusService(StatusCode::internalServerError);
};

/// The user's names, as shown with a transfer between users.
class P2PServices : public MockServices {
public:
    using MockServices::MockServices;

    void configureDefaultResponses();

    /// The one answer whose status message is empty.
    void configureGetNamesResponse();
};

class PushNotificationSettingsServices : public MockServices {
public:
    using MockServices::MockServices;

    /// All four categories are enabled.
    void configureGetNotificationSettingsResponse();

    /// "PRODUCT" and "MARKETING" come back disabled, whatever was sent.
    void configureUpdateNotificationSettingsResponse();
};

/// Not part of the default world.
class QRCodeVerifyServices : public MockServices {
public:
    using MockServices::MockServices;

    void configureQRCodeVerifyResponse();
};

}  // namespace fauxnet
