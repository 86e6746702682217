#pragma once

// How the pictures of the backend's file service are addressed. Any thread.

#include <Platform/Core/Json/Model.h>
#include <ZenopLib/Wallet/Networking/HTTPRequest.h>

namespace zenop {

// In a model's JSON both stand as raw values: `asRawValue`.

enum class ZNLAssetType { none = 0, banner = 1, icon = 2, logo = 3, text = 4 };

enum class ZNLFileResolutionType {
    none = 0,
    base = 1,
    hdpi = 2,
    mdpi = 3,
    original = 4,
    scaleFactor2x = 5,
    scaleFactor3x = 6,
    storefinder = 7,
    xhdpi = 8,
    xxhdpi = 9,
    xxxhdpi = 10,
};

const WireNames& wireNames(ZNLAssetType);
const WireNames& wireNames(ZNLFileResolutionType);

/// The content of one file.
struct ZNLFindFileContentSchemeHTTPRequest final : BasicRequest {
    ZNLFindFileContentSchemeHTTPRequest(ZNLAssetType format, ZNLFileResolutionType resolution, Uuid uuid);

    std::optional<QueryItems> queryItems() const override;

    const Uuid uuid;
    const ZNLAssetType format;
    const ZNLFileResolutionType resolution;
};

struct ZNLAssetURLResolver {
    static double screenScale();

    /// Whether the backend has assets for that scale.
    static bool isValid(double scale);

    /// The highest resolution, with a warning, for a scale that is not valid.
    static ZNLFileResolutionType resolution(double scale);

    /// The relative URL of the asset at the main screen's resolution; nothing without a UUID.
    static std::optional<std::string> pathForAsset(const std::optional<Uuid>& uuid, ZNLAssetType type);
};

}  // namespace zenop
