/*
 * Turns the version macros into constants, a string and a bundle that describes the library.
 */
#include <ZenopLib/Commons/Version.h>

namespace zenop {

// The extern declarations in the header give both constants external linkage, which constexpr
// alone would not.
constexpr double ZenopLibVersionNumber = ZENOP_VERSION_NUMBER;
constexpr std::string_view ZenopLibVersionString = "@(#)PROGRAM:ZenopLib  PROJECT:ZenopLib-" ZENOP_VERSION_MAJOR "\n";

const Bundle& znlBundle() {
    static const Bundle bundle{.identifier = "ZenopLib", .info = {{"CFBundleShortVersionString", znlVersion()}}};
    return bundle;
}

const std::string& znlVersion() {
    static const std::string version = ZENOP_VERSION;
    return version;
}

}  // namespace zenop
