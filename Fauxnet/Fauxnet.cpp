/*
 * Gives the version constants their values; the header's `extern` declarations make them visible
 * to other sources.
 */
#include <Fauxnet/Fauxnet.h>

namespace fauxnet {

constexpr double FauxnetVersionNumber = 1.0;
constexpr std::string_view FauxnetVersionString = "@(#)PROGRAM:Fauxnet  PROJECT:Fauxnet-1\n";

}  // namespace fauxnet
