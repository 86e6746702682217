/*
 * Builds the GET request that describes the installed client in its query, and gives the enums and
 * the response their JSON forms. The request's members are const and set once in the constructor,
 * so queryItems() and description() work from the same values for its whole life. The wire tables
 * are function-local statics, built at the first call and then returned by reference.
 */
#include <ZenopLib/Modules/RemoteConfigurationModule/ZNLGetConfigurations.h>

#include <Platform/Core/Json/Coding.h>
#include <Platform/Core/Text/Format.h>

namespace zenop {

// The unnamed parameter only selects the overload; its value is not looked at.
const WireNames& wireNames(ZNLOSType) {
    using enum ZNLOSType;
    static const WireNames names("ZNLOSType", {{android, "ANDROID"}, {iOS, "IOS"}});
    return names;
}

ZNLGetConfigurationsHTTPRequest::ZNLGetConfigurationsHTTPRequest(std::string clientAppVersion, ZNLOSType clientOSName,
                                                                 std::string clientZnlVersion, std::string issuerAppId,
                                                                 std::optional<std::string> clientOSVersion)
    : JSONRequest(RestMethodGet, "/configurationservice/v2/configs"),
      clientAppVersion(std::move(clientAppVersion)),
      clientOSName(clientOSName),
      clientZnlVersion(std::move(clientZnlVersion)),
      issuerAppId(std::move(issuerAppId)),
      clientOSVersion(std::move(clientOSVersion)) {}

std::optional<QueryItems> ZNLGetConfigurationsHTTPRequest::queryItems() const {
    QueryItems items{{"clientAppVersion", clientAppVersion}, {"clientOSName", textOf(clientOSName)}};
    // Without an OS version the item is left out of the query altogether, while description()
    // prints an empty text in its place.
    if (clientOSVersion) items.push_back({"clientOSVersion", clientOSVersion});
    items.push_back({"clientZnlVersion", clientZnlVersion});
    items.push_back({"issuerAppId", issuerAppId});
    return items;
}

std::string ZNLGetConfigurationsHTTPRequest::description() const {
    return fmt::format(
        "<ZNLGetConfigurationsHTTPRequest: self.clientZnlVersion={}, self.clientAppVersion={}, "
        "self.clientOSName={}, self.clientOSVersion={}, self.issuerAppId={}>",
        clientZnlVersion, clientAppVersion, textOf(clientOSName), clientOSVersion.value_or(""), issuerAppId);
}

const WireNames& wireNames(ZNLClientUpdateType) {
    using enum ZNLClientUpdateType;
    // `none` has no wire text in this table. It is what a ZNLConfigsResponse holds before
    // decoding, since its field is value-initialised to 0.
    static const WireNames names(
        "ZNLClientUpdateType",
        {{okNoUpdate, "OK_NO_UPDATE"}, {updateOptional, "UPDATE_OPTIONAL"}, {updateRequired, "UPDATE_REQUIRED"}});
    return names;
}

void describe(Fields& fields, ZNLConfigsResponse& response) {
    fields.type("ZNLConfigsResponse");
    fields.defaulted("clientUpdateType", response.clientUpdateType);
}

}  // namespace zenop
