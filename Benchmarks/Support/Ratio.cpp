#include <Benchmarks/Support/Ratio.h>

#include <algorithm>
#include <vector>

#include <fmt/core.h>

#include <Platform/Core/Environment/Directories.h>

namespace benchmarks {
namespace {

using platform::Seconds;

/// A batch lasts at least this long, so that reading the clock does not count.
constexpr Seconds shortestBatch = std::chrono::milliseconds(5);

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

Seconds median(std::vector<Seconds> times) {
    std::ranges::sort(times);
    return times[times.size() / 2];
}

std::string readable(Seconds time) {
    const double microseconds = time.count() * 1e6;
    return microseconds < 1000 ? fmt::format("{:.2f} µs", microseconds) : fmt::format("{:.2f} ms", microseconds / 1000);
}

}  // namespace

Times compare(const Side& measured, const Side& yardstick, int rounds) {
    const int measuredRuns = batchSize(measured);
    const int yardstickRuns = batchSize(yardstick);
    std::vector<Seconds> measuredTimes;
    std::vector<Seconds> yardstickTimes;
    for (int round = 0; round < rounds; ++round) {
        measuredTimes.push_back(timePerRun(measured, measuredRuns));
        yardstickTimes.push_back(timePerRun(yardstick, yardstickRuns));
    }
    return {median(measuredTimes), median(yardstickTimes)};
}

Ratio::Ratio(std::string_view name, double limit, std::function<Times()> measure) {
    registry().push_back({name, limit, std::move(measure)});
}

}  // namespace benchmarks

int main(int argc, char** argv) {
    using namespace benchmarks;
    for (const auto& [name, limit, measure] : registry()) {
        if (argc > 1 && name != argv[1]) continue;
        const platform::TemporaryDirectory directory;
        platform::Directories::setRoot(directory.path());
        const Times times = measure();
        const double ratio = times.measured / times.yardstick;
        fmt::print("{:<17} {:5.2f} {:5.2f} {:<4}  {} against {}\n", name, ratio, limit, ratio <= limit ? "ok" : "MISS",
                   readable(times.measured), readable(times.yardstick));
    }
}
