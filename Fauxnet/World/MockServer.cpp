#include <Fauxnet/World/MockServer.h>

#include <Fauxnet/Routes/EndpointServiceRouter.h>
#include <Fauxnet/World/FinancialAccountsServices.h>
#include <Fauxnet/World/LoginServices.h>
#include <Fauxnet/World/OAuthMockServices.h>
#include <Fauxnet/World/RegistrationServices.h>
#include <Fauxnet/World/SmallServices.h>
#include <Fauxnet/World/UserInformationServices.h>

namespace fauxnet {

const WireNames& wireNames(MockServer::Method) {
    using enum MockServer::Method;
    static const WireNames names("Method", {{get, "GET"}, {post, "POST"}, {put, "PUT"}, {delete_, "DELETE"}},
                                 WireNames::RawValues::names);
    return names;
}

MockServer::MockServer(MockSettings settings)
    : settings_(std::move(settings)), router_(std::make_shared<EndpointServiceRouter>()) {}

MockServer::~MockServer() = default;

std::string MockServer::address() const {
    return "http://localhost:0";
}

std::shared_ptr<EndpointService> MockServer::service(std::string_view pattern, Method method) const {
    return router()->service(pattern, toString(method).value());
}

void MockServer::setService(std::string_view pattern, Method method, std::shared_ptr<EndpointService> service) {
    router()->setService(pattern, toString(method).value(), std::move(service));
}

void MockServer::setHandler(std::string_view pattern, Method method, EndpointResponseService::Handler handler) {
    setService(pattern, method, std::make_shared<EndpointResponseService>(std::move(handler)));
}

void MockServer::configureDefaultResponses() {
    // The login and accounts groups operation by operation: a host's override of each is what runs, and one of the
    // group's own defaults changes nothing here.
    const auto login = loginServices();
    login->configureJWTDefaultResponse();
    login->configureSetPinWithSecurityContactResponse();
    login->configurePinChangeResponse();
    const auto accounts = financialAccountsServices();
    accounts->configureGetResponse();
    accounts->configureAddResponse();
    accounts->configureReplaceResponse();
    accounts->configureDeleteResponse();
    accounts->configureConfirmResponse();
    accounts->configureCurrentAccountResponse();
    accounts->configureValidFundingGetResponse();
    accounts->configureValidFundingsGetOAuthResponse();
    userInformationServices()->configureGetResponse(VRXTestWeakAuthenticated::disabled);
    userInformationServices()->configurePutResponse();
    deviceInformationServices()->configurePutResponse();
    accountLimitsServices()->configureGetAllResponse();
    registrationServices()->configureDefaultResponses();
    deviceConfigurationServices()->configureDefaultResponses();
    p2pServices()->configureGetNamesResponse();
    pushNotificationSettingsServices()->configureGetNotificationSettingsResponse();
    pushNotificationSettingsServices()->configureUpdateNotificationSettingsResponse();
    oauthServices()->configureStartAuthorization(OAuthMockServices::Status::success, VRXOAuthRedirectType::appSwitch,
                                                 VRXOAuthUseCaseType::validFundings);
    oauthServices()->configureCompleteAuthorization(OAuthMockServices::Status::success);
    const auto bnpl = bnplServices();
    bnpl->configureGetBnplEligibility(true);
    bnpl->configureGetBnplProfile();
    bnpl->configurePostBnplPersonalData();
}

template <class Group>
std::shared_ptr<Group> MockServer::groupIn(Slot<Group>& slot) {
    return slot.with([this](std::shared_ptr<Group>& group) {
        if (!group) group = std::make_shared<Group>(*this);
        return group;
    });
}

std::shared_ptr<BnplServices> MockServer::bnplServices() {
    return groupIn(bnplServices_);
}

std::shared_ptr<LoginServices> MockServer::loginServices() {
    return groupIn(loginServices_);
}

std::shared_ptr<UserInformationServices> MockServer::userInformationServices() {
    return groupIn(userInformationServices_);
}

std::shared_ptr<DeviceInformationServices> MockServer::deviceInformationServices() {
    return groupIn(deviceInformationServices_);
}

std::shared_ptr<DeviceConfigurationServices> MockServer::deviceConfigurationServices() {
    return groupIn(deviceConfigurationServices_);
}

std::shared_ptr<P2PServices> MockServer::p2pServices() {
    return groupIn(p2pServices_);
}

std::shared_ptr<FinancialAccountsServices> MockServer::financialAccountsServices() {
    return groupIn(financialAccountsServices_);
}

std::shared_ptr<RegistrationServices> MockServer::registrationServices() {
    return groupIn(registrationServices_);
}

std::shared_ptr<AccountLimitsServices> MockServer::accountLimitsServices() {
    return groupIn(accountLimitsServices_);
}

std::shared_ptr<PushNotificationSettingsServices> MockServer::pushNotificationSettingsServices() {
    return groupIn(pushNotificationSettingsServices_);
}

std::shared_ptr<OAuthMockServices> MockServer::oauthServices() {
    return groupIn(oauthServices_);
}

std::shared_ptr<QRCodeVerifyServices> MockServer::qrCodeVerifyServices() {
    return groupIn(qrCodeVerifyServices_);
}

}  // namespace fauxnet
