#pragma once

#include <Platform/Core/Json/Model.h>
#include <ZenopLib/Commons/Prelude.h>

namespace zenop {

/// One buy-now-pay-later product that the customer may choose.
struct ZNLBnplProduct {
    std::string code;
};
void describe(Fields& fields, ZNLBnplProduct& product);

/// The buy-now-pay-later offer for one payment.
struct ZNLBnplPaymentInfo {
    std::vector<ZNLBnplProduct> products;
    bool requiresPersonalDataSubmission = false;
};
void describe(Fields& fields, ZNLBnplPaymentInfo& offer);

}  // namespace zenop
