/*
 * Maps the preference and its request and answer types to their JSON fields, and builds the calls
 * that read and change it.
 */
#include <ZenopLib/Modules/BnplModule/ZNLBnplPreferences.h>

#include <Platform/Core/Json/Coding.h>

namespace zenop {
namespace {

// Shared by both calls, which differ in method: GET reads and PUT changes.
constexpr auto preferencesPath = "/smartphone/service/v22/privateCustomers/bnplPreferences";

}  // namespace

void describe(Fields& fields, ZNLBnplPreferences& preferences) {
    fields.type("ZNLBnplPreferences");
    fields.required("enabled", preferences.enabled);
}

// The preferences must be in the answer, while either link may be absent.
void describe(Fields& fields, ZNLGetBnplPreferencesResponse& response) {
    fields.type("ZNLGetBnplPreferencesResponse");
    fields.required("bnplPreferences", response.bnplPreferences);
    fields.ifPresent("activateUofLink", response.activateUofLink);
    fields.ifPresent("bnplPortalLink", response.bnplPortalLink);
}

void describe(Fields& fields, ZNLUpdateBnplPreferencesRequest& request) {
    fields.type("ZNLUpdateBnplPreferencesRequest");
    fields.required("bnplPreferences", request.bnplPreferences);
}

ZNLGetBnplPreferencesHTTPRequest::ZNLGetBnplPreferencesHTTPRequest() : JSONRequest(RestMethodGet, preferencesPath) {}

// The body carries the whole preferences object under "bnplPreferences", not the bare flag.
ZNLUpdateBnplPreferencesHTTPRequest::ZNLUpdateBnplPreferencesHTTPRequest(Body body)
    : JSONBodyRequest(RestMethodPut, preferencesPath, body, sendsJSON()) {}

}  // namespace zenop
