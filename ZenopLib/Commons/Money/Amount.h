#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include <Platform/Core/Json/Model.h>
#include <ZenopLib/Commons/Prelude.h>

namespace zenop {

struct ZNLCurrencyAmount;

/// An ISO 4217 currency. The wallet knows only "CHF".
class Currency {
public:
    /// Any other code raises `ZNLInternalInconsistencyException`.
    explicit Currency(std::string_view code);

    static const Currency& chf();

    const std::string& code() const { return code_; }
    const std::string& description() const { return code_; }

    bool operator==(const Currency&) const = default;

private:
    std::string code_;
};

/// Money as the host gives and gets it: an exact value, which may be negative, and its currency.
class Amount {
public:
    Amount(Decimal value, Currency currency) : value_(value), currency_(std::move(currency)) {}

    /// Raises as `Currency` does.
    explicit Amount(const ZNLCurrencyAmount& wireAmount);

    static Amount zero(Currency currency) { return {0, std::move(currency)}; }

    const Decimal& value() const { return value_; }
    const Currency& currency() const { return currency_; }

    bool isZero() const { return value_.isZero(); }
    bool isPositive() const { return value_ > 0; }
    bool isNegative() const { return value_.isNegative(); }

    ZNLCurrencyAmount znlCurrencyAmount() const;

    /// "-12.5 CHF"
    std::string description() const;

    bool operator==(const Amount&) const = default;

private:
    Decimal value_;
    Currency currency_;
};

/// Money on the wire. Its currency is whatever the backend sent.
struct ZNLCurrencyAmount {
    Decimal amount;
    std::string currency;

    /// Raises as `Currency` does.
    Amount znlAmount() const { return Amount(*this); }

    bool operator==(const ZNLCurrencyAmount&) const = default;
};

void describe(Fields& fields, ZNLCurrencyAmount& money);

using ZNLCurrency = Currency;
using ZNLAmount = Amount;

}  // namespace zenop

template <>
struct std::hash<zenop::Currency> {
    std::size_t operator()(const zenop::Currency& currency) const { return hash<string>()(currency.code()); }
};

template <>
struct std::hash<zenop::Amount> {
    std::size_t operator()(const zenop::Amount& amount) const {
        return amount.value().hash() ^ hash<zenop::Currency>()(amount.currency());
    }
};
