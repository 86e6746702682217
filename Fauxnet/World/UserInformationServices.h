#pragma once

#include <Fauxnet/Models/TestSelectors.h>
#include <Fauxnet/Models/VRXUserInformation.h>
#include <Fauxnet/World/MockServices.h>

namespace fauxnet {

/// Reading and updating the current user's record, which it keeps as JSON text. Always in a `shared_ptr`. A host may
/// derive it and override its operations, which also reach each other through the overrides.
class UserInformationServices : public MockServices, public std::enable_shared_from_this<UserInformationServices> {
public:
    using MockServices::MockServices;

    /// At first the resource "mock_userInformation".
    virtual std::string json() const { return json_.get(); }
    virtual void setJson(std::string json) { json_.set(std::move(json)); }

    /// Throws when the host has stored a text that is no such record.
    virtual VRXUserInformation userInformation() const;
    virtual void setUserInformation(const VRXUserInformation& user);

    /// Stores the authentication level and registration date of `situation`, and answers with the record as it is
    /// then: later changes show only after another call.
    virtual void configureGetResponse(VRXTestWeakAuthenticated situation);

    /// A PUT replaces the whole record. A body that is no record gets 400.
    virtual void configurePutResponse();
    virtual void configurePutWithErrorResponse();

private:
    Locked<std::string> json_{loadJSON("mock_userInformation")};
};

}  // namespace fauxnet
