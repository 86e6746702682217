/*
 * Ties the JSON keys of a buy-now-pay-later offer and its products to their struct members, with
 * each key declared as required.
 */
#include <ZenopLib/Models/Bnpl/ZNLBnplPaymentInfo.h>

#include <Platform/Core/Json/Coding.h>

namespace zenop {

void describe(Fields& fields, ZNLBnplProduct& product) {
    fields.type("ZNLBnplProduct");
    fields.required("code", product.code);
}

void describe(Fields& fields, ZNLBnplPaymentInfo& offer) {
    fields.type("ZNLBnplPaymentInfo");
    fields.required("products", offer.products);
    fields.required("requiresPersonalDataSubmission", offer.requiresPersonalDataSubmission);
}

}  // namespace zenop
