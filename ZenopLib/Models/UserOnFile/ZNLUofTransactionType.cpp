/*
 * Gives each transaction kind its string on the wire, in a table built once on first use; `none`
 * has no row, so no string stands for it here.
 */
#include <ZenopLib/Models/UserOnFile/ZNLUofTransactionType.h>

namespace zenop {

const WireNames& wireNames(ZNLUofTransactionType) {
    using enum ZNLUofTransactionType;
    static const WireNames names("ZNLUofTransactionType", {{customerInitiated, "CUSTOMER_INITIATED"},
                                                           {installment, "INSTALLMENT"},
                                                           {recurring, "RECURRING"},
                                                           {undefined, "UNDEFINED"},
                                                           {unscheduled, "UNSCHEDULED"}});
    return names;
}

}  // namespace zenop
