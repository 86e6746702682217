/*
 * Pairs each customer category except none with its text in JSON, such as cat3a with "CAT3A".
 */
#include <ZenopLib/Models/Loyalty/ZNLClientCategory.h>

namespace zenop {

const WireNames& wireNames(ZNLClientCategory) {
    using enum ZNLClientCategory;
    static const WireNames names("ZNLClientCategory",
                                 {{cat1, "CAT1"}, {cat2, "CAT2"}, {cat3a, "CAT3A"}, {cat3b, "CAT3B"}, {cat4, "CAT4"}});
    return names;
}

}  // namespace zenop
