#pragma once

#include <Platform/Core/Json/Model.h>
#include <Platform/Core/Url/Url.h>
#include <ZenopLib/Commons/Prelude.h>

namespace zenop {

class BundleInfoProvider;

/// What the host opens when a code stood for a URL.
struct ZNLUrlData {
    std::string url;
    std::optional<std::string> branchName;
    std::optional<Uuid> merchantLogoUuid;
    std::optional<std::string> merchantName;
    std::optional<Uuid> merchantUuid;

    /// `url` with the way back into this app: see `ReturnAppUrlFormatter`.
    std::optional<Url> returnAppScheme(const BundleInfoProvider& bundle) const;
};
void describe(Fields& fields, ZNLUrlData& data);

}  // namespace zenop
