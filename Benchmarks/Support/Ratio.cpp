#include <Benchmarks/Support/Ratio.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include <fmt/core.h>

#include <Platform/Core/Environment/Directories.h>

namespace benchmarks {
namespace {

using platform::Seconds;

/// A batch lasts at least this long, so that reading the clock does not count.
constexpr Seconds shortestBatch = std::chrono::milliseconds(5);

/// Rounds are added until the median of their ratios is known to within this share of itself, at 95% confidence,
/// unless the comparison has taken `longestComparison` or reached `mostRounds`.
constexpr double precision = 0.02;
constexpr Seconds longestComparison = std::chrono::seconds(4);
constexpr int mostRounds = 2001;

/// Each benchmark sets its sides up this many times afresh, and the middle one of their ratios counts. Where the
/// threads of a set-up land decides a share of its times that no number of rounds evens out.
constexpr int setupCount = 5;

struct Registered {
    std::string_view name;
    double limit;
    std::function<Times()> measure;
};

std::vector<Registered>& registry() {
    static std::vector<Registered> all;
    return all;
}

Seconds timePerRun(const Side& side, int runs) {
    if (side.prepare) side.prepare();
    const auto start = std::chrono::steady_clock::now();
    for (int run = 0; run < runs; ++run) {
        side.run();
    }
    return Seconds(std::chrono::steady_clock::now() - start) / runs;
}

/// Finding it also warms the side up.
int batchSize(const Side& side) {
    timePerRun(side, 1);
    int runs = 1;
    while (!side.prepare && timePerRun(side, runs) * runs < shortestBatch) {
        runs *= 2;
    }
    return runs;
}

template <typename Value>
Value median(std::vector<Value> values) {
    std::ranges::sort(values);
    return values[values.size() / 2];
}

/// The value at `share` of the way through `sorted`, which holds at least one.
double quantile(const std::vector<double>& sorted, double share) {
    const double position = share * static_cast<double>(sorted.size() - 1);
    const auto below = static_cast<std::size_t>(position);
    const auto above = std::min(below + 1, sorted.size() - 1);
    return sorted[below] + (sorted[above] - sorted[below]) * (position - static_cast<double>(below));
}

/// Whether the median of `ratios` is known to within `precision`: the order statistics that bound a 95% confidence
/// interval of a median, whatever the distribution, lie that close to it.
bool isPrecise(std::vector<double> ratios) {
    if (ratios.empty()) return false;
    std::ranges::sort(ratios);
    const auto count = static_cast<double>(ratios.size());
    const double reach = 0.98 * std::sqrt(count);
    const auto lowest = static_cast<std::size_t>(std::max(0.0, std::floor(count / 2 - reach)));
    const auto highest = static_cast<std::size_t>(std::min(count - 1, std::ceil(count / 2 + reach)));
    return ratios[highest] - ratios[lowest] <= 2 * precision * ratios[ratios.size() / 2];
}

/// One measurement from a fresh set-up of both sides.
struct Setup {
    explicit Setup(Times measured) : times(std::move(measured)), ratio(median(times.ratios)) {}

    Times times;
    double ratio;
};

std::string readable(Seconds time) {
    const double microseconds = time.count() * 1e6;
    return microseconds < 1000 ? fmt::format("{:.2f} µs", microseconds) : fmt::format("{:.2f} ms", microseconds / 1000);
}

}  // namespace

Times compare(const Side& measured, const Side& yardstick, int rounds) {
    const int measuredRuns = batchSize(measured);
    const int yardstickRuns = batchSize(yardstick);
    const auto start = std::chrono::steady_clock::now();
    const auto mayAddRounds = [&](const std::vector<double>& ratios) {
        return std::ssize(ratios) < mostRounds && !isPrecise(ratios) &&
               Seconds(std::chrono::steady_clock::now() - start) < longestComparison;
    };
    std::vector<Seconds> measuredTimes;
    std::vector<Seconds> yardstickTimes;
    std::vector<double> ratios;
    while (std::ssize(ratios) < rounds || mayAddRounds(ratios)) {
        measuredTimes.push_back(timePerRun(measured, measuredRuns));
        yardstickTimes.push_back(timePerRun(yardstick, yardstickRuns));
        ratios.push_back(measuredTimes.back() / yardstickTimes.back());
    }
    return {median(measuredTimes), median(yardstickTimes), std::move(ratios)};
}

Ratio::Ratio(std::string_view name, double limit, std::function<Times()> measure) {
    registry().push_back({name, limit, std::move(measure)});
}

}  // namespace benchmarks

int main(int argc, char** argv) {
    using namespace benchmarks;
    for (const auto& [name, limit, measure] : registry()) {
        if (argc > 1 && name != argv[1]) continue;
        std::vector<Setup> setups;
        for (int count = 0; count < setupCount; ++count) {
            const platform::TemporaryDirectory directory;
            platform::Directories::setRoot(directory.path());
            setups.push_back(Setup(measure()));
        }
        std::ranges::sort(setups, {}, &Setup::ratio);
        const Setup& middle = setups[setups.size() / 2];
        std::vector<double> rounds;
        for (const Setup& setup : setups) {
            rounds.insert(rounds.end(), setup.times.ratios.begin(), setup.times.ratios.end());
        }
        std::ranges::sort(rounds);
        const std::string spread =
            fmt::format("rounds {:.2f}–{:.2f} of {}, setups {:.2f}–{:.2f}", quantile(rounds, 0.25),
                        quantile(rounds, 0.75), rounds.size(), setups.front().ratio, setups.back().ratio);
        fmt::print("{:<17} {:5.2f} {:5.2f} {:<4}  {:<42}  {} against {}\n", name, middle.ratio, limit,
                   middle.ratio <= limit ? "ok" : "MISS", spread, readable(middle.times.measured),
                   readable(middle.times.yardstick));
    }
}
