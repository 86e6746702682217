/*
 * Splices a "returnAppScheme" item into the text of a URL, ahead of any fragment, and parses the
 * result again.
 */
#include <ZenopLib/Models/CodeResolution/ReturnAppUrlFormatter.h>

#include <algorithm>

#include <fmt/core.h>

#include <ZenopLib/Commons/Device/BundleInfoProvider.h>

namespace zenop {

std::optional<Url> ReturnAppUrlFormatter::urlWithReturnAppScheme(std::string_view url,
                                                                 const BundleInfoProvider& bundle) {
    const auto schemes = bundle.availableInAppURLSchemes();
    // The first match in the bundle's order wins, so that order matters when several schemes share
    // the prefix.
    const auto scheme =
        std::ranges::find_if(schemes, [](const auto& name) { return name.starts_with("zenop-issuer"); });
    const auto parsed = Url::parse(url);
    if (scheme == schemes.end() || !parsed) return std::nullopt;

    // The query keeps its exact text: the page may read "+" and "%2B" differently, or check a signature over it.
    const auto query = parsed->encodedQuery();
    // "/p" gets "?", "/p?" gets nothing and "/p?x=1" gets "&".
    const std::string_view separator = !query ? "?" : query->empty() ? "" : "&";
    // Without a "#" find returns npos; the clamp to the size keeps the second substr from throwing
    // and makes it empty.
    const std::size_t fragment = std::min(url.find('#'), url.size());
    return Url::parse(fmt::format("{}{}returnAppScheme={}{}", url.substr(0, fragment), separator,
                                  percentEncode(*scheme), url.substr(fragment)));
}

std::optional<Url> ReturnAppUrlFormatter::urlWithReturnAppScheme(std::string_view url) {
    return urlWithReturnAppScheme(url, AppBundle());
}

}  // namespace zenop
