/*
 * Defines the version constants, which get external linkage from the header's extern declarations.
 */
#include <Velumo/Velumo.h>

namespace velumo {

constexpr double VelumoVersionNumber = 1.0;
constexpr std::string_view VelumoVersionString = "@(#)PROGRAM:Velumo  PROJECT:Velumo-1\n";

}  // namespace velumo
