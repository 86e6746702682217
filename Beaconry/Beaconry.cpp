/*
 * Defines the version constants; the included header's extern declarations give them external
 * linkage.
 */
#include <Beaconry/Beaconry.h>

namespace beaconry {

constexpr double BeaconryVersionNumber = 1.0;
constexpr std::string_view BeaconryVersionString = "@(#)PROGRAM:Beaconry  PROJECT:Beaconry-1\n";

}  // namespace beaconry
