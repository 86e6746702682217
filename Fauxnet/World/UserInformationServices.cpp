#include <Fauxnet/World/UserInformationServices.h>

#include <Fauxnet/Routes/VRXEndpoints.h>
#include <Fauxnet/World/Internal/Decoding.h>
#include <Platform/Core/Queues/Clock.h>

namespace fauxnet {
namespace {

using namespace std::chrono;
using namespace VRXEndpoints;

Date registrationDateFor(VRXTestWeakAuthenticated situation) {
    if (situation == VRXTestWeakAuthenticated::enabled) return Clock::now() - days(6);
    if (situation == VRXTestWeakAuthenticated::noAlert) return Clock::now() - days(4);
    return sys_days(2001y / January / 1);
}

}  // namespace

VRXUserInformation UserInformationServices::userInformation() const {
    return decodeDocument<VRXUserInformation>(json());
}

void UserInformationServices::setUserInformation(const VRXUserInformation& user) {
    setJson(encode(user));
}

void UserInformationServices::configureGetResponse(VRXTestWeakAuthenticated situation) {
    auto user = userInformation();
    user.registrationDate = registrationDateFor(situation);
    user.authenticationLevel = situation == VRXTestWeakAuthenticated::disabled ? "STRONG" : "WEAK";
    setUserInformation(user);
    route(Method::get, Morvane::userInformation, jsonService(json()));
}

void UserInformationServices::configurePutResponse() {
    route(Method::put, Morvane::userInformation, [self = shared_from_this()](const BackendRequest& request) {
        const auto user = decodeBody<VRXUserInformation>(request);
        if (!user) return statusResponse(StatusCode::badRequest);
        self->setUserInformation(*user);
        return statusResponse(StatusCode::ok);
    });
}

void UserInformationServices::configurePutWithErrorResponse() {
    route(Method::put, Morvane::userInformation,
          jsonService(R"({"messageKey": "dummy", "message": "dummy"})", StatusCode::badRequest));
}

}  // namespace fauxnet
