/*
 * Builds the relative URL under which a picture can be fetched, from a UUID, an asset type and the
 * screen's scale. The scale is first mapped to one of two resolutions, then a request object
 * supplies the path and the query items, and these are composed into text. The request is used
 * here only as a source of those parts and is not sent. The wire name tables provide the query
 * values.
 */
#include <ZenopLib/Models/Assets/ZNLAssetURLResolver.h>

#include <cmath>
#include <limits>
#include <string>

#include <fmt/core.h>

#include <Platform/Core/Environment/Application.h>
#include <ZenopLib/Commons/Logging/Log.h>

namespace zenop {
namespace {

// The margin is about 2.2e-16, so 2.0 matches 2 while 2.001 does not.
bool isAbout(double scale, double known) {
    return std::abs(scale - known) < std::numeric_limits<double>::epsilon();
}

/// The shortest digits that read back as `scale`, with ".0" after a whole number: "1.0", "2.625", "1e+20".
std::string scaleText(double scale) {
    std::string text = fmt::format("{}", scale);
    // Only a text of digits and minus signs gets the suffix. A dot, an exponent or the letters of
    // "inf" and "nan" prevent it.
    if (text.find_first_not_of("-0123456789") == std::string::npos) text += ".0";
    return text;
}

}  // namespace

// The value none has no entry, so it has no text of its own on the wire.
const WireNames& wireNames(ZNLAssetType) {
    using enum ZNLAssetType;
    static const WireNames names("ZNLAssetType", {{banner, "BANNER"}, {icon, "ICON"}, {logo, "LOGO"}, {text, "TEXT"}});
    return names;
}

const WireNames& wireNames(ZNLFileResolutionType) {
    using enum ZNLFileResolutionType;
    static const WireNames names("ZNLFileResolutionType", {{base, "BASE"},
                                                           {hdpi, "HDPI"},
                                                           {mdpi, "MDPI"},
                                                           {original, "ORIGINAL"},
                                                           {scaleFactor2x, "SCALE_FACTOR_2X"},
                                                           {scaleFactor3x, "SCALE_FACTOR_3X"},
                                                           {storefinder, "STOREFINDER"},
                                                           {xhdpi, "XHDPI"},
                                                           {xxhdpi, "XXHDPI"},
                                                           {xxxhdpi, "XXXHDPI"}});
    return names;
}

// The base class is initialised before the members, so the path must be built from the parameter
// uuid, which hides the member of the same name.
ZNLFindFileContentSchemeHTTPRequest::ZNLFindFileContentSchemeHTTPRequest(ZNLAssetType format,
                                                                         ZNLFileResolutionType resolution, Uuid uuid)
    : BasicRequest(RestMethodGet, fmt::format("/smartphone/file/v5/files/{}/content", uuid)),
      uuid(uuid),
      format(format),
      resolution(resolution) {}

// A value for which toString gives no name loses its item, while the other item stays. The list
// itself is returned even when empty.
std::optional<QueryItems> ZNLFindFileContentSchemeHTTPRequest::queryItems() const {
    QueryItems items;
    if (const auto name = toString(format)) items.push_back({"format", std::string(*name)});
    if (const auto name = toString(resolution)) items.push_back({"resolution", std::string(*name)});
    return items;
}

double ZNLAssetURLResolver::screenScale() {
    return Application::screenScale();
}

bool ZNLAssetURLResolver::isValid(double scale) {
    return isAbout(scale, 2) || isAbout(scale, 3);
}

// A scale of 2 gives scaleFactor2x and 3 gives scaleFactor3x. A scale of 1 is logged and gives
// scaleFactor3x as well, so the caller gets a usable value in each case.
ZNLFileResolutionType ZNLAssetURLResolver::resolution(double scale) {
    if (!isValid(scale)) {
        ZNL_APP_LOG(warning,
                    "Scale resolution {} is not supported for assets! See scale property in UIScreen class for "
                    "possible values.",
                    scaleText(scale));
    }
    return isAbout(scale, 2) ? ZNLFileResolutionType::scaleFactor2x : ZNLFileResolutionType::scaleFactor3x;
}

std::optional<std::string> ZNLAssetURLResolver::pathForAsset(const std::optional<Uuid>& uuid, ZNLAssetType type) {
    if (!uuid) return std::nullopt;
    const ZNLFindFileContentSchemeHTTPRequest request(type, resolution(screenScale()), *uuid);
    // With only a path and a query the result has no host. A logo at scale 2 ends in
    // "/content?format=LOGO&resolution=SCALE_FACTOR_2X".
    return Url::compose({.path = request.path(), .queryItems = request.queryItems()}).value().toString();
}

}  // namespace zenop
