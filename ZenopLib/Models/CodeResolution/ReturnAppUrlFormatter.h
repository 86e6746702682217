#pragma once

#include <optional>
#include <string_view>

#include <Platform/Core/Url/Url.h>
#include <ZenopLib/Commons/Prelude.h>

namespace zenop {

class BundleInfoProvider;

/// Tells a web page how to switch back to this app. Any thread.
struct ReturnAppUrlFormatter {
    /// `url` with one more query item, "returnAppScheme", that holds the bundle's first issuer scheme. Nothing when the
    /// bundle has no such scheme or the text is no URL.
    static std::optional<Url> urlWithReturnAppScheme(std::string_view url, const BundleInfoProvider& bundle);

    /// The same for the app's own bundle.
    static std::optional<Url> urlWithReturnAppScheme(std::string_view url);
};

}  // namespace zenop
