#pragma once

#include <memory>
#include <string>
#include <string_view>

#include <Fauxnet/Routes/EndpointService.h>
#include <Fauxnet/World/MockSettings.h>
#include <Platform/Core/Enumerations/Enumeration.h>
#include <Platform/Core/Utilities/Locked.h>

namespace fauxnet {

class EndpointServiceRouter;

class AccountLimitsServices;
class BnplServices;
class DeviceConfigurationServices;
class DeviceInformationServices;
class FinancialAccountsServices;
class LoginServices;
class OAuthMockServices;
class P2PServices;
class PushNotificationSettingsServices;
class QRCodeVerifyServices;
class RegistrationServices;
class UserInformationServices;

/// The root of a mock backend: its route table and the feature groups that fill it. It starts without routes, and has
/// no listener: `FauxnetServer` adds that. Any thread.
class MockServer {
public:
    enum class Method { get, post, put, delete_ };

    explicit MockServer(MockSettings settings = {});
    virtual ~MockServer();

    const MockSettings& settings() const { return settings_; }

    /// The base of the URLs that point back at the mock.
    virtual std::string address() const;

    std::shared_ptr<EndpointServiceRouter> router() const { return router_.get(); }
    void setRouter(std::shared_ptr<EndpointServiceRouter> router) { router_.set(std::move(router)); }

    /// What is registered under exactly this pattern and method, or null.
    std::shared_ptr<EndpointService> service(std::string_view pattern, Method method) const;

    /// Registers a route, in place of an earlier one with the same pattern and method; null removes it. The pattern is
    /// a regular expression for the whole path without its leading "/".
    void setService(std::string_view pattern, Method method, std::shared_ptr<EndpointService> service);

    /// The same for a route that works its answer out. The handler runs on the server's thread.
    void setHandler(std::string_view pattern, Method method, EndpointResponseService::Handler handler);

    /// Installs the routes that an app needs for login, registration and its first screens. Other routes stay.
    void configureDefaultResponses();

    // The feature groups. Each is made on first use, which registers nothing.
    std::shared_ptr<BnplServices> bnplServices();
    std::shared_ptr<LoginServices> loginServices();
    std::shared_ptr<UserInformationServices> userInformationServices();
    std::shared_ptr<DeviceInformationServices> deviceInformationServices();
    std::shared_ptr<DeviceConfigurationServices> deviceConfigurationServices();
    std::shared_ptr<P2PServices> p2pServices();
    std::shared_ptr<FinancialAccountsServices> financialAccountsServices();
    std::shared_ptr<RegistrationServices> registrationServices();
    std::shared_ptr<AccountLimitsServices> accountLimitsServices();
    std::shared_ptr<PushNotificationSettingsServices> pushNotificationSettingsServices();
    std::shared_ptr<OAuthMockServices> oauthServices();
    std::shared_ptr<QRCodeVerifyServices> qrCodeVerifyServices();

    void setBnplServices(std::shared_ptr<BnplServices> group) { bnplServices_.set(std::move(group)); }
    void setLoginServices(std::shared_ptr<LoginServices> group) { loginServices_.set(std::move(group)); }
    void setUserInformationServices(std::shared_ptr<UserInformationServices> group) {
        userInformationServices_.set(std::move(group));
    }
    void setDeviceInformationServices(std::shared_ptr<DeviceInformationServices> group) {
        deviceInformationServices_.set(std::move(group));
    }
    void setDeviceConfigurationServices(std::shared_ptr<DeviceConfigurationServices> group) {
        deviceConfigurationServices_.set(std::move(group));
    }
    void setP2PServices(std::shared_ptr<P2PServices> group) { p2pServices_.set(std::move(group)); }
    void setFinancialAccountsServices(std::shared_ptr<FinancialAccountsServices> group) {
        financialAccountsServices_.set(std::move(group));
    }
    void setRegistrationServices(std::shared_ptr<RegistrationServices> group) {
        registrationServices_.set(std::move(group));
    }
    void setAccountLimitsServices(std::shared_ptr<AccountLimitsServices> group) {
        accountLimitsServices_.set(std::move(group));
    }
    void setPushNotificationSettingsServices(std::shared_ptr<PushNotificationSettingsServices> group) {
        pushNotificationSettingsServices_.set(std::move(group));
    }
    void setOAuthServices(std::shared_ptr<OAuthMockServices> group) { oauthServices_.set(std::move(group)); }
    void setQRCodeVerifyServices(std::shared_ptr<QRCodeVerifyServices> group) {
        qrCodeVerifyServices_.set(std::move(group));
    }

private:
    template <class Group>
    using Slot = Locked<std::shared_ptr<Group>>;

    template <class Group>
    std::shared_ptr<Group> groupIn(Slot<Group>& slot);

    const MockSettings settings_;
    Locked<std::shared_ptr<EndpointServiceRouter>> router_;

    Slot<BnplServices> bnplServices_;
    Slot<LoginServices> loginServices_;
    Slot<UserInformationServices> userInformationServices_;
    Slot<DeviceInformationServices> deviceInformationServices_;
    Slot<DeviceConfigurationServices> deviceConfigurationServices_;
    Slot<P2PServices> p2pServices_;
    Slot<FinancialAccountsServices> financialAccountsServices_;
    Slot<RegistrationServices> registrationServices_;
    Slot<AccountLimitsServices> accountLimitsServices_;
    Slot<PushNotificationSettingsServices> pushNotificationSettingsServices_;
    Slot<OAuthMockServices> oauthServices_;
    Slot<QRCodeVerifyServices> qrCodeVerifyServices_;
};

const WireNames& wireNames(MockServer::Method);

}  // namespace fauxnet
