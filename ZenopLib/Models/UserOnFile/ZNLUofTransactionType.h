#pragma once

#include <Platform/Core/Json/Model.h>
#include <ZenopLib/Commons/Prelude.h>

namespace zenop {

/// The kind of a user-on-file transaction. The order history stores the raw value.
enum class ZNLUofTransactionType {
    none = 0,
    customerInitiated = 1,
    installment = 2,
    recurring = 3,
    undefined = 4,
    unscheduled = 5,
};
const WireNames& wireNames(ZNLUofTransactionType);

}  // namespace zenop
