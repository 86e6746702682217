/*
 * Defines the loyalty calls to the backend, the JSON keys of the two bodies they carry, and the
 * step from a programme to a subscription. Saving, updating and deleting share one path per
 * programme and differ in their method: POST, PUT and DELETE. The two list calls are GET requests
 * that name no programme.
 */
#include <ZenopLib/Modules/LoyaltyModule/ZNLLoyaltyModels.h>

#include <Platform/Core/Text/Format.h>
#include <ZenopLib/Commons/Coding/Coding.h>

namespace zenop {
namespace {

// The identifier travels in the path alone, which is why neither request body has a field for it.
std::string programPath(Uuid programUuid) {
    return fmt::format("/smartphone/service/v22/privateCustomers/loyalties/program/{}", programUuid);
}

}  // namespace

void describe(Fields& fields, ZNLLoyaltyRequest& request) {
    fields.type("ZNLLoyaltyRequest");
    fields.defaulted("status", request.status);
    fields.optional("passcode", request.passcode);
    fields.optional("programNumber", request.programNumber);
    fields.optional("validThru", request.validThru);
}

void describe(Fields& fields, ZNLLoyaltyChangeRequest& request) {
    fields.type("ZNLLoyaltyChangeRequest");
    fields.defaulted("status", request.status);
}

// The first four fields are copies of what the programme holds, and the whole programme is copied
// alongside them, so a later change to one side does not reach the other.
ZNLLoyaltySubscription ZNLLoyaltySubscriptionTransformer::transformedValue(const ZNLMerchantLoyaltyResponse& program) {
    return {.programUuid = program.programUuid,
            .status = program.status,
            .programValidThru = program.programValidThru,
            .programNumber = program.programNumber,
            .loyaltyProgram = program};
}

ZNLFindLoyaltiesHTTPRequest::ZNLFindLoyaltiesHTTPRequest()
    : JSONRequest(RestMethodGet, "/smartphone/service/v22/loyalties") {}

ZNLFindLoyaltySubscriptionsHTTPRequest::ZNLFindLoyaltySubscriptionsHTTPRequest()
    : JSONRequest(RestMethodGet, "/smartphone/service/v22/privateCustomers/loyalties") {}

// Inside the initialiser list programUuid means the parameter, which hides the member of the same
// name. That matters because the base is built first, when the member has no value yet.
ZNLSaveLoyaltySubscriptionHTTPRequest::ZNLSaveLoyaltySubscriptionHTTPRequest(Body body, Uuid programUuid)
    : JSONBodyRequest(RestMethodPost, programPath(programUuid), std::move(body)), programUuid(programUuid) {}

ZNLUpdateLoyaltySubscriptionHTTPRequest::ZNLUpdateLoyaltySubscriptionHTTPRequest(Body body, Uuid programUuid)
    : JSONBodyRequest(RestMethodPut, programPath(programUuid), std::move(body)), programUuid(programUuid) {}

ZNLDeleteLoyaltySubscriptionHTTPRequest::ZNLDeleteLoyaltySubscriptionHTTPRequest(Uuid programUuid)
    : BasicRequest(RestMethodDelete, programPath(programUuid)), programUuid(programUuid) {}

}  // namespace zenop
