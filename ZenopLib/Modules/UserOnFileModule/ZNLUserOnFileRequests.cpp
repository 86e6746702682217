#include <ZenopLib/Modules/UserOnFileModule/ZNLUserOnFileRequests.h>

#include <Platform/Core/Text/Format.h>

namespace zenop {
namespace {

constexpr auto registrationsPath = "/smartphone/service/v22/uof/registrations";
constexpr auto connectionsPath = "/smartphone/service/v22/uof/connections";

std::string cancellationsPath(std::string_view collectionPath, Uuid element) {
    return fmt::format("{}/{}/cancellations", collectionPath, element);
}

}  // namespace

ZNLCreateUofRegistrationHTTPRequest::ZNLCreateUofRegistrationHTTPRequest(Body body)
    : JSONBodyRequest(RestMethodPost, registrationsPath, std::move(body)) {}

ZNLCancelUofRegistrationHTTPRequest::ZNLCancelUofRegistrationHTTPRequest(Uuid orderUuid)
    : JSONRequest(RestMethodPut, cancellationsPath(registrationsPath, orderUuid)), orderUuid(orderUuid) {}

ZNLMonitorUofRegistrationHTTPRequest::ZNLMonitorUofRegistrationHTTPRequest(ZNLUofConnectionRegistrationState appState,
                                                                           Uuid uofConnectionUuid)
    : JSONRequest(RestMethodGet, "/smartphone/activenotificationservice/v16/monitorUofRegistration"),
      appState(appState),
      uofConnectionUuid(uofConnectionUuid) {}

std::optional<QueryItems> ZNLMonitorUofRegistrationHTTPRequest::queryItems() const {
    return QueryItems{{"appState", textOf(appState)}, {"uofConnectionUuid", uofConnectionUuid.toString()}};
}

ZNLFindUofConnectionsHTTPRequest::ZNLFindUofConnectionsHTTPRequest() : JSONRequest(RestMethodGet, connectionsPath) {}

ZNLUpdateUofConnectionsHTTPRequest::ZNLUpdateUofConnectionsHTTPRequest(Body body, Uuid connectionUuid)
    : JSONBodyRequest(RestMethodPut, fmt::format("{}/{}", connectionsPath, connectionUuid), std::move(body),
                      sendsJSON()),
      connectionUuid(connectionUuid) {}

ZNLCancelUofConnectionHTTPRequest::ZNLCancelUofConnectionHTTPRequest(Uuid connectionUuid)
    : JSONRequest(RestMethodPut, cancellationsPath(connectionsPath, connectionUuid)), connectionUuid(connectionUuid) {}

}  // namespace zenop
