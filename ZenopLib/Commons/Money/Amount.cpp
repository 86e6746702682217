/*
 * Turns money between its wire form and the host's `Amount`, and describes the two required JSON
 * fields of the wire form. Decoding takes the currency as it comes; the check for "CHF" waits
 * until a wire amount is made into an `Amount`.
 */
#include <ZenopLib/Commons/Money/Amount.h>

#include <ZenopLib/Commons/Errors/ZNLException.h>
#include <ZenopLib/Commons/Money/MoneyCoding.h>

namespace zenop {
namespace {

constexpr std::string_view swissFranc = "CHF";

}  // namespace

Currency::Currency(std::string_view code) : code_(code) {
    if (code != swissFranc) raiseInternalInconsistency("Currency supports only CHF at the moment");
}

const Currency& Currency::chf() {
    static const Currency currency(swissFranc);
    return currency;
}

Amount::Amount(const ZNLCurrencyAmount& wireAmount) : Amount(wireAmount.amount, Currency(wireAmount.currency)) {}

ZNLCurrencyAmount Amount::znlCurrencyAmount() const {
    return {.amount = value_, .currency = currency_.code()};
}

std::string Amount::description() const {
    return value_.toString() + " " + currency_.code();
}

void describe(Fields& fields, ZNLCurrencyAmount& money) {
    fields.type("ZNLCurrencyAmount");
    // Through `asMoney` the amount is rounded when read, so 12.348 arrives as 12.35.
    fields.required("amount", money.amount, asMoney);
    fields.required("currency", money.currency);
}

}  // namespace zenop
