/*
 * Times the formatting of 50 franc amounts by the library's formatter against ICU's own number
 * format for the same locale. Each amount is kept both as a model value and as decimal text, so
 * that neither side's time includes preparing its input.
 */
#include <memory>
#include <string>
#include <vector>

#include <unicode/numfmt.h>

#include <Benchmarks/Support/Ratio.h>
#include <ZenopLib/Commons/Money/AmountFormatter.h>

namespace benchmarks {
namespace {

using namespace zenop;

/// A screenful of history, against one cached ICU formatter that is handed the same exact digits.
const Ratio amountFormat("amount-format", 1.5, [] {
    std::vector<Amount> amounts;
    std::vector<std::string> digits;
    for (int row = -25; row < 25; ++row) {
        amounts.emplace_back(Decimal(row * 12'345, -2), Currency::chf());
        digits.push_back(amounts.back().value().toString());
    }

    const AmountFormatter formatter(Locale("de_CH"));
    const auto ours = [&] {
        for (const Amount& amount : amounts) {
            DoNotOptimize(
                formatter.format(amount, AmountFormatter::Sign::automatic, AmountFormatter::FormatOptions::currency));
        }
    };

    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<icu::NumberFormat> cached(icu::NumberFormat::createInstance("de_CH", status));
    // By default ICU drops trailing zeros and allows three decimals; with both limits at two, 12.5
    // comes out as 12.50.
    cached->setMinimumFractionDigits(2);
    cached->setMaximumFractionDigits(2);
    const auto bare = [&] {
        for (const std::string& number : digits) {
            // ICU appends to both strings, so each number needs them empty.
            icu::UnicodeString text;
            std::string utf8;
            DoNotOptimize(cached->format(icu::StringPiece(number), text, nullptr, status).toUTF8String(utf8));
        }
    };

    return compare({ours}, {bare});
});

}  // namespace
}  // namespace benchmarks
