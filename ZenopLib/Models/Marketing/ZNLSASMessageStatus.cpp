#include <ZenopLib/Models/Marketing/ZNLSASMessageStatus.h>

namespace zenop {

const WireNames& wireNames(ZNLSASMessageStatus) {
    using enum ZNLSASMessageStatus;
    static const WireNames names("ZNLSASMessageStatus",
                                 {{activated, "ACTIVATED"}, {hidden, "HIDDEN"}, {stored, "STORED"}});
    return names;
}

}  // namespace zenop
